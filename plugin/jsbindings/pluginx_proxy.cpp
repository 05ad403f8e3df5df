/*
 * Pairs native plugin objects with script objects for one VM at a time, and keeps the registry of
 * script classes used to make those objects. machinery_init comes first: it creates the script
 * table and hooks the sweep, the registry tracer, the teardown and the native-gone handler into
 * their hosts. A pair then ends in one of three ways: the collector finds the object dead, the
 * native goes, or the VM is torn down. The tables own their records, so the code that unlinks a
 * record also deletes it.
 */
#include "plugin/jsbindings/pluginx_proxy.h"

#include <js/GCAPI.h>
#include <js/GCHashTable.h>
#include <js/Object.h>
#include <js/TracingAPI.h>

#include <optional>

#include "plugin/protocols/PluginProtocol.h"
#include "scripting/javascript/bindings/ScriptingCore.h"

// GCHashMap needs a policy for its value type. This one makes the map skip the record pointers, so
// sweepWeakPointers has to update each record's obj itself.
template <>
struct JS::GCPolicy<pluginx::js_proxy_t*> : JS::IgnoreGCPolicy<pluginx::js_proxy_t*> {};

namespace pluginx {

namespace {

// Not rooted: the collector's weak-pointer pass below keeps it in step.
using ScriptToNative = JS::GCHashMap<JS::Heap<JSObject*>, js_proxy_t*,
                                     js::MovableCellHasher<JS::Heap<JSObject*>>, js::SystemAllocPolicy>;

js_proxy_t* g_nativeTable = nullptr;
// Engaged from machinery_init until teardown; while it is empty, no pair can be made and
// script-side lookups give null.
std::optional<ScriptToNative> g_scriptTable;
js_type_class_t* g_typeTable = nullptr;

// The VM the tables belong to (null between VMs).
JSContext* g_cx = nullptr;
void (*g_teardownHook)() = nullptr;
void (*g_protocolGoneHook)(const void*) = nullptr;

// After each collection: objects that moved are followed, pairs whose object died are forgotten.
void sweepWeakPointers(JSTracer* trc, void*) {
    js_proxy_t* record = nullptr;
    js_proxy_t* next = nullptr;
    // HASH_ITER fetches the next record before the body runs, which is what allows deleting the
    // current one here.
    HASH_ITER(hh, g_nativeTable, record, next) {
        if (!JS_UpdateWeakPointerAfterGC(trc, &record->obj)) {
            HASH_DEL(g_nativeTable, record);
            delete record;
        }
    }
    if (!g_scriptTable) {
        return;
    }
    // Keys may be updated in place without rehashing, because the hasher uses an object's stable
    // cell id and not its address.
    for (ScriptToNative::Enum e(*g_scriptTable); !e.empty(); e.popFront()) {
        js_proxy_t* scriptRecord = e.front().value();
        bool alive = JS_UpdateWeakPointerAfterGC(trc, &e.front().mutableKey());
        // The result is not needed: the key and the record name the same object, so `alive`
        // already decides for both. The call still matters, as it makes obj follow a move.
        JS_UpdateWeakPointerAfterGC(trc, &scriptRecord->obj);
        if (!alive) {
            e.removeFront();
            delete scriptRecord;
        }
    }
}

// The registry's prototypes live as long as the VM.
void traceRegistry(JSTracer* trc, void*) {
    js_type_class_t* type = nullptr;
    js_type_class_t* next = nullptr;
    HASH_ITER(hh, g_typeTable, type, next) {
        JS::TraceEdge(trc, &type->proto, "pluginx.proto");
        JS::TraceEdge(trc, &type->parentProto, "pluginx.parentProto");
    }
}

// Once the native is gone the slot must not keep its address, since the finalizer reads it. Null
// objects and classes without reserved slots are passed over.
void clearSlot(JSObject* obj) {
    if (obj != nullptr && JSCLASS_RESERVED_SLOTS(JS::GetClass(obj)) > kNativeSlot) {
        JS::SetReservedSlot(obj, kNativeSlot, JS::UndefinedValue());
    }
}

// The hook runs first, while the pair still exists; the pair is dropped afterwards.
void nativeGone(const void* native) {
    if (g_protocolGoneHook != nullptr) {
        g_protocolGoneHook(native);
    }
    pluginx::js_remove_proxies_of_native(native);
}

// The hook must run before anything else, so that listeners release their rooted objects while the
// VM still exists. A second run with no new VM in between finds null tables, a null hook and a
// null g_cx, and does nothing.
void teardown() {
    if (g_teardownHook != nullptr) {
        g_teardownHook();
    }
    // The VM's objects are finalized with the context; their pairs go now, so nothing names them
    // afterwards (a PluginParam's finalizer still finds its parameter in its slot).
    js_proxy_t* record = nullptr;
    js_proxy_t* next = nullptr;
    HASH_ITER(hh, g_nativeTable, record, next) {
        HASH_DEL(g_nativeTable, record);
        delete record;
    }
    if (g_scriptTable) {
        for (ScriptToNative::Enum e(*g_scriptTable); !e.empty(); e.popFront()) {
            delete e.front().value();
            e.removeFront();
        }
        g_scriptTable.reset();
    }
    js_type_class_t* type = nullptr;
    js_type_class_t* nextType = nullptr;
    HASH_ITER(hh, g_typeTable, type, nextType) {
        HASH_DEL(g_typeTable, type);
        delete type;
    }
    if (g_cx != nullptr) {
        JS_RemoveWeakPointerZonesCallback(g_cx, sweepWeakPointers);
        JS_RemoveExtraGCRootsTracer(g_cx, traceRegistry, nullptr);
    }
    // A null g_cx makes the next machinery_init set everything up again, even if the new context
    // has the same address. The teardown hook has to be set anew for each VM, whereas
    // g_protocolGoneHook stays.
    g_cx = nullptr;
    g_teardownHook = nullptr;
}

}  // namespace

bool machinery_init(JSContext* cx) {
    if (g_cx == cx) {
        return true;
    }
    if (!JS_AddWeakPointerZonesCallback(cx, sweepWeakPointers, nullptr)) {
        return false;
    }
    if (!JS_AddExtraGCRootsTracer(cx, traceRegistry, nullptr)) {
        // Undoes the first registration, so a later attempt does not add the sweep callback twice.
        JS_RemoveWeakPointerZonesCallback(cx, sweepWeakPointers);
        return false;
    }
    g_cx = cx;
    g_scriptTable.emplace();
    ScriptingCore::getInstance()->addTeardownListener(teardown).keep();
    tessera::plugin::setNativeGoneHook(nativeGone);
    return true;
}

void set_teardown_hook(void (*hook)()) { g_teardownHook = hook; }

void set_protocol_gone_hook(void (*hook)(const void*)) { g_protocolGoneHook = hook; }

js_type_class_t* js_find_type_class(uint32_t type) {
    js_type_class_t* found = nullptr;
    HASH_FIND_INT(g_typeTable, &type, found);
    return found;
}

void js_register_type_class(uint32_t type, const JSClass* jsclass, JS::HandleObject proto,
                            JS::HandleObject parentProto) {
    if (pluginx::js_find_type_class(type) != nullptr) {
        return;
    }
    auto* record = new js_type_class_t;
    // The key has to be filled in before HASH_ADD_INT, which hashes it at that moment, and must
    // not change while the record is in the table.
    record->type = type;
    record->jsclass = jsclass;
    record->proto = proto;
    record->parentProto = parentProto;
    HASH_ADD_INT(g_typeTable, type, record);
}

// Gives null before machinery_init, after teardown, or for a null native or object. The caller
// must make sure the native has no pair yet, as js_get_or_create_proxy does, because HASH_ADD_PTR
// does not reject a duplicate key.
js_proxy_t* js_new_proxy_pair(NativeKind kind, void* native, JS::HandleObject obj) {
    if (!g_scriptTable || native == nullptr || !obj) {
        return nullptr;
    }
    auto* nativeRecord = new js_proxy_t;
    nativeRecord->ptr = native;
    nativeRecord->obj = obj;
    nativeRecord->kind = kind;
    HASH_ADD_PTR(g_nativeTable, ptr, nativeRecord);

    auto* scriptRecord = new js_proxy_t;
    scriptRecord->ptr = native;
    scriptRecord->obj = obj;
    scriptRecord->kind = kind;
    if (!g_scriptTable->put(obj.get(), scriptRecord)) {
        uthash_fatal("out of memory");
    }
    if (JSCLASS_RESERVED_SLOTS(JS::GetClass(obj)) > kNativeSlot) {
        JS::SetReservedSlot(obj, kNativeSlot, JS::PrivateValue(native));
    }
    return scriptRecord;
}

// The lookup compares addresses, so a protocol must be given as its PluginProtocol pointer, the
// form native_key stores; a pointer to another base could differ and find nothing.
js_proxy_t* js_proxy_for_native(const void* native) {
    js_proxy_t* found = nullptr;
    void* key = const_cast<void*>(native);
    HASH_FIND_PTR(g_nativeTable, &key, found);
    return found;
}

js_proxy_t* js_proxy_for_jsobject(JSObject* obj) {
    if (obj == nullptr || !g_scriptTable) {
        return nullptr;
    }
    auto p = g_scriptTable->lookup(obj);
    return p ? p->value() : nullptr;
}

void js_remove_proxy_pair(js_proxy_t* nativeProxy, js_proxy_t* jsProxy) {
    if (nativeProxy != nullptr) {
        HASH_DEL(g_nativeTable, nativeProxy);
        delete nativeProxy;
    }
    if (jsProxy != nullptr) {
        if (g_scriptTable) {
            auto p = g_scriptTable->lookup(jsProxy->obj);
            // Removes the entry only if it still holds this very record; an entry that now belongs
            // to another record stays.
            if (p && p->value() == jsProxy) {
                g_scriptTable->remove(p);
            }
        }
        delete jsProxy;
    }
}

void js_remove_proxies_of_native(const void* native) {
    js_proxy_t* nativeProxy = pluginx::js_proxy_for_native(native);
    if (nativeProxy == nullptr) {
        return;
    }
    // The object and its script record are looked up before the removal, which frees nativeProxy.
    // The script record goes too only if it names the same native.
    JSObject* obj = nativeProxy->obj;
    js_proxy_t* jsProxy = pluginx::js_proxy_for_jsobject(obj);
    clearSlot(obj);
    pluginx::js_remove_proxy_pair(nativeProxy, jsProxy != nullptr && jsProxy->ptr == native ? jsProxy : nullptr);
}

size_t native_proxy_count() { return HASH_COUNT(g_nativeTable); }

size_t script_proxy_count() { return g_scriptTable ? g_scriptTable->count() : 0; }

size_t type_class_count() { return HASH_COUNT(g_typeTable); }

}  // namespace pluginx
