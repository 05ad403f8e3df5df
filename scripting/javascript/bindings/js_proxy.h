#pragma once
// The pairing of native objects with their script objects. Each pair is two records: one in the
// table keyed by the native pointer, one in the table keyed by the script object. The garbage
// collector moves objects, so the script-keyed table hashes an object's stable cell id (never its
// address) and every record's script object is a traced JS::Heap. A pair keeps its script object
// alive: the host traces both tables as roots until the pair is removed or the VM shuts down.
#include <js/Object.h>
#include <jsapi.h>

#include <cstdint>
#include <type_traits>

#include "scripting/javascript/bindings/js_type_id.h"
#include "tessera/base/Object.h"

// What a native of a class must have before that class's methods may use it, for objects a script
// makes itself (`new`, a subclass's ctor) and may call before any init: a batch node its atlas, a
// transition its two scenes. Until it holds, every method refuses the object like one without a
// native, except the init methods ("init", "initWith...") and the methods named in `alsoBefore`; every object argument
// that has not met it is refused as "Invalid Native Object".
struct js_precondition {
    bool (*holds)(const tessera::Object* native) = nullptr;
    // Script method names separated by spaces: those that work before (getters of what an
    // un-initialised object has) or make the object usable themselves ("setFntFile").
    const char* alsoBefore = nullptr;
    // What a method refuses `this` with: the message the class's own checks give (null: "Invalid
    // Native Object").
    const char* message = nullptr;
};

struct js_proxy {
    // The native object (any native type; usually a tessera::Object). Not owned, never retained.
    void* native_object = nullptr;
    // The script object that represents it.
    JS::Heap<JSObject*> script_object;
    // The same native as an engine object when it is one (null otherwise): bindings check the
    // class of `this` and of object arguments through it before they use the native.
    tessera::Object* engine_object = nullptr;
    // The class's precondition while the object has not met it yet; null once it held (the
    // states it names never go back) and for objects that never needed it.
    // Beside the native and its type: every bound call reads these four.
    const js_precondition* precondition = nullptr;
    // TypeTest id of the static type the native pointer was stored as (0 when not known).
    uint32_t type_id = 0;
    // The references scripts took with `retain` and have not given back: a script's `release`
    // gives back only those, so a script cannot free a native that the engine still holds.
    uint32_t script_retains = 0;
    // The key of the pair in the native-keyed table.
    void* native_key = nullptr;
    // Stand-ins for the two reserved slots of a script object whose class has none (an object
    // paired through "ctor"); kept in the script-keyed record and traced with it.
    JS::Heap<JS::Value> side_slots[2];
    // The last two successful checks of the native as an engine class other than the one it was
    // paired as (a Sprite's object called with a Node method): the dynamic_cast they took,
    // remembered by that class's type id. A pair's native never changes, so neither do they.
    struct Cast {
        uint32_t type_id = 0;
        void* native = nullptr;  // null: an empty entry
    };
    mutable Cast casts[2];
    mutable uint8_t next_cast = 0;
};

namespace jsb_detail {
bool precondition_met(js_proxy* proxy, const char* native_name);
}  // namespace jsb_detail

// Whether the native of `proxy` may be used now: by the native named `native_name` (JSB_PREFIX and
// the method's name) on `this`, or as an object argument when the name is null.
inline bool js_proxy_usable(js_proxy* proxy, const char* native_name) {
    return proxy == nullptr || proxy->precondition == nullptr ||
           jsb_detail::precondition_met(proxy, native_name);
}

// Script classes with this flag (the binding frame's) keep their objects' script-to-native record
// in reserved slot kJsbProxySlot as well, as a private value (a null one while unpaired), so a
// lookup from such an object reads one slot instead of hashing. The tables keep the slot in step
// with the record. It is slot 0 because that is where the JIT reads the native of an object whose
// class it calls methods of directly (the frame's classes are such classes); the object's two
// slots for scripts' values follow it, from kJsbFirstValueSlot.
inline constexpr uint32_t kJsbProxySlotFlag = JSCLASS_USERBIT1;
inline constexpr uint32_t kJsbProxySlot = 0;
inline constexpr uint32_t kJsbFirstValueSlot = 1;

// Pairs `native` with `script_object` and returns the script-to-native record. A pair that either
// of them already has is removed first, so neither key ever has two pairs. Out of memory ends the
// process.
js_proxy* js_new_proxy_pair(void* native, JS::HandleObject script_object);
// The native-to-script record of `native`, or null.
js_proxy* js_proxy_for_native(void* native);
namespace jsb_detail {
js_proxy* proxy_in_script_table(JSObject* script_object);
}  // namespace jsb_detail

