// "ParticleSystem" of the drawable (quad) system: registered right after the plain emitter's class
// under the same name, it is what "cc.ParticleSystem" names, with the plain emitter's prototype as
// its parent.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/particles/ParticleSystemQuad.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tessera/textures/Texture2D.h"

namespace {
namespace JSB_FILE {

using Self = tessera::ParticleSystemQuad;
using jsb::pick;
#define JSB_PREFIX "js_tessera_ParticleSystemQuad_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(initTexCoordsWithRect),
    JSB_METHOD(setTextureWithRect),
    JSB_METHOD(initIndices),
    JSB_METHOD(setDisplayFrame),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    // Every failure is the count's: none, or one particle file name.
    JSB_FN("create", jsb::Static, JSB_PREFIX "create", pick<Self*()>(&Self::create),
           pick<Self*(const char*)>(&Self::create)),
    JSB_FN("createWithTotalParticles", jsb::StaticChecked, JSB_PREFIX "createWithTotalParticles",
           &Self::createWithTotalParticles),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::ParticleSystemQuad, ParticleSystemQuad, {
    .name = "ParticleSystem",
    .parent = jsb::type<tessera::ParticleSystem>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
