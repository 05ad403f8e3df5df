// "EaseRateAction" and its eases "EaseIn", "EaseOut" and "EaseInOut": curves shaped by a power.
#include "scripting/javascript/bindings/classes/jsb_ease_leaf.h"
#include "tessera/actions/EaseRateAction.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::EaseRateAction;
#define JSB_PREFIX "js_tessera_EaseRateAction_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(clone),
    JSB_METHOD(setRate),
    JSB_METHOD(initWithAction),
    JSB_METHOD(getRate),
    JSB_METHOD(reverse),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// Has neither a constructor nor a `create`: the class is here to be the parent of the three eases
// below and to hold the methods they share.
JSB_CLASS(tessera::EaseRateAction, EaseRateAction, {
    .name = "EaseRateAction",
    .parent = jsb::type<tessera::ActionEase>,
    .methods = kMethods,
});

// The parent is EaseRateAction and not ActionEase, which is how setRate and getRate reach these
// three eases.
JSB_EASE_LEAF(EaseIn, EaseRateAction, jsb::StaticChecked, &tessera::EaseIn::create);
JSB_EASE_LEAF(EaseOut, EaseRateAction, jsb::StaticChecked, &tessera::EaseOut::create);
JSB_EASE_LEAF(EaseInOut, EaseRateAction, jsb::StaticChecked, &tessera::EaseInOut::create);
