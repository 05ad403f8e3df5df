// "PageTurn3D": the grid curls like a page turned from its bottom-right corner; it is
// initialised through the grid size form of GridAction's initWithDuration.
#include "scripting/javascript/bindings/classes/jsb_grid_effect.h"
#include "tessera/actions/grid/PageTurn3D.h"

namespace {
namespace JSB_FILE {

using Self = tessera::PageTurn3D;
#define JSB_PREFIX "js_tessera_PageTurn3D_"

const JSFunctionSpec kMethods[] = {
    JSB_OWN(clone),
    JSB_OWN(update),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create",
           [](float duration, jsb::VertexGridSize gridSize) { return Self::create(duration, gridSize.size); }),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::PageTurn3D, PageTurn3D, {
    .name = "PageTurn3D",
    .parent = jsb::type<tessera::Grid3DAction>,
    .constructor = jsb::plain<tessera::PageTurn3D>,
    .methods = kMethods,
    .statics = kStatics,
});
