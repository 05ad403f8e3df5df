// "GridBase": the off-screen grid through which grid actions distort a node.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/effects/GridBase.h"
#include "tessera/scene/Node.h"
#include "tessera/textures/Texture2D.h"

namespace {
namespace JSB_FILE {

using Self = tessera::GridBase;
using tessera::Size;
using tessera::Texture2D;
using jsb::pick;
#define JSB_PREFIX "js_tessera_GridBase_"

// The two initWithSize overloads share one script name, and pick selects each by its full
// signature, since the bare address of an overloaded method is ambiguous. One takes the size
// alone, the other the size, a texture and a flag; there is no form with two arguments.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(setGridSize),
    JSB_METHOD(calculateVertexPoints),
    JSB_METHOD(afterDraw),
    JSB_METHOD(beforeDraw),
    JSB_METHOD(isTextureFlipped),
    JSB_METHOD(getGridSize),
    JSB_METHOD(getStep),
    JSB_METHOD(set2DProjection),
    JSB_METHOD(setStep),
    JSB_METHOD(setTextureFlipped),
    JSB_METHOD(blit),
    JSB_METHOD(setActive),
    JSB_METHOD(getReuseGrid),
    JSB_FN("initWithSize", jsb::Overloaded, JSB_PREFIX "initWithSize",
           pick<bool(const Size&)>(&Self::initWithSize),
           pick<bool(const Size&, Texture2D*, bool)>(&Self::initWithSize)),
    JSB_METHOD(setReuseGrid),
    JSB_METHOD(isActive),
    JSB_METHOD(reuse),
    JSB_CTOR(Self),
    JS_FS_END,
};

// The create forms take the same arguments as the initWithSize forms above, so a change to one
// list usually belongs in the other.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::Static, JSB_PREFIX "create", pick<Self*(const Size&)>(&Self::create),
           pick<Self*(const Size&, Texture2D*, bool)>(&Self::create)),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// No parent is named here, while Grid3D and TiledGrid3D name this class as theirs.
JSB_CLASS(tessera::GridBase, GridBase, {
    .name = "GridBase",
    .constructor = jsb::plain<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
