// "SplitRows" and "SplitCols": alternate rows (columns) slide off to either side. Their grid is one
// column by the rows (the columns by one row), so the count must make a grid: at least 1, with a
// mesh the grid's indices reach.
#include "scripting/javascript/bindings/classes/jsb_grid_effect.h"
#include "tessera/actions/grid/SplitRows.h"

namespace {
namespace JSB_FILE {

// Whether `count` strips make a grid.
bool strips_fit(unsigned count) {
    return jsb::grid_size_fits(tessera::Size(1, static_cast<float>(count)), jsb::GridKind::tiles);
}

namespace rows {
using Self = tessera::SplitRows;
#define JSB_PREFIX "js_tessera_SplitRows_"
const JSFunctionSpec kMethods[] = {
    JSB_OWN(startWithTarget),
    JSB_OWN(clone),
    JSB_OWN(update),
    JSB_FN("initWithDuration", jsb::Method, JSB_PREFIX "initWithDuration",
           [](Self* self, float duration, unsigned rows) -> jsb::Checked<bool> {
               if (!strips_fit(rows)) return jsb::refuse<bool>(JSB_PREFIX "initWithDuration");
               return {self->initWithDuration(duration, rows)};
           }),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create",
           [](float duration, unsigned rows) -> jsb::Checked<Self*> {
               if (!strips_fit(rows)) return jsb::refuse<Self*>(JSB_PREFIX "create");
               return {Self::create(duration, rows)};
           }),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace rows

namespace cols {
using Self = tessera::SplitCols;
#define JSB_PREFIX "js_tessera_SplitCols_"
const JSFunctionSpec kMethods[] = {
    JSB_OWN(startWithTarget),
    JSB_OWN(clone),
    JSB_OWN(update),
    JSB_FN("initWithDuration", jsb::Method, JSB_PREFIX "initWithDuration",
           [](Self* self, float duration, unsigned columns) -> jsb::Checked<bool> {
               if (!strips_fit(columns)) return jsb::refuse<bool>(JSB_PREFIX "initWithDuration");
               return {self->initWithDuration(duration, columns)};
           }),
    JSB_CTOR(Self),
    JS_FS_END,
};
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create",
           [](float duration, unsigned columns) -> jsb::Checked<Self*> {
               if (!strips_fit(columns)) return jsb::refuse<Self*>(JSB_PREFIX "create");
               return {Self::create(duration, columns)};
           }),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace cols

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::SplitRows, SplitRows, {
    .name = "SplitRows",
    .parent = jsb::type<tessera::TiledGrid3DAction>,
    .constructor = jsb::plain<tessera::SplitRows>,
    .methods = rows::kMethods,
    .statics = rows::kStatics,
});

JSB_CLASS(tessera::SplitCols, SplitCols, {
    .name = "SplitCols",
    .parent = jsb::type<tessera::TiledGrid3DAction>,
    .constructor = jsb::plain<tessera::SplitCols>,
    .methods = cols::kMethods,
    .statics = cols::kStatics,
});
