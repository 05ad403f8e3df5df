// "Grid3D" and "TiledGrid3D": the grids of vertices and of tiles; every method but their own
// drawing and vertex operations comes from "GridBase".
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/effects/Grid3D.h"
#include "tessera/effects/TiledGrid3D.h"
#include "tessera/textures/Texture2D.h"

namespace {
namespace JSB_FILE {

using tessera::Size;
using tessera::Texture2D;
using jsb::pick;

// Writes both tables of one grid class, so the two classes keep the same script interface. For
// Grid3D it opens the namespace Grid3DTables and makes Self tessera::Grid3D, the type that the
// pick signatures return. The lines are joined by backslashes, so a // comment inside the body
// would swallow the rest of it.
#define JSB_GRID_TABLES(Grid)                                                                         \
    namespace Grid##Tables {                                                                          \
    using Self = tessera::Grid;                                                                       \
    const JSFunctionSpec kMethods[] = {                                                               \
        JSB_METHOD(calculateVertexPoints),                                                            \
        JSB_METHOD(reuse),                                                                            \
        JSB_METHOD(blit),                                                                             \
        JSB_CTOR(Self),                                                                               \
        JS_FS_END,                                                                                    \
    };                                                                                                \
    const JSFunctionSpec kStatics[] = {                                                               \
        JSB_FN("create", jsb::Static, JSB_PREFIX "create", pick<Self*(const Size&)>(&Self::create),   \
               pick<Self*(const Size&, Texture2D*, bool)>(&Self::create)),                            \
        JS_FS_END,                                                                                    \
    };                                                                                                \
    }

// The macro body above names JSB_PREFIX before it is defined. That works because the name is
// looked up where JSB_GRID_TABLES is used, so each use needs its own prefix in place first.
#define JSB_PREFIX "js_tessera_Grid3D_"
// Here the create entry gets the native name js_tessera_Grid3D_create; the later use gives
// js_tessera_TiledGrid3D_create from the same text.
JSB_GRID_TABLES(Grid3D)
#undef JSB_PREFIX
#define JSB_PREFIX "js_tessera_TiledGrid3D_"
JSB_GRID_TABLES(TiledGrid3D)
#undef JSB_PREFIX
#undef JSB_GRID_TABLES

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::Grid3D, Grid3D, {
    .name = "Grid3D",
    .parent = jsb::type<tessera::GridBase>,
    .constructor = jsb::strict<tessera::Grid3D>,
    .methods = Grid3DTables::kMethods,
    .statics = Grid3DTables::kStatics,
});

// The namespace TiledGrid3DTables exists only through the macro above, so a search for its
// definition finds nothing. Its parent is GridBase, not Grid3D: the two grids are siblings.
JSB_CLASS(tessera::TiledGrid3D, TiledGrid3D, {
    .name = "TiledGrid3D",
    .parent = jsb::type<tessera::GridBase>,
    .constructor = jsb::strict<tessera::TiledGrid3D>,
    .methods = TiledGrid3DTables::kMethods,
    .statics = TiledGrid3DTables::kStatics,
});
