// "TransitionSplitCols" and "TransitionSplitRows": the outgoing scene splits into three columns or
// rows that move apart. The rows class reaches `easeActionWithAction` through the columns class.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/ActionInterval.h"
#include "tessera/transitions/TransitionSplit.h"

namespace {
namespace JSB_FILE {

namespace cols {
using Self = tessera::TransitionSplitCols;
#define JSB_PREFIX "js_tessera_TransitionSplitCols_"
// easeActionWithAction is bound here for both classes, while action is bound once for each.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(action),
    JSB_METHOD(easeActionWithAction),
    JSB_CTOR(Self),
    JS_FS_END,
};
// JS_FS_END has to be the last entry: the table carries no length, and SpiderMonkey reads it up to
// this terminator.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace cols

namespace rows {
using Self = tessera::TransitionSplitRows;
#define JSB_PREFIX "js_tessera_TransitionSplitRows_"
// With its own action entry, the rows class hides the one it would inherit from the columns class.
// There is no easeActionWithAction entry, so a lookup goes on to the parent.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(action),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace rows

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::TransitionSplitCols, TransitionSplitCols, {
    .name = "TransitionSplitCols",
    .parent = jsb::type<tessera::TransitionScene>,
    .constructor = jsb::strict<tessera::TransitionSplitCols>,
    .methods = cols::kMethods,
    .statics = cols::kStatics,
});

// The parent is TransitionSplitCols and not TransitionScene; changing it would cut off the
// inherited easeActionWithAction.
JSB_CLASS(tessera::TransitionSplitRows, TransitionSplitRows, {
    .name = "TransitionSplitRows",
    .parent = jsb::type<tessera::TransitionSplitCols>,
    .constructor = jsb::strict<tessera::TransitionSplitRows>,
    .methods = rows::kMethods,
    .statics = rows::kStatics,
});
