// "TransitionScene", "TransitionEaseScene" and "TransitionSceneOriented": the base of every scene
// transition, the eased-transition interface, and the transitions that turn one way or the other.
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/actions/ActionInterval.h"
#include "tessera/scene/TransitionEaseScene.h"
#include "tessera/scene/TransitionScene.h"
#include "tessera/scene/TransitionSceneOriented.h"

namespace {
namespace JSB_FILE {

namespace scene {
using Self = tessera::TransitionScene;
#define JSB_PREFIX "js_tessera_TransitionScene_"
// A transition made by `new` has neither scene until its initWithDuration: every transition
// draws, enters, hides and finishes through both.
bool hasScenes(const tessera::Object* transition) {
    auto* self = static_cast<const Self*>(transition);
    return self->getInScene() != nullptr && self->getOutScene() != nullptr;
}
constexpr js_precondition kInitialised{&hasScenes};

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(draw),
    JSB_METHOD(finish),
    JSB_METHOD(initWithDuration),
    JSB_METHOD(cleanup),
    JSB_METHOD(hideOutShowIn),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};

#undef JSB_PREFIX
}  // namespace scene

namespace ease {
#define JSB_PREFIX "js_tessera_TransitionEaseScene_"
constexpr const char kEaseNative[] = JSB_PREFIX "easeActionWithAction";

// The interface is a second base of the eased transitions, never paired by itself: `this` is
// any transition, and one that does not implement the interface is refused like a missing native.
const JSFunctionSpec kMethods[] = {
    JSB_FN("easeActionWithAction", jsb::Method, kEaseNative,
           [](tessera::TransitionScene* self,
              tessera::ActionInterval* action) -> jsb::Checked<tessera::ActionInterval*> {
               auto* eased = dynamic_cast<tessera::TransitionEaseScene*>(self);
               if (eased == nullptr) {
                   return jsb::refuse<tessera::ActionInterval*>(kEaseNative, jsb::kInvalidNative);
               }
               return {eased->easeActionWithAction(action)};
           }),
    JS_FS_END,
};

#undef JSB_PREFIX
}  // namespace ease

namespace oriented {
using Self = tessera::TransitionSceneOriented;
#define JSB_PREFIX "js_tessera_TransitionSceneOriented_"

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(initWithDuration),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create),
    JS_FS_END,
};

#undef JSB_PREFIX
}  // namespace oriented

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::TransitionScene, TransitionScene, {
    .name = "TransitionScene",
    .parent = jsb::type<tessera::Scene>,
    .constructor = jsb::strict<tessera::TransitionScene>,
    .initialised = &scene::kInitialised,
    .methods = scene::kMethods,
    .statics = scene::kStatics,
});

JSB_CLASS(tessera::TransitionEaseScene, TransitionEaseScene, {
    .name = "TransitionEaseScene",
    .methods = ease::kMethods,
});

JSB_CLASS(tessera::TransitionSceneOriented, TransitionSceneOriented, {
    .name = "TransitionSceneOriented",
    .parent = jsb::type<tessera::TransitionScene>,
    .constructor = jsb::strict<tessera::TransitionSceneOriented>,
    .methods = oriented::kMethods,
    .statics = oriented::kStatics,
});
