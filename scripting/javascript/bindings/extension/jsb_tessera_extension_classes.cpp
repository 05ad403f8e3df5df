#include "scripting/javascript/bindings/extension/jsb_tessera_extension_classes.h"

#include "scripting/javascript/bindings/jsb_frame.h"

// The bound extension classes in the order of the full extension list, which puts every class
// after the class it extends.
#define JSB_EXTENSION_CLASSES(X) \
    X(Control)                   \
    X(TableViewCell)             \
    X(Scale9Sprite)              \
    X(ControlButton)             \
    X(EditBox)                   \
    X(CCBReader)                 \
    X(ScrollView)                \
    X(CCBAnimationManager)       \
    X(TableView)

JSB_CLASS_LIST(kExtensionClasses, JSB_EXTENSION_CLASSES);

void register_extension_classes(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx, jsb::namespace_object(cx, global, "cc"));
    if (!ns) {
        return;
    }
    jsb::register_classes(cx, ns, kExtensionClasses);
}
