// "ParticleBatchNode": draws the particle systems among its children from one texture atlas. Its
// children must be particle systems (any other node is refused like an object of another class),
// and a batch node made by `new` takes none before its init has given it an atlas.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/particles/ParticleBatchNode.h"
#include "tessera/particles/ParticleSystem.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureAtlas.h"

namespace {
namespace JSB_FILE {

using Self = tessera::ParticleBatchNode;
using tessera::ParticleSystem;
using jsb::Checked;
#define JSB_PREFIX "js_tessera_ParticleBatchNode_"

bool initialised(Self* batch) { return batch->getTextureAtlas() != nullptr; }

constexpr auto kAddChild1 = [](Self* b, ParticleSystem* child) -> Checked<void> {
    if (!initialised(b)) return jsb::refuse(JSB_PREFIX "addChild");
    b->addChild(child);
    return {};
};
constexpr auto kAddChild2 = [](Self* b, ParticleSystem* child, int zOrder) -> Checked<void> {
    if (!initialised(b)) return jsb::refuse(JSB_PREFIX "addChild");
    b->addChild(child, zOrder);
    return {};
};
constexpr auto kAddChild3 = [](Self* b, ParticleSystem* child, int zOrder, int tag) -> Checked<void> {
    if (!initialised(b)) return jsb::refuse(JSB_PREFIX "addChild");
    b->addChild(child, zOrder, tag);
    return {};
};
constexpr auto kInsertChild = [](Self* b, ParticleSystem* system, int index) -> Checked<void> {
    if (!initialised(b)) return jsb::refuse(JSB_PREFIX "insertChild");
    b->insertChild(system, static_cast<unsigned int>(index));
    return {};
};
constexpr auto kRemoveChild = [](Self* b, ParticleSystem* child, bool cleanup) { b->removeChild(child, cleanup); };
constexpr auto kReorderChild = [](Self* b, ParticleSystem* child, int zOrder) { b->reorderChild(child, zOrder); };
// A texture atlas has no script class: no script object is one.
constexpr auto kSetTextureAtlas = [](Self*, jsb::NoScriptClass<tessera::TextureAtlas>) {};

const JSFunctionSpec kMethods[] = {
    JSB_FN("addChild", jsb::Overloaded, JSB_PREFIX "addChild", kAddChild1, kAddChild2, kAddChild3),
    JSB_METHOD(draw),
    JSB_METHOD(setTexture),
    JSB_METHOD(initWithFile),
    JSB_METHOD(disableParticle),
    JSB_METHOD(visit),
    JSB_METHOD(getTexture),
    JSB_FN("setTextureAtlas", jsb::Method, JSB_PREFIX "setTextureAtlas", kSetTextureAtlas),
    JSB_METHOD(removeAllChildrenWithCleanup),
    JSB_METHOD(getTextureAtlas),
    JSB_FN("removeChild", jsb::Method, JSB_PREFIX "removeChild", kRemoveChild),
    JSB_FN("insertChild", jsb::Method, JSB_PREFIX "insertChild", kInsertChild),
    JSB_METHOD(initWithTexture),
    JSB_METHOD(removeChildAtIndex),
    JSB_FN("reorderChild", jsb::Method, JSB_PREFIX "reorderChild", kReorderChild),
    JSB_CTOR(Self),
    JS_FS_END,
};

// One or two arguments; a failed conversion in either form is "Error processing arguments".
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create, Self::kDefaultCapacity),
    JSB_FN("createWithTexture", jsb::StaticChecked, JSB_PREFIX "createWithTexture", &Self::createWithTexture,
           Self::kDefaultCapacity),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::ParticleBatchNode, ParticleBatchNode, {
    .name = "ParticleBatchNode",
    .parent = jsb::type<tessera::Node>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
