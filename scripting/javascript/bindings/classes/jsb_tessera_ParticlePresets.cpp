// The eleven built-in effects ("ParticleFire" ... "ParticleRain"), script children of
// "ParticleSystem" that differ only in their engine class. init and initWithTotalParticles run the
// object's own override, so one member's method applied to another member's object initialises
// that object as its own kind.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/particles/ParticleExamples.h"

namespace {
namespace JSB_FILE {

using tessera::ParticleSystemQuad;

// Taking the quad base class as the first parameter lets one function serve the `init` entry of
// every preset table, and it makes the accepted `this` a quad system rather than one exact preset.
// What the engine's init returns is handed back to the script.
constexpr auto kInit = [](ParticleSystemQuad* system) { return system->init(); };
// Shared in the same way as `kInit`. The count is converted to an unsigned int before the call,
// and nothing here limits it, so any bound on it has to come from the engine.
constexpr auto kInitWithTotalParticles = [](ParticleSystemQuad* system, unsigned int count) {
    return system->initWithTotalParticles(count);
};

}  // namespace JSB_FILE
}  // namespace

// Builds the tables and the registration of one preset from its bare class name, which is pasted,
// quoted and qualified: ParticleFire gives the namespace jsb_preset_ParticleFire, the native name
// js_tessera_ParticleFire_init and the class tessera::ParticleFire. The namespace per preset keeps
// the repeated names `kMethods` and `kStatics` from colliding in this one source file. The
// expansion lies outside JSB_FILE, hence the qualified `JSB_FILE::kInit`. The last line has no
// semicolon because each use supplies it.
#define JSB_PARTICLE_PRESET(Name)                                                                         \
    namespace jsb_preset_##Name {                                                                         \
    namespace {                                                                                           \
    const JSFunctionSpec kMethods[] = {                                                                   \
        JSB_FN("init", jsb::Method, "js_tessera_" #Name "_init", JSB_FILE::kInit),                        \
        JSB_FN("initWithTotalParticles", jsb::Method, "js_tessera_" #Name "_initWithTotalParticles",      \
               JSB_FILE::kInitWithTotalParticles),                                                        \
        JSB_CTOR(tessera::Name),                                                                          \
        JS_FS_END,                                                                                        \
    };                                                                                                    \
    const JSFunctionSpec kStatics[] = {                                                                   \
        JSB_FN("create", jsb::Static, "js_tessera_" #Name "_create", &tessera::Name::create),            \
        JSB_FN("createWithTotalParticles", jsb::StaticChecked, "js_tessera_" #Name "_createWithTotalParticles", \
               &tessera::Name::createWithTotalParticles),                                                 \
        JS_FS_END,                                                                                        \
    };                                                                                                    \
    }                                                                                                     \
    }                                                                                                     \
    JSB_CLASS(tessera::Name, Name, {                                                                      \
        .name = #Name,                                                                                    \
        .parent = jsb::type<tessera::ParticleSystemQuad>,                                                 \
        .constructor = jsb::strict<tessera::Name>,                                                      \
        .methods = jsb_preset_##Name::kMethods,                                                           \
        .statics = jsb_preset_##Name::kStatics,                                                           \
    })

// A further preset needs a line here and a class in tessera with both `create` and
// `createWithTotalParticles`, since the macro takes the address of each. The argument must be the
// unqualified name, as it also becomes part of an identifier.
JSB_PARTICLE_PRESET(ParticleFire);
JSB_PARTICLE_PRESET(ParticleFireworks);
JSB_PARTICLE_PRESET(ParticleSun);
JSB_PARTICLE_PRESET(ParticleGalaxy);
JSB_PARTICLE_PRESET(ParticleFlower);
JSB_PARTICLE_PRESET(ParticleMeteor);
JSB_PARTICLE_PRESET(ParticleSpiral);
JSB_PARTICLE_PRESET(ParticleExplosion);
JSB_PARTICLE_PRESET(ParticleSmoke);
JSB_PARTICLE_PRESET(ParticleSnow);
JSB_PARTICLE_PRESET(ParticleRain);

#undef JSB_PARTICLE_PRESET
