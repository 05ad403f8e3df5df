#include "scripting/javascript/bindings/jsb_frame.h"

#include <js/PropertyAndElement.h>
#include <jsfriendapi.h>

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "tessera/base/Log.h"


namespace jsb::detail {

bool to_number(JSContext* cx, JS::HandleValue value, double* out) {
    return JS::ToNumber(cx, value, out);
}

bool proxy_value(JSContext* cx, js_proxy* proxy, JS::MutableHandleValue out) {
    if (proxy != nullptr && proxy->script_object) {
        out.setObject(*proxy->script_object);
        return true;
    }
    // No class is registered for the type (or no native): null; a failed creation has thrown.
    out.setNull();
    return !JS_IsExceptionPending(cx);
}

js_proxy* computed_this_proxy(JSContext* cx, const JS::CallArgs& args) {
    JS::RootedObject self(cx);
    if (!args.computeThis(cx, &self) || !self) {
        return nullptr;
    }
    return js_proxy_for_jsobject(self);
}

bool report_count_error(JSContext* cx, unsigned argc, unsigned expected) {
    JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", static_cast<int>(argc),
                       static_cast<int>(expected));
    return false;
}

bool report_overload_miss(JSContext* cx) {
    // An arm's conversion may have reported already; the miss is what the script sees.
    JS_ClearPendingException(cx);
    JS_ReportErrorUTF8(cx, "%s", "wrong number of arguments");
    return false;
}

bool report_unready(JSContext* cx, const js_proxy* proxy, const char* name) {
    const char* message = proxy->precondition->message;
    jsb_report_failure(cx, __FILE__, __LINE__, name, message != nullptr ? message : kInvalidNative);
    return false;
}

namespace {

// Pairs an object a script made; until the class's precondition holds, the methods refuse it.
js_proxy* pair_made(JS::HandleObject object, void* native, tessera::Object* engine,
                    uint32_t type_id) {
    js_proxy* proxy =
        jsb_detail::new_proxy_pair(static_cast<void*>(engine), native, engine, type_id, object);
    if (proxy != nullptr) {
        if (js_type_class* type = js_find_type_class(type_id)) {
            proxy->precondition = type->precondition;
        }
    }
    return proxy;
}

bool pair_and_return(JS::CallArgs& args, JS::HandleObject object, void* native,
                     tessera::Object* engine, uint32_t type_id) {
    if (!pair_made(object, native, engine, type_id)) {
        return false;
    }
    args.rval().setObject(*object);
    return true;
}

}  // namespace

bool construct(JSContext* cx, JS::CallArgs& args, void* native, tessera::Object* engine,
               uint32_t type_id) {
    js_type_class* type = js_find_type_class(type_id);
    if (type == nullptr) {
        JS_ReportErrorUTF8(cx, "%s", "Invalid Native Object");
        return false;
    }
    JS::RootedObject object(cx);
    if (args.isConstructing()) {
        // Follows new.target, so a script class extending a bound class gets its own prototype.
        object = JS_NewObjectForConstructor(cx, type->script_class, args);
    } else {
        JS::RootedObject proto(cx, type->prototype);
        object = JS_NewObjectWithGivenProto(cx, type->script_class, proto);
    }
    if (!object) {
        return false;  // the engine object goes with the pool
    }
    return pair_and_return(args, object, native, engine, type_id);
}

bool bind_this(JSContext* cx, JS::CallArgs& args, void* native, tessera::Object* engine,
               uint32_t type_id) {
    JS::RootedObject self(cx);
    if (args.thisv().isObject()) {
        self = &args.thisv().toObject();
    } else if (!args.computeThis(cx, &self)) {
        return false;
    }
    if (!self || !pair_made(self, native, engine, type_id)) {
        return false;
    }
    args.rval().setUndefined();
    return true;
}

}  // namespace jsb::detail

