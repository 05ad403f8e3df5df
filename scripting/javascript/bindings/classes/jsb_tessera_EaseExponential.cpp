// "EaseExponentialIn", "EaseExponentialOut" and "EaseExponentialInOut": powers of two.
#include "scripting/javascript/bindings/classes/jsb_ease_leaf.h"
#include "tessera/actions/EaseExponential.h"
#include "tessera/scene/Node.h"

// Binds three sibling eases directly under ActionEase, one line each: the macro receives the class
// name, its parent, the kind of static call and the native create.
JSB_EASE_LEAF(EaseExponentialInOut, ActionEase, jsb::StaticChecked, &tessera::EaseExponentialInOut::create);
JSB_EASE_LEAF(EaseExponentialOut, ActionEase, jsb::StaticChecked, &tessera::EaseExponentialOut::create);
JSB_EASE_LEAF(EaseExponentialIn, ActionEase, jsb::StaticChecked, &tessera::EaseExponentialIn::create);