// The script-to-native record of `script_object`, or null. Every call from a script into a bound
// method looks its `this` up here, so the binding frame's objects are answered inline from their
// slot; other objects from the table.
inline js_proxy* js_proxy_for_jsobject(JSObject* script_object) {
    if (script_object == nullptr) {
        return nullptr;
    }
    if ((JS::GetClass(script_object)->flags & kJsbProxySlotFlag) != 0) {
        const JS::Value& slot = JS::GetReservedSlot(script_object, kJsbProxySlot);
        return slot.isUndefined() ? nullptr : static_cast<js_proxy*>(slot.toPrivate());
    }
    return jsb_detail::proxy_in_script_table(script_object);
}
// Deletes the given records from their tables (either may be null) and frees them.
void js_remove_proxy_pair(js_proxy* native_record, js_proxy* script_record);
// The whole removal of a native's pair: both records, if it has one. False when it had none.
bool js_remove_proxies_of_native(void* native);

// Number of records in each table (tests and diagnostics).
size_t js_native_proxy_count();
size_t js_script_proxy_count();

namespace jsb_detail {

// The key under which a typed native is stored: engine objects by their tessera::Object address
// (the one their destructor reports), other polymorphic classes by their most derived address.
template <class T>
void* native_key(T* native) {
    if constexpr (std::is_base_of_v<tessera::Object, T>) {
        return static_cast<void*>(static_cast<tessera::Object*>(native));
    } else if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<void*>(native);
    } else {
        return static_cast<void*>(native);
    }
}

template <class T>
tessera::Object* engine_object(T* native) {
    if constexpr (std::is_base_of_v<tessera::Object, T>) {
        return static_cast<tessera::Object*>(native);
    } else {
        return nullptr;
    }
}

js_proxy* new_proxy_pair(void* key, void* native, tessera::Object* engine, uint32_t type_id,
                         JS::HandleObject script_object);

}  // namespace jsb_detail

// Typed forms: they store the engine object and the type id with the pair, and key engine objects
// the way their destructor looks them up.
template <class T>
js_proxy* js_new_proxy_pair(T* native, JS::HandleObject script_object) {
    return jsb_detail::new_proxy_pair(jsb_detail::native_key(native), native,
                                      jsb_detail::engine_object(native), TypeTest<T>::s_id(),
                                      script_object);
}

template <class T>
js_proxy* js_proxy_for_native(T* native) {
    return js_proxy_for_native(jsb_detail::native_key(native));
}

namespace jsb_detail {

// The class check by dynamic_cast, through the record's remembered casts.
template <class T>
[[gnu::noinline]] T* cast_native(const js_proxy* proxy) {
    const uint32_t id = TypeTest<T>::s_id();
    for (const js_proxy::Cast& cast : proxy->casts) {
        if (cast.native != nullptr && cast.type_id == id) {
            return static_cast<T*>(cast.native);
        }
    }
    T* native = dynamic_cast<T*>(proxy->engine_object);
    if (native != nullptr) {
        proxy->casts[proxy->next_cast] = {id, native};
        proxy->next_cast ^= 1;
    }
    return native;
}

}  // namespace jsb_detail

// The native of a record as a T, or null when the record has none or it is not a T (a wrong
// class fails like a missing native: "Invalid Native Object"). Inline: every bound call makes it.
template <class T>
[[gnu::always_inline]] inline T* js_proxy_native_as(const js_proxy* proxy) {
    if (proxy == nullptr || proxy->native_object == nullptr) {
        return nullptr;
    }
    if constexpr (std::is_base_of_v<tessera::Object, T>) {
        if (proxy->engine_object == nullptr) {
            return nullptr;
        }
        // Paired as a T (or a class derived from it): no run-time cast needed.
        if (proxy->type_id == TypeTest<T>::s_id()) {
            return static_cast<T*>(proxy->engine_object);
        }
        return jsb_detail::cast_native<T>(proxy);
    } else {
        return proxy->type_id == TypeTest<T>::s_id() ? static_cast<T*>(proxy->native_object)
                                                      : nullptr;
    }
}

// Host internals: the VM creates the tables, traces them and empties them before it goes.
namespace jsb_detail {
bool proxy_tables_init(JSContext* cx);
void proxy_tables_trace(JSTracer* trc);
void proxy_tables_clear();
}  // namespace jsb_detail