JSObject* jsb::namespace_object(JSContext* cx, JS::HandleObject global, const char* name) {
    JS::RootedValue value(cx);
    if (!JS_GetProperty(cx, global, name, &value)) {
        return nullptr;
    }
    JS::RootedObject ns(cx);
    if (value.isUndefined()) {
        ns = JS_NewPlainObject(cx);
        value.setObjectOrNull(ns);
        if (!ns || !JS_SetProperty(cx, global, name, value)) {
            return nullptr;
        }
    } else if (!JS_ValueToObject(cx, value, &ns)) {
        return nullptr;
    }
    return ns;
}

bool jsb::report_native_exception(JSContext* cx, const char* name) {
    // Reported while the exception (and its text) is alive.
    try {
        throw;
    } catch (const std::bad_alloc&) {
        jsb_report_failure(cx, __FILE__, __LINE__, name, "out of memory");
    } catch (const std::exception& e) {
        jsb_report_failure(cx, __FILE__, __LINE__, name, e.what());
    } catch (...) {
        jsb_report_failure(cx, __FILE__, __LINE__, name, "native exception");
    }
    return false;
}

bool jsb_empty_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // One function serves every refusing class; the class object it stands for carries the name.
    std::string name = "This class";
    if (JSFunction* function = JS_GetObjectFunction(&args.callee())) {
        JS::RootedString id(cx, JS_GetFunctionId(function));
        if (id) {
            if (JS::UniqueChars text = JS_EncodeStringToUTF8(cx, id)) {
                name = text.get();
            }
        }
    }
    JS_ReportErrorUTF8(cx, "%s cannot be constructed", name.c_str());
    return false;
}

namespace {

// The C++ name of an engine type for a log line ("tessera::Node").
std::string type_name(const jsb::TypeRef& type) {
    const char* mangled = type.info != nullptr ? type.info->name() : "?";
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : mangled;
    std::free(readable);
    return name;
}

void register_one(JSContext* cx, JS::HandleObject ns, const jsb::ClassRecord& record) {
    const JSClass* clasp = &record.script_class;
    JS::RootedObject parent(cx);
    if (record.parent.id != nullptr) {
        js_type_class* parentType = js_find_type_class(record.parent.id());
        if (parentType == nullptr) {
            // Without it the class would silently lose its parent's methods.
            tessera::log("jsb: class %s (%s) not registered: its parent %s is not registered "
                         "before it",
                         clasp->name, type_name(record.type).c_str(),
                         type_name(record.parent).c_str());
            return;
        }
        parent = parentType->prototype;
    }
    JS::RootedObject proto(cx, JS_InitClass(cx, ns, parent, clasp, record.constructor, 0,
                                            record.properties, record.methods, nullptr,
                                            record.statics));
    if (!proto) {
        return;
    }
    // The prototype is an object of the class too, and never paired.
    JS::SetReservedSlot(proto, kJsbProxySlot, JS::PrivateValue(nullptr));
    // The class property: enumerable and read-only, still deletable and redefinable.
    JS::RootedValue classObject(cx);
    if (!JS_GetProperty(cx, ns, clasp->name, &classObject) ||
        !JS_DefineProperty(cx, ns, clasp->name, classObject, JSPROP_ENUMERATE | JSPROP_READONLY)) {
        return;
    }
    js_type_class* type = js_register_type_class(record.type.id(), clasp, proto, parent);
    if (type->precondition == nullptr) {
        type->precondition = record.initialised;
        if (type->precondition == nullptr && record.parent.id != nullptr) {
            type->precondition = js_find_type_class(record.parent.id())->precondition;
        }
    }
}

}  // namespace

namespace {

// The JIT asks whether objects of a class may enter a method directly. Every method of the frame
// checks the class of its native itself, so any frame class may.
bool frameClassMayEnter(const JSClass* clasp, uint32_t, uint32_t) {
    return (clasp->flags & kJsbProxySlotFlag) != 0;
}

const js::DOMCallbacks kFrameCallbacks = {frameClassMayEnter};

}  // namespace

void jsb::register_classes(JSContext* cx, JS::HandleObject ns,
                           std::span<const ClassRecord* const> list) {
    js::SetDOMCallbacks(cx, &kFrameCallbacks);
    for (const ClassRecord* record : list) {
        register_one(cx, ns, *record);
    }
}
