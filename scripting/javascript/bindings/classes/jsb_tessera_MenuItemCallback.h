#pragma once
// The native callback that the init methods of the menu items make of a script callback: it calls
// the script value with the item's script object as `this` and as its one argument. The value is
// not examined when the item is initialised: one that is no function fails at each activation,
// and that failure, like an exception the callback throws, is reported to the script log and
// cleared, so the activation (and the script that called activate()) goes on.
#include "scripting/javascript/bindings/jsb_conv.h"
#include "tessera/menus/MenuItem.h"

namespace jsb {

// The item's callback for `callback`. Its copies share one holder that keeps the value and the
// item's script object rooted; the last copy the item drops releases both.
tessera::MenuCallback menu_callback(tessera::MenuItem* item, const ScriptValue& callback);

}  // namespace jsb
