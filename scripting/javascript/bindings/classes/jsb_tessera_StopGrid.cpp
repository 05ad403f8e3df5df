// "StopGrid" and "ReuseGrid": switch the target's grid off, or let the next grid effects of its size
// start from what it shows. Their reverse is their clone.
#include "scripting/javascript/bindings/classes/jsb_grid_effect.h"
#include "tessera/actions/grid/StopGrid.h"

namespace {
namespace JSB_FILE {

namespace stop_grid {
using Self = tessera::StopGrid;
#define JSB_PREFIX "js_tessera_StopGrid_"
const JSFunctionSpec kMethods[] = {
    JSB_OWN(startWithTarget),
    JSB_OWN(clone),
    JSB_OWN(reverse),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace stop_grid

namespace reuse_grid {
using Self = tessera::ReuseGrid;
#define JSB_PREFIX "js_tessera_ReuseGrid_"
const JSFunctionSpec kMethods[] = {
    JSB_OWN(startWithTarget),
    JSB_OWN(initWithTimes),
    JSB_OWN(clone),
    JSB_OWN(reverse),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace reuse_grid

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::StopGrid, StopGrid, {
    .name = "StopGrid",
    .parent = jsb::type<tessera::ActionInstant>,
    .constructor = jsb::plain<tessera::StopGrid>,
    .methods = stop_grid::kMethods,
    .statics = stop_grid::kStatics,
});

JSB_CLASS(tessera::ReuseGrid, ReuseGrid, {
    .name = "ReuseGrid",
    .parent = jsb::type<tessera::ActionInstant>,
    .constructor = jsb::plain<tessera::ReuseGrid>,
    .methods = reuse_grid::kMethods,
    .statics = reuse_grid::kStatics,
});
