#pragma once
// The type registry: for each bound native type (by type id) its script class, its prototype and
// the prototype of its bound parent class; and the per-type proxy functions that give a native
// object its one script object, of the class registered for its dynamic type.
#include <jsapi.h>

#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "scripting/javascript/bindings/js_proxy.h"
#include "scripting/javascript/bindings/js_type_id.h"

struct js_type_class {
    uint32_t type_id = 0;
    // Script classes are static: the record refers to the class, it does not own it.
    const JSClass* script_class = nullptr;
    // Both traced by the host while the VM lives; the registry is emptied before the VM goes.
    JS::Heap<JSObject*> prototype;
    JS::Heap<JSObject*> parent_prototype;  // null for a class without a bound parent
    // What objects that scripts make of the class must have before its methods use them (its own
    // or its nearest parent's; null for none).
    const js_precondition* precondition = nullptr;
};

// Registers a script class under a type id. The first registration of an id wins: a later one
// changes nothing and returns the record already there. Out of memory ends the process.
js_type_class* js_register_type_class(uint32_t type_id, const JSClass* script_class,
                                      JS::HandleObject prototype, JS::HandleObject parent_prototype);

template <class T>
js_type_class* js_register_type_class(const JSClass* script_class, JS::HandleObject prototype,
                                      JS::HandleObject parent_prototype) {
    return js_register_type_class(TypeTest<T>::s_id(), script_class, prototype, parent_prototype);
}

// The record of a type id, or null.
js_type_class* js_find_type_class(uint32_t type_id);
size_t js_type_registry_count();

// The registry record for a native object: that of its dynamic type; failing that, of the type the
// object names through tessera::TypeInfo (found at run time, so an object handed over as one of
// its bases still names its class: the platform's file utilities, a CallFuncN handed over as an
// Action), or of T when it names none. Null when that type is not registered, and for a null
// native.
template <class T>
js_type_class* js_get_type_from_native(T* native) {
    if (native == nullptr) {
        return nullptr;
    }
    if constexpr (std::is_polymorphic_v<T>) {
        if (js_type_class* own = js_find_type_class(type_name_hash(typeid(*native).name()))) {
            return own;
        }
        if (auto* info = dynamic_cast<tessera::TypeInfo*>(const_cast<std::remove_cv_t<T>*>(native))) {
            return js_find_type_class(info->getClassTypeInfo());
        }
    }
    return js_find_type_class(TypeTest<T>::s_id());
}

// The proxy of a native object: its existing pair (whatever T is), else a new script object of the
// registered class, paired (and so rooted) with it. The native is not retained. Null for a null
// native, for a type without a registered class (nothing is created), and when the script object
// cannot be made (an exception is then pending).
template <class T>
js_proxy* js_get_or_create_proxy(JSContext* cx, T* native) {
    if (native == nullptr) {
        return nullptr;
    }
    if (js_proxy* existing = js_proxy_for_native(native)) {
        return existing;
    }
    js_type_class* type = js_get_type_from_native(native);
    if (type == nullptr) {
        return nullptr;
    }
    JS::RootedObject prototype(cx, type->prototype);
    JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, type->script_class, prototype));
    if (!object) {
        return nullptr;
    }
    return js_new_proxy_pair(native, object);
}

namespace jsb_detail {
void type_registry_trace(JSTracer* trc);
void type_registry_clear();
}  // namespace jsb_detail
