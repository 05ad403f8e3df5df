#pragma once
// The plugin bindings' own pairing of native objects with script objects, and their own type
// registry (kept apart from the script host's, which knows nothing of plugins).
//
// A pair is two records holding the same native pointer and script object: one in the
// native-to-script table (uthash, keyed by the native pointer) and one in the script-to-native
// table. The collector moves objects, so the script-to-native table is a GCHashMap hashing an
// object's stable cell id, and every record's script object is a JS::Heap. Neither table keeps its
// script objects alive: a pair lasts while scripts can reach the object, and after each collection
// the tables forget the objects that died (and follow those that moved). A pair is also dropped
// when its native goes (an unloaded plugin, the ended manager), and both tables and the registry
// are emptied when the VM is torn down.
//
// Script objects of the plugin classes keep their native pointer in reserved slot 0 as well, for
// their finalizer (a PluginParam's finalizer deletes its parameter).
#include <jsapi.h>
#include <uthash.h>

#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "tessera/base/TypeInfo.h"

namespace tessera::plugin {
class PluginManager;
class PluginParam;
class PluginProtocol;
}  // namespace tessera::plugin

namespace pluginx {

// Which static type a record's native pointer was stored as.
enum class NativeKind : uint8_t { Protocol, Manager, Param };

struct js_proxy_t {
    void* ptr = nullptr;
    JS::Heap<JSObject*> obj;
    NativeKind kind = NativeKind::Protocol;
    UT_hash_handle hh;
};

struct js_type_class_t {
    uint32_t type = 0;
    const JSClass* jsclass = nullptr;
    JS::Heap<JSObject*> proto;
    JS::Heap<JSObject*> parentProto;
    UT_hash_handle hh;
};

// The reserved slot that holds the native pointer.
inline constexpr uint32_t kNativeSlot = 0;

constexpr uint32_t hashTypeName(const char* name) { return type_name_hash(name); }

template <class T>
struct TypeTest {
    static uint32_t s_id() {
        static const uint32_t id = hashTypeName(typeid(T).name());
        return id;
    }
};

template <class T>
constexpr NativeKind kind_of() {
    if constexpr (std::is_base_of_v<tessera::plugin::PluginProtocol, T>) {
        return NativeKind::Protocol;
    } else if constexpr (std::is_same_v<T, tessera::plugin::PluginManager>) {
        return NativeKind::Manager;
    } else {
        static_assert(std::is_same_v<T, tessera::plugin::PluginParam>, "not a plugin binding type");
        return NativeKind::Param;
    }
}

// The registry record under `type`, or null.
js_type_class_t* js_find_type_class(uint32_t type);
// Adds a record unless one with that id exists.
void js_register_type_class(uint32_t type, const JSClass* jsclass, JS::HandleObject proto,
                            JS::HandleObject parentProto);

// The record of the native's dynamic type, else of T; null when neither is registered.
template <class T>
js_type_class_t* js_get_type_from_native(T* native) {
    if (js_type_class_t* found = pluginx::js_find_type_class(hashTypeName(typeid(*native).name()))) {
        return found;
    }
    return pluginx::js_find_type_class(TypeTest<T>::s_id());
}

// Adds one record to each table; returns the script-to-native record.
js_proxy_t* js_new_proxy_pair(NativeKind kind, void* native, JS::HandleObject obj);
js_proxy_t* js_proxy_for_native(const void* native);
js_proxy_t* js_proxy_for_jsobject(JSObject* obj);
// Removes and frees each given record (either may be null).
void js_remove_proxy_pair(js_proxy_t* nativeProxy, js_proxy_t* jsProxy);
// Drops the native's pair, if it has one, and clears the native slot of its script object.
void js_remove_proxies_of_native(const void* native);

template <class T>
void* native_key(T* native) {
    if constexpr (kind_of<T>() == NativeKind::Protocol) {
        return static_cast<void*>(static_cast<tessera::plugin::PluginProtocol*>(native));
    } else {
        return static_cast<void*>(native);
    }
}

// The proxy of the native, making its script object (of the class of its dynamic type) and the
// pair when it has none; null when no class fits or making the object failed.
template <class T>
js_proxy_t* js_get_or_create_proxy(JSContext* cx, T* native) {
    void* key = native_key(native);
    if (js_proxy_t* found = pluginx::js_proxy_for_native(key)) {
        return found;
    }
    js_type_class_t* type = pluginx::js_get_type_from_native<T>(native);
    if (type == nullptr) {
        return nullptr;
    }
    JS::RootedObject proto(cx, type->proto);
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, type->jsclass, proto));
    if (!obj) {
        return nullptr;
    }
    return pluginx::js_new_proxy_pair(kind_of<T>(), key, obj);
}

// The native of a script object as a T: null when it has none or it is not a T.
template <class T>
T* js_native_of(JSObject* obj) {
    js_proxy_t* proxy = pluginx::js_proxy_for_jsobject(obj);
    if (proxy == nullptr || proxy->ptr == nullptr || proxy->kind != kind_of<T>()) {
        return nullptr;
    }
    if constexpr (kind_of<T>() == NativeKind::Protocol) {
        return dynamic_cast<T*>(static_cast<tessera::plugin::PluginProtocol*>(proxy->ptr));
    } else {
        return static_cast<T*>(proxy->ptr);
    }
}

// Number of records in each table and in the registry (tests).
size_t native_proxy_count();
size_t script_proxy_count();
size_t type_class_count();

// Called by the registrations on every new VM: makes the tables, hooks them into the collector
// and empties everything when the VM goes. Idempotent within one VM.
bool machinery_init(JSContext* cx);

// Code that keeps script values for the VM's life (the listeners) releases them here, before the
// tables are emptied. One function per VM; registering again replaces it.
void set_teardown_hook(void (*hook)());
// Code that must forget a protocol object when it goes (its listener) hears it here.
void set_protocol_gone_hook(void (*hook)(const void* protocol));

}  // namespace pluginx
