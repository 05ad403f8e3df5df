// "EaseBackIn", "EaseBackOut" and "EaseBackInOut": curves that overshoot the ends.
#include "scripting/javascript/bindings/classes/jsb_ease_leaf.h"
#include "tessera/actions/EaseBack.h"
#include "tessera/scene/Node.h"

JSB_EASE_LEAF(EaseBackOut, ActionEase, jsb::StaticChecked, &tessera::EaseBackOut::create);
JSB_EASE_LEAF(EaseBackInOut, ActionEase, jsb::StaticChecked, &tessera::EaseBackInOut::create);
JSB_EASE_LEAF(EaseBackIn, ActionEase, jsb::StaticChecked, &tessera::EaseBackIn::create);
