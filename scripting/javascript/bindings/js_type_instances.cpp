// The proxy functions and type ids for the engine classes the bindings hand to scripts, compiled
// once here (js_type_instances.h declares them for the binding units). Bindings of further
// classes add their lines as those classes are bound.
#include "scripting/javascript/bindings/js_type_instances.h"

#include "scripting/javascript/bindings/js_type_class.h"
#include "tessera/actions/Action.h"
#include "tessera/actions/ActionInstant.h"
#include "tessera/actions/ActionInterval.h"
#include "tessera/actions/ActionManager.h"
#include "tessera/actions/CallFunc.h"
#include "tessera/actions/DelayTime.h"
#include "tessera/actions/FiniteTimeAction.h"
#include "tessera/actions/Follow.h"
#include "tessera/actions/Hide.h"
#include "tessera/actions/Place.h"
#include "tessera/actions/Repeat.h"
#include "tessera/actions/RepeatForever.h"
#include "tessera/actions/Sequence.h"
#include "tessera/actions/Show.h"
#include "tessera/actions/Spawn.h"
#include "tessera/actions/Speed.h"
#include "tessera/actions/TargetedAction.h"
#include "tessera/actions/ToggleVisibility.h"
#include "tessera/base/Label.h"
#include "tessera/base/Object.h"
#include "tessera/base/Set.h"
#include "tessera/base/String.h"
#include "tessera/config/Camera.h"
#include "tessera/director/Director.h"
#include "tessera/input/Touch.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/scene/Node.h"
#include "tessera/scene/NodeRGBA.h"
#include "tessera/scene/Scene.h"
#include "tessera/scene/TransitionEaseScene.h"
#include "tessera/scene/TransitionScene.h"
#include "tessera/scene/TransitionSceneOriented.h"
#include "tessera/scheduler/Scheduler.h"
#include "tessera/scheduler/Timer.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"

// Explicit instantiations, which emit code here whether or not this unit calls it. T must be a
// complete type, since the lookup applies typeid to the object; a forward declaration is not
// enough, hence the includes above. The closing semicolon comes from the line that uses the macro.
#define JSB_PROXY_FUNCTIONS(T)                                          \
    template js_proxy* js_get_or_create_proxy<T>(JSContext*, T*);       \
    template js_type_class* js_get_type_from_native<T>(T*)
// Emits s_id for T but does not run it: the hash is still computed on the first call. List a type
// once only, as a second explicit instantiation of the same template is an error.
#define JSB_TYPE_ID(T) template struct TypeTest<T>

// Both the proxy functions and the type id.
#define JSB_TYPE_FUNCTIONS(T) \
    JSB_PROXY_FUNCTIONS(T);   \
    JSB_TYPE_ID(T)

// Application shell and foundation.
JSB_TYPE_FUNCTIONS(tessera::Object);
JSB_TYPE_FUNCTIONS(tessera::Set);
JSB_TYPE_FUNCTIONS(tessera::Label);
JSB_TYPE_FUNCTIONS(tessera::Camera);
JSB_TYPE_FUNCTIONS(tessera::Director);
// An object of a derived class passed as FileUtils* is looked up by its dynamic type first, then
// by the id it gives through TypeInfo; if that id is unregistered the result is null, with no
// retry under FileUtils itself.
JSB_TYPE_FUNCTIONS(tessera::FileUtils);
JSB_TYPE_FUNCTIONS(tessera::Scheduler);
// No id line here, yet js_get_type_from_native still uses TypeTest<T>::s_id as its last resort, so
// that function is instantiated implicitly.
JSB_PROXY_FUNCTIONS(tessera::DirectorDelegate);
JSB_PROXY_FUNCTIONS(tessera::String);
JSB_TYPE_FUNCTIONS(tessera::Touch);
// Only the id, the key for registering or finding a record; no proxy functions are emitted for
// this type.
JSB_TYPE_ID(tessera::Timer);

// Scene graph.
JSB_TYPE_FUNCTIONS(tessera::Node);
JSB_TYPE_FUNCTIONS(tessera::NodeRGBA);
JSB_TYPE_FUNCTIONS(tessera::GLProgram);
JSB_TYPE_FUNCTIONS(tessera::ShaderCache);
JSB_TYPE_FUNCTIONS(tessera::Scene);
JSB_TYPE_FUNCTIONS(tessera::TransitionScene);
JSB_TYPE_FUNCTIONS(tessera::TransitionSceneOriented);
// Id only again. Instantiations are not inherited, so the TransitionScene line does not cover this
// type.
JSB_TYPE_ID(tessera::TransitionEaseScene);

// Actions.
JSB_TYPE_FUNCTIONS(tessera::Action);
JSB_TYPE_FUNCTIONS(tessera::FiniteTimeAction);
JSB_TYPE_FUNCTIONS(tessera::Speed);
JSB_TYPE_FUNCTIONS(tessera::ActionInterval);
JSB_TYPE_FUNCTIONS(tessera::Follow);
JSB_TYPE_FUNCTIONS(tessera::ActionManager);
JSB_TYPE_FUNCTIONS(tessera::Sequence);
JSB_TYPE_FUNCTIONS(tessera::Repeat);
JSB_TYPE_FUNCTIONS(tessera::RepeatForever);
JSB_TYPE_FUNCTIONS(tessera::Spawn);
JSB_TYPE_FUNCTIONS(tessera::DelayTime);
JSB_TYPE_FUNCTIONS(tessera::TargetedAction);
JSB_TYPE_FUNCTIONS(tessera::ActionInstant);
// Each type has its own key: where names are encoded as N7tessera4NodeE is, Show hashes
// N7tessera4ShowE and Hide hashes N7tessera4HideE.
JSB_TYPE_FUNCTIONS(tessera::Show);
JSB_TYPE_FUNCTIONS(tessera::Hide);
JSB_TYPE_FUNCTIONS(tessera::ToggleVisibility);
JSB_TYPE_FUNCTIONS(tessera::Place);
// A class derived from one listed here needs no line just to be recognised through a base pointer:
// the lookup hashes its run-time name, so a record registered under that id is enough.
JSB_TYPE_FUNCTIONS(tessera::CallFunc);
