// "EaseSineIn", "EaseSineOut" and "EaseSineInOut": quarter and half cosine waves.
#include "scripting/javascript/bindings/classes/jsb_ease_leaf.h"
#include "tessera/actions/EaseSine.h"
#include "tessera/scene/Node.h"

JSB_EASE_LEAF(EaseSineInOut, ActionEase, jsb::StaticChecked, &tessera::EaseSineInOut::create);
JSB_EASE_LEAF(EaseSineOut, ActionEase, jsb::StaticChecked, &tessera::EaseSineOut::create);
JSB_EASE_LEAF(EaseSineIn, ActionEase, jsb::StaticChecked, &tessera::EaseSineIn::create);
