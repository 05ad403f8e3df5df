// "GridAction", "Grid3DAction" and "TiledGrid3DAction": the abstract bases of the grid effects.
// Scripts cannot construct them. The reverse of an effect is a time reversal around its clone,
// which has no class of its own and arrives as a GridAction: starting, cloning and reversing it act
// through its own operations, while getGrid and initWithDuration, which only a grid action has,
// refuse it as an object of another class.
#include "scripting/javascript/bindings/classes/jsb_own_method.h"
#include "tessera/actions/grid/GridAction.h"
#include "tessera/effects/GridBase.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

namespace grid_action {
using Self = tessera::GridAction;
using Shown = jsb::ShownAs<tessera::GridAction>;
#define JSB_PREFIX "js_tessera_GridAction_"
const JSFunctionSpec kMethods[] = {
    JSB_FN("startWithTarget", jsb::Method, JSB_PREFIX "startWithTarget",
           [](tessera::ActionInterval* self, tessera::Node* target) { self->startWithTarget(target); }),
    JSB_FN("clone", jsb::Method, JSB_PREFIX "clone",
           [](tessera::ActionInterval* self) { return Shown{self->clone()}; }),
    JSB_OWN(getGrid),
    JSB_FN("reverse", jsb::Method, JSB_PREFIX "reverse",
           [](tessera::ActionInterval* self) { return Shown{self->reverse()}; }),
    // The size must suit the effect's kind of grid: vertices or tiles.
    JSB_FN("initWithDuration", jsb::Method, JSB_PREFIX "initWithDuration",
           [](Self* self, float duration, tessera::Size gridSize) -> jsb::Checked<bool> {
               const bool tiled = dynamic_cast<tessera::TiledGrid3DAction*>(self) != nullptr;
               if (!jsb::grid_size_fits(gridSize, tiled ? jsb::GridKind::tiles : jsb::GridKind::vertices)) {
                   return jsb::refuse<bool>(JSB_PREFIX "initWithDuration");
               }
               return {self->initWithDuration(duration, gridSize)};
           }),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace grid_action

namespace grid3d {
using Self = tessera::Grid3DAction;
#define JSB_PREFIX "js_tessera_Grid3DAction_"
const JSFunctionSpec kMethods[] = {
    JSB_OWN(clone),
    JSB_OWN(getGrid),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace grid3d

namespace tiled {
using Self = tessera::TiledGrid3DAction;
#define JSB_PREFIX "js_tessera_TiledGrid3DAction_"
const JSFunctionSpec kMethods[] = {
    JSB_OWN(clone),
    JSB_OWN(getGrid),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace tiled

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::GridAction, GridAction, {
    .name = "GridAction",
    .parent = jsb::type<tessera::ActionInterval>,
    .methods = grid_action::kMethods,
});

JSB_CLASS(tessera::Grid3DAction, Grid3DAction, {
    .name = "Grid3DAction",
    .parent = jsb::type<tessera::GridAction>,
    .methods = grid3d::kMethods,
});

JSB_CLASS(tessera::TiledGrid3DAction, TiledGrid3DAction, {
    .name = "TiledGrid3DAction",
    .parent = jsb::type<tessera::GridAction>,
    .methods = tiled::kMethods,
});
