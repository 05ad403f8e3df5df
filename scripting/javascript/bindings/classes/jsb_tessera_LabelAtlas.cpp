// "LabelAtlas": a fixed-width character-map label on the atlas node.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/labels/LabelAtlas.h"
#include "tessera/textures/Texture2D.h"

namespace {
namespace JSB_FILE {

using Self = tessera::LabelAtlas;
using jsb::pick;
#define JSB_PREFIX "js_tessera_LabelAtlas_"

// The two initWithString forms with five arguments differ in the second one alone, a file name or
// a texture, so the argument count cannot tell them apart and their order in the list matters.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(setString),
    // A texture second is tried only when the file-name form fails to convert it.
    JSB_FN("initWithString", jsb::Overloaded, JSB_PREFIX "initWithString",
           pick<bool(const char*, const char*)>(&Self::initWithString),
           pick<bool(const char*, const char*, unsigned int, unsigned int, unsigned int)>(&Self::initWithString),
           pick<bool(const char*, tessera::Texture2D*, unsigned int, unsigned int, unsigned int)>(
               &Self::initWithString)),
    JSB_METHOD(updateAtlasValues),
    JSB_METHOD(getString),
    JSB_CTOR(Self),
    JS_FS_END,
};

// Scripts see this function as _create, with the underscore, while its native name ends in plain
// create. It takes two or five arguments, and the five-argument form wants a file name: unlike
// initWithString, it has no texture form.
const JSFunctionSpec kStatics[] = {
    JSB_FN("_create", jsb::Static, JSB_PREFIX "create", pick<Self*(const char*, const char*)>(&Self::create),
           pick<Self*(const char*, const char*, unsigned int, unsigned int, unsigned int)>(&Self::create)),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::LabelAtlas, LabelAtlas, {
    .name = "LabelAtlas",
    .parent = jsb::type<tessera::AtlasNode>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
