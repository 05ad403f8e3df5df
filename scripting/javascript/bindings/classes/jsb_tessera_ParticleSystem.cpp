// "ParticleSystem" of the plain emitter. The quad system registers right after it under the same
// name and takes the property of "cc" over; this class's prototype stays its parent, so every
// drawable system and preset answers these methods. A particle record has no script form, so the
// two methods that take one are refused.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/base/Dictionary.h"
#include "tessera/particles/ParticleBatchNode.h"
#include "tessera/particles/ParticleSystem.h"
#include "tessera/textures/Texture2D.h"

namespace {
namespace JSB_FILE {

using Self = tessera::ParticleSystem;
using tessera::Dictionary;
using jsb::Checked;
using jsb::pick;
#define JSB_PREFIX "js_tessera_ParticleSystem_"

constexpr auto kInitParticle = [](Self*, const jsb::ScriptValue&) -> Checked<void> {
    return jsb::refuse(JSB_PREFIX "initParticle");
};
constexpr auto kUpdateQuadWithParticle = [](Self*, const jsb::ScriptValue&, const tessera::Point&) -> Checked<void> {
    return jsb::refuse(JSB_PREFIX "updateQuadWithParticle");
};
// A batch node is the system's only while the system is its child: the batch node tells its
// children when it goes, and no other system may write into its atlas.
constexpr auto kSetBatchNode = [](Self* system, tessera::ParticleBatchNode* batch) -> Checked<void> {
    if (system->getParent() != batch) return jsb::refuse(JSB_PREFIX "setBatchNode");
    system->setBatchNode(batch);
    return {};
};
// The node operations, bound here so `this` must be a particle system.
constexpr auto kSetRotation = [](Self* s, float degrees) { s->setRotation(degrees); };
constexpr auto kSetScale = [](Self* s, float scale) { s->setScale(scale); };
constexpr auto kSetScaleX = [](Self* s, float scale) { s->setScaleX(scale); };
constexpr auto kSetScaleY = [](Self* s, float scale) { s->setScaleY(scale); };

#define JSB_PAIR(name) JSB_METHOD(get##name), JSB_METHOD(set##name)

const JSFunctionSpec kMethods[] = {
    // emission
    JSB_PAIR(Duration),
    JSB_PAIR(EmissionRate),
    JSB_PAIR(Life),
    JSB_PAIR(LifeVar),
    JSB_PAIR(Angle),
    JSB_PAIR(AngleVar),
    // size and spin
    JSB_PAIR(StartSize),
    JSB_PAIR(StartSizeVar),
    JSB_PAIR(EndSize),
    JSB_PAIR(EndSizeVar),
    JSB_PAIR(StartSpin),
    JSB_PAIR(StartSpinVar),
    JSB_PAIR(EndSpin),
    JSB_PAIR(EndSpinVar),
    // emitter position
    JSB_PAIR(SourcePosition),
    JSB_PAIR(PosVar),
    // colours
    JSB_PAIR(StartColor),
    JSB_PAIR(StartColorVar),
    JSB_PAIR(EndColor),
    JSB_PAIR(EndColorVar),
    // gravity mode
    JSB_PAIR(Gravity),
    JSB_PAIR(Speed),
    JSB_PAIR(SpeedVar),
    JSB_PAIR(TangentialAccel),
    JSB_PAIR(TangentialAccelVar),
    JSB_PAIR(RadialAccel),
    JSB_PAIR(RadialAccelVar),
    JSB_PAIR(RotationIsDir),
    // radius mode
    JSB_PAIR(StartRadius),
    JSB_PAIR(StartRadiusVar),
    JSB_PAIR(EndRadius),
    JSB_PAIR(EndRadiusVar),
    JSB_PAIR(RotatePerSecond),
    JSB_PAIR(RotatePerSecondVar),
    // modes, placement, capacity
    JSB_PAIR(EmitterMode),
    JSB_PAIR(PositionType),
    JSB_PAIR(TotalParticles),
    // flags
    JSB_METHOD(isAutoRemoveOnFinish),
    JSB_METHOD(setAutoRemoveOnFinish),
    JSB_METHOD(isBlendAdditive),
    JSB_METHOD(setBlendAdditive),
    JSB_METHOD(isOpacityModifyRGB),
    JSB_METHOD(setOpacityModifyRGB),
    // texture and batching
    JSB_PAIR(Texture),
    JSB_METHOD(getBatchNode),
    JSB_FN("setBatchNode", jsb::Method, JSB_PREFIX "setBatchNode", kSetBatchNode),
    JSB_PAIR(AtlasIndex),
    // the node operations the emitter stands in front of
    JSB_FN("setRotation", jsb::Method, JSB_PREFIX "setRotation", kSetRotation),
    JSB_FN("setScale", jsb::Method, JSB_PREFIX "setScale", kSetScale),
    JSB_FN("setScaleX", jsb::Method, JSB_PREFIX "setScaleX", kSetScaleX),
    JSB_FN("setScaleY", jsb::Method, JSB_PREFIX "setScaleY", kSetScaleY),
    // the rest
    JSB_METHOD(init),
    JSB_METHOD(initWithTotalParticles),
    JSB_METHOD(initWithFile),
    JSB_FN("initWithDictionary", jsb::Overloaded, JSB_PREFIX "initWithDictionary",
           pick<bool(Dictionary*)>(&Self::initWithDictionary),
           pick<bool(Dictionary*, const char*)>(&Self::initWithDictionary)),
    JSB_METHOD(resetSystem),
    JSB_METHOD(stopSystem),
    JSB_METHOD(isActive),
    JSB_METHOD(isFull),
    JSB_METHOD(addParticle),
    JSB_METHOD(getParticleCount),
    JSB_METHOD(update),
    JSB_METHOD(updateWithNoTime),
    JSB_METHOD(postStep),
    JSB_FN("initParticle", jsb::Method, JSB_PREFIX "initParticle", kInitParticle),
    JSB_FN("updateQuadWithParticle", jsb::Method, JSB_PREFIX "updateQuadWithParticle", kUpdateQuadWithParticle),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PAIR

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JSB_FN("createWithTotalParticles", jsb::StaticChecked, JSB_PREFIX "createWithTotalParticles",
           &Self::createWithTotalParticles),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::ParticleSystem, ParticleSystem, {
    .name = "ParticleSystem",
    .parent = jsb::type<tessera::Node>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
