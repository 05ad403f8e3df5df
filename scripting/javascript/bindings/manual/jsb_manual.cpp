/*
 * Installs tables of native functions on script objects and raises plain script errors; a row that
 * cannot be installed is skipped, so one bad name does not cost the object its other functions.
 */
#include "scripting/javascript/bindings/manual/jsb_manual.h"

#include <js/PropertyAndElement.h>
#include <js/PropertyDescriptor.h>

#include "tessera/base/Log.h"

namespace jsb::manual {

void define(JSContext* cx, JS::HandleObject object, std::span<const Def> defs, unsigned attrs) {
    if (!object) {
        return;
    }
    for (const Def& def : defs) {
        // Starts afresh for each row, so enumerability kept for one name does not leak into the
        // next.
        unsigned flags = attrs;
        JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> existing(cx);
        if (!JS_GetOwnPropertyDescriptor(cx, object, def.name, &existing)) {
            JS_ClearPendingException(cx);
            continue;
        }
        if (existing.isSome() && !existing->configurable()) {
            // A permanent accessor passes this test, but it cannot become a function, so the
            // definition below fails and is logged.
            if (existing->isDataDescriptor() && !existing->writable()) {
                tessera::log("jsb: %s is read-only here and keeps its function", def.name);
                continue;
            }
            // A permanent property keeps its enumerability when its value is replaced.
            flags = (flags & ~JSPROP_ENUMERATE) | (existing->enumerable() ? JSPROP_ENUMERATE : 0);
        }
        if (!JS_DefineFunction(cx, object, def.name, def.native, def.length, flags)) {
            JS_ClearPendingException(cx);
            tessera::log("jsb: %s could not be defined", def.name);
        }
    }
}

bool fail(JSContext* cx, const char* message) {
    JS_ReportErrorUTF8(cx, "%s", message);
    return false;
}

}  // namespace jsb::manual
