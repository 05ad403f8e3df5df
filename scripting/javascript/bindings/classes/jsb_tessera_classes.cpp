#include "scripting/javascript/bindings/classes/jsb_tessera_classes.h"

#include "scripting/javascript/bindings/jsb_frame.h"

// The bound core classes in the order of the full core list, which puts every class after the
// class it extends; classes bound later take their places in it.
#define JSB_TESSERA_CLASSES(X) \
    X(Node)                    \
    X(Scene)                   \
    X(NodeRGBA)                \
    X(Director)                \
    X(Texture2D)               \
    X(Layer)                   \
    X(Label)                   \
    X(SpriteBatchNode)         \
    X(LabelBMFont)             \
    X(LayerRGBA)               \
    X(Sprite)                  \
    X(LabelTTF)                \
    X(LayerMultiplex)          \
    X(Touch)                   \
    X(AnimationFrame)          \
    X(Camera)                  \
    X(LayerColor)              \
    X(LayerGradient)           \
    X(SpriteFrame)             \
    X(Set)                     \
    X(Animation)

JSB_CLASS_LIST(kTesseraClasses, JSB_TESSERA_CLASSES);

void register_all_tessera(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx, jsb::namespace_object(cx, global, "cc"));
    if (!ns) {
        return;
    }
    jsb::register_classes(cx, ns, kTesseraClasses);
}
