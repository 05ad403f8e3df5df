/*
 * Stores converted text as a call's return value, and fails the native call when the conversion
 * gave null instead of a string.
 */
#include "plugin/jsbindings/pluginx_method.h"

namespace pluginx {

bool set_result(JSContext* cx, const JS::CallArgs& args, const std::string& text) {
    args.rval().set(pluginx::std_string_to_jsval(cx, text));
    return !args.rval().isNull();
}

bool set_result(JSContext* cx, const JS::CallArgs& args, const char* text) {
    args.rval().set(pluginx::c_string_to_jsval(cx, text));
    return !args.rval().isNull();
}

}  // namespace pluginx
