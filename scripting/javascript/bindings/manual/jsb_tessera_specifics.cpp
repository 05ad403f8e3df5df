/*
 * Installs native C++ functions where scripts can call them: on the global, on "cc", on engine
 * prototypes and on class objects. register_tessera_specifics drives it all through tables of
 * name, native and declared length. Prototypes are found by C++ type, while class objects are
 * found by running a small script that reads "cc" by name, so both must exist before it runs. No
 * step reports failure to its caller: a failed script or link has its exception cleared, and a
 * missing class object is logged while the remaining registrations continue.
 */
#include "scripting/javascript/bindings/manual/jsb_tessera_specifics.h"

#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>

#include <cstring>
#include <string>

#include "scripting/javascript/bindings/manual/jsb_manual.h"
#include "tessera/base/Log.h"
#include "tessera/actions/Action.h"
#include "tessera/base/Set.h"
#include "tessera/config/Camera.h"
#include "tessera/draw/DrawNode.h"
#include "tessera/layers/LayerColor.h"
#include "tessera/menus/Menu.h"
#include "tessera/menus/MenuItem.h"
#include "tessera/particles/ParticleBatchNode.h"
#include "tessera/particles/ParticleSystem.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/scene/Node.h"
#include "tessera/scheduler/Scheduler.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/sprites/Animation.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteBatchNode.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tessera/textures/AtlasNode.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/tilemap/TMXLayer.h"

namespace {

using jsb::manual::Def;
using jsb::manual::define;
using jsb::manual::kEnumPermanent;
using jsb::manual::kPermanent;
using jsb::manual::kReadOnlyPermanent;
namespace creation = jsb::manual::creation;
namespace files = jsb::manual::files;
namespace points = jsb::manual::points;
namespace prototypes = jsb::manual::prototypes;
namespace scheduling = jsb::manual::scheduling;
namespace touch = jsb::manual::touch;

// F is a template argument, so it must be a function known at compile time; jsb::native<F> turns a
// handler that takes (cx, args), as associateObjWithNative does, into the raw form the engine
// calls. The length is a declared argument count and not a check: associateObjWithNative is
// registered with 2 and still tests args.length() itself.
#define JSB_DEF(name, F, length) Def{name, jsb::native<F>, length}

// __associateObjWithNative(object, nativeBacked): the native behind the second object becomes the
// first one's (a script subclass's constructor hands over a native made for another object). Any
// unusable argument changes nothing.
bool associateObjWithNative(JSContext* cx, const JS::CallArgs& args) {
    // The result is undefined and the return value true on each path, so a script can't tell from
    // the call whether the association took place.
    args.rval().setUndefined();
    // Exactly two arguments are required; a third one makes the call a no-op just as a missing one
    // does.
    if (args.length() != 2 || !args[0].isObject() || !args[1].isObject()) {
        return true;
    }
    // Both records describe the second object's pairing: this one is found from the script object,
    // the next one from the native. The first argument plays no part until the new pair is made.
    js_proxy* scriptRecord = js_proxy_for_jsobject(&args[1].toObject());
    if (scriptRecord == nullptr || scriptRecord->native_object == nullptr) {
        return true;
    }
    // The lookup uses native_key, not native_object. The two are separate fields, and the same key
    // has to be handed to new_proxy_pair below so that later lookups by native find the new
    // object.
    js_proxy* nativeRecord = js_proxy_for_native(scriptRecord->native_key);
    if (nativeRecord == nullptr) {
        return true;
    }
    // The fields are copied out before the pair is removed, so nothing after the removal reads
    // either record. Keep this order when adding a field.
    void* key = scriptRecord->native_key;
    void* native = scriptRecord->native_object;
    tessera::Object* engine = scriptRecord->engine_object;
    uint32_t typeId = scriptRecord->type_id;
    js_remove_proxy_pair(nativeRecord, scriptRecord);
    JS::RootedObject object(cx, &args[0].toObject());
    // Key, native, engine object and type id carry over unchanged; the script object alone is new.
    // For a call with (a, b), where b stands for native N, N is now paired with a. The old pair
    // has to go first, or N would be recorded for two objects.
    jsb_detail::new_proxy_pair(key, native, engine, typeId, object);
    return true;
}

// A class object of "cc" by its name, or null when there is none.
JSObject* classObject(JSContext* cx, JS::HandleObject global, const char* name) {
    // For "BezierBy" the text becomes "(function () { return cc.BezierBy; })()". The name is
    // pasted in as script, so it must be a plain property name; the callers here pass literals.
    std::string snippet = std::string("(function () { return cc.") + name + "; })()";
    JS::RootedValue value(cx, evaluate_script_snippet(cx, global, snippet.c_str()));
    // Covers two cases at once: the snippet failed and gave undefined, or "cc" has no such
    // property. A class object is a function, which counts as an object here.
    if (!value.isObject()) {
        tessera::log("jsb: register_tessera_specifics: cc.%s is not registered", name);
        return nullptr;
    }
    // The local root ends with this return, so the caller gets a bare pointer and must root it
    // before anything can allocate, as defineOnClass does at once.
    return &value.toObject();
}

// For functions called on the class itself, such as cc.Menu.create(...). Every call runs a script
// to find the object, and attrs applies to the whole list, so names that need different attributes
// take separate calls. A null object goes on to define without a test here.
void defineOnClass(JSContext* cx, JS::HandleObject global, const char* name, std::initializer_list<Def> defs,
                   unsigned attrs) {
    JS::RootedObject object(cx, classObject(cx, global, name));
    define(cx, object, defs, attrs);
}

// For methods called on instances. The prototype is looked up by C++ type, so no script runs and a
// script-side change to cc's class properties doesn't affect the target.
template <class T>
void defineOnPrototype(JSContext* cx, std::initializer_list<Def> defs, unsigned attrs) {
    JS::RootedObject prototype(cx, jsb::prototype<T>());
    define(cx, prototype, defs, attrs);
}

// The Set prototype's own constructor; the class object cc.Set keeps refusing construction.
void linkSetConstructor(JSContext* cx) {
    // Rooted before the function is created, because JS_NewFunction allocates and may start a
    // collection.
    JS::RootedObject prototype(cx, jsb::prototype<tessera::Set>());
    // JSFUN_CONSTRUCTOR is what lets scripts use the function with "new"; a function made without
    // it would throw there.
    JSFunction* function = JS_NewFunction(cx, jsb::native<prototypes::setConstructor>, 0, JSFUN_CONSTRUCTOR, "constructor");
    if (!prototype || function == nullptr) {
        JS_ClearPendingException(cx);
        return;
    }
    // The new function is a bare pointer until this root, so nothing that can allocate may be put
    // between its creation and here.
    JS::RootedObject constructor(cx, JS_GetFunctionObject(function));
    // Linking sets both directions: the function's "prototype" property and the prototype's
    // "constructor" property. cc.Set is not touched, so scripts reach this constructor through the
    // prototype.
    if (!JS_LinkConstructorAndPrototype(cx, constructor, prototype)) {
        JS_ClearPendingException(cx);
    }
}

// garbageCollect on the global is the host's own collection function (__jsc__.garbageCollect).
void defineGlobalGarbageCollect(JSContext* cx, JS::HandleObject global) {
    JS::RootedValue jsc(cx), collect(cx);
    // JS_GetProperty returns false only when the read threw; an absent property succeeds with
    // undefined, which the isObject test catches. Clearing when nothing is pending does no harm,
    // so both cases share one exit.
    if (!JS_GetProperty(cx, global, "__jsc__", &jsc) || !jsc.isObject()) {
        JS_ClearPendingException(cx);
        return;
    }
    JS::RootedObject host(cx, &jsc.toObject());
    // The conditions run left to right, so the property is defined only after an object was read.
    // The global gets the same function value, not a wrapper: replacing the host's property later
    // leaves the global's one as it was.
    if (!JS_GetProperty(cx, host, "garbageCollect", &collect) || !collect.isObject() ||
        !JS_DefineProperty(cx, global, "garbageCollect", collect, kReadOnlyPermanent)) {
        JS_ClearPendingException(cx);
    }
}

}  // namespace

JS::Value evaluate_script_snippet(JSContext* cx, JS::HandleObject object, const char* text) {
    JS::CompileOptions options(cx);
    // Gives errors and stack traces from the snippet a recognisable origin in place of an empty
    // file name.
    options.setFileAndLine("(string)", 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    JS::RootedValue result(cx);
    // Borrowed means the source neither copies nor frees the text, so the caller's buffer must
    // stay alive until Evaluate returns. The length comes from strlen, so the text must end in a
    // null character, and it is read as UTF-8.
    bool ok = source.init(cx, text, std::strlen(text), JS::SourceOwnership::Borrowed);
    if (ok) {
        // Evaluation takes place in the realm of the given object, whatever realm the caller was
        // in, and the previous realm is restored when this block ends.
        JSAutoRealm realm(cx, object);
        ok = JS::Evaluate(cx, options, source, &result);
    }
    if (!ok) {
        // Left pending, the exception would surface later in an unrelated engine call. A caller
        // can't tell a failure from a script whose value is undefined.
        JS_ClearPendingException(cx);
        return JS::UndefinedValue();
    }
    // The value leaves its root here, so a caller that keeps it across further engine calls must
    // root it again, as classObject does.
    return result;
}

void register_tessera_specifics(JSContext* cx, JS::HandleObject global) {
    // Kept rooted for the whole function, since the class lookups below run scripts that may
    // trigger a collection and "cc" is used again near the end. Without it nothing is registered,
    // not even the functions meant for the global.
    JS::RootedObject cc(cx, jsb::namespace_object(cx, global, "cc"));
    if (!cc) {
        JS_ClearPendingException(cx);
        return;
    }
    // __getPlatform is already among the host's own globals.
    define(cx, global, {JSB_DEF("__associateObjWithNative", associateObjWithNative, 2)}, kReadOnlyPermanent);
    defineOnPrototype<tessera::Node>(cx, {JSB_DEF("setRunning", prototypes::setRunning, 0)}, kEnumPermanent);
    // The same retain and release natives serve Node, GLProgram, Action, Animation and
    // SpriteFrame, so a change to either must hold for all five types.
    defineOnPrototype<tessera::Node>(
        cx, {JSB_DEF("retain", prototypes::retain, 0), JSB_DEF("release", prototypes::release, 0)},
        kReadOnlyPermanent);
    defineOnPrototype<tessera::GLProgram>(
        cx, {JSB_DEF("retain", prototypes::retain, 0), JSB_DEF("release", prototypes::release, 0)},
        kReadOnlyPermanent);
    // Five names share one native, so giving one of them behaviour means binding it to a function
    // of its own. In JavaScript, assigning to a name that is read-only on the prototype is
    // refused, so the attribute set decides whether a script can replace a method by plain
    // assignment.
    defineOnPrototype<tessera::Node>(cx,
                                     {JSB_DEF("onExit", prototypes::doNothing, 1),
                                      JSB_DEF("onEnter", prototypes::doNothing, 1),
                                      JSB_DEF("onEnterTransitionDidFinish", prototypes::doNothing, 0),
                                      JSB_DEF("onExitTransitionDidStart", prototypes::doNothing, 0),
                                      JSB_DEF("init", prototypes::doNothing, 0)},
                                     kEnumPermanent);
    defineOnPrototype<tessera::Node>(cx,
                                     {JSB_DEF("schedule", scheduling::schedule, 1),
                                      JSB_DEF("scheduleOnce", scheduling::scheduleOnce, 1),
                                      JSB_DEF("scheduleUpdateWithPriority", scheduling::scheduleUpdateWithPriority, 1),
                                      JSB_DEF("unscheduleUpdate", scheduling::unscheduleUpdate, 0),
                                      JSB_DEF("scheduleUpdate", scheduling::scheduleUpdate, 0),
                                      JSB_DEF("unschedule", scheduling::unschedule, 1),
                                      JSB_DEF("unscheduleAllCallbacks", scheduling::unscheduleAllCallbacks, 0)},
                                     kReadOnlyPermanent);
    // The function is put in the table without JSB_DEF, so it must already have the raw engine
    // signature that jsb::native<F> would otherwise supply. Sprite's setPosition below is done the
    // same way.
    defineOnPrototype<tessera::Node>(cx, {Def{"setPosition", prototypes::nodeSetPosition, 1}},
                                     kReadOnlyPermanent);
    defineOnPrototype<tessera::GLProgram>(cx,
                                          {JSB_DEF("setUniformLocationF32", prototypes::setUniformLocationF32, 1),
                                           JSB_DEF("getProgram", prototypes::getProgram, 1)},
                                          kReadOnlyPermanent);
    // unscheduleAllCallbacks exists on both Node and Scheduler but is bound to different natives;
    // the scheduler's is schedulerUnscheduleAll.
    defineOnPrototype<tessera::Scheduler>(
        cx,
        {JSB_DEF("resumeTarget", scheduling::resumeTarget, 1), JSB_DEF("pauseTarget", scheduling::pauseTarget, 1),
         JSB_DEF("scheduleUpdateForTarget", scheduling::scheduleUpdateForTarget, 1),
         JSB_DEF("unscheduleUpdateForTarget", scheduling::unscheduleUpdateForTarget, 1),
         JSB_DEF("scheduleCallbackForTarget", scheduling::scheduleCallbackForTarget, 1),
         JSB_DEF("unscheduleCallbackForTarget", scheduling::unscheduleCallbackForTarget, 1),
         JSB_DEF("unscheduleAllCallbacksForTarget", scheduling::unscheduleAllCallbacksForTarget, 1),
         JSB_DEF("unscheduleAllCallbacks", scheduling::schedulerUnscheduleAll, 1),
         JSB_DEF("unscheduleAllCallbacksWithMinPriority", scheduling::unscheduleAllCallbacksWithMinPriority, 1),
         JSB_DEF("isTargetPaused", scheduling::isTargetPaused, 1)},
        kReadOnlyPermanent);
    defineOnPrototype<tessera::Sprite>(cx, {Def{"setPosition", prototypes::spriteSetPosition, 1}},
                                       kReadOnlyPermanent);
    defineOnPrototype<tessera::TMXLayer>(cx, {JSB_DEF("getTileFlagsAt", prototypes::getTileFlagsAt, 1)},
                                         kReadOnlyPermanent);
    defineOnPrototype<tessera::DrawNode>(cx,
                                         {JSB_DEF("drawPoly", prototypes::drawPoly, 4),
                                          JSB_DEF("setBlendFunc", prototypes::drawNodeSetBlendFunc, 2)},
                                         kReadOnlyPermanent);
    defineOnPrototype<tessera::Texture2D>(cx, {JSB_DEF("setTexParameters", prototypes::setTexParameters, 4)},
                                          kEnumPermanent);
    defineOnPrototype<tessera::Menu>(cx,
                                     {JSB_DEF("alignItemsInRows", prototypes::alignItemsInRows, 1),
                                      JSB_DEF("alignItemsInColumns", prototypes::alignItemsInColumns, 1)},
                                     kEnumPermanent);
    // FileUtils takes two calls because these four names get kPermanent and the three file readers
    // below get kReadOnlyPermanent.
    defineOnPrototype<tessera::FileUtils>(cx,
                                          {JSB_DEF("setSearchResolutionsOrder", files::setSearchResolutionsOrder, 1),
                                           JSB_DEF("setSearchPaths", files::setSearchPaths, 1),
                                           JSB_DEF("getSearchPaths", files::getSearchPaths, 0),
                                           JSB_DEF("getSearchResolutionsOrder", files::getSearchResolutionsOrder, 0)},
                                          kPermanent);
    defineOnPrototype<tessera::FileUtils>(
        cx,
        {JSB_DEF("getStringFromFile", files::getStringFromFile, 1),
         JSB_DEF("createDictionaryWithContentsOfFile", files::createDictionaryWithContentsOfFile, 1),
         JSB_DEF("getByteArrayFromFile", files::getByteArrayFromFile, 1)},
        kReadOnlyPermanent);
    // From here some targets are class objects, so the first cost of a missing class shows up: the
    // lookup logs its name, and the next registration goes ahead.
    defineOnClass(cx, global, "BezierBy", {JSB_DEF("create", creation::bezierByCreate, 2)}, kReadOnlyPermanent);
    defineOnClass(cx, global, "BezierTo", {JSB_DEF("create", creation::bezierToCreate, 2)}, kReadOnlyPermanent);
    defineOnClass(cx, global, "CardinalSplineBy", {JSB_DEF("create", creation::cardinalSplineByCreate, 2)},
                  kReadOnlyPermanent);
    defineOnClass(cx, global, "CardinalSplineTo", {JSB_DEF("create", creation::cardinalSplineToCreate, 2)},
                  kReadOnlyPermanent);
    defineOnClass(cx, global, "CatmullRomBy", {JSB_DEF("create", creation::catmullRomByCreate, 2)},
                  kReadOnlyPermanent);
    defineOnClass(cx, global, "CatmullRomTo", {JSB_DEF("create", creation::catmullRomToCreate, 2)},
                  kReadOnlyPermanent);
    // setBlendFunc has a separate native for each class that gets it, DrawNode above included, so
    // a change to one does not reach the others.
    defineOnPrototype<tessera::Sprite>(cx, {JSB_DEF("setBlendFunc", prototypes::spriteSetBlendFunc, 2)},
                                       kReadOnlyPermanent);
    defineOnPrototype<tessera::SpriteBatchNode>(
        cx, {JSB_DEF("setBlendFunc", prototypes::spriteBatchNodeSetBlendFunc, 2)}, kReadOnlyPermanent);
    defineOnPrototype<tessera::AtlasNode>(cx, {JSB_DEF("setBlendFunc", prototypes::atlasNodeSetBlendFunc, 2)},
                                          kReadOnlyPermanent);
    defineOnPrototype<tessera::ParticleBatchNode>(
        cx, {JSB_DEF("setBlendFunc", prototypes::particleBatchNodeSetBlendFunc, 2)}, kReadOnlyPermanent);
    defineOnPrototype<tessera::LayerColor>(cx, {JSB_DEF("setBlendFunc", prototypes::layerColorSetBlendFunc, 2)},
                                           kReadOnlyPermanent);
    defineOnPrototype<tessera::ParticleSystem>(
        cx, {JSB_DEF("setBlendFunc", prototypes::particleSystemSetBlendFunc, 2)}, kReadOnlyPermanent);
    defineOnPrototype<tessera::Camera>(cx,
                                       {JSB_DEF("getCenter", prototypes::getCenter, 0),
                                        JSB_DEF("getUp", prototypes::getUp, 0),
                                        JSB_DEF("getEye", prototypes::getEye, 0)},
                                       kReadOnlyPermanent);
    defineOnPrototype<tessera::Action>(cx,
                                       {JSB_DEF("clone", prototypes::actionClone, 0),
                                        JSB_DEF("retain", prototypes::retain, 0),
                                        JSB_DEF("release", prototypes::release, 0)},
                                       kReadOnlyPermanent);
    defineOnPrototype<tessera::Animation>(cx,
                                          {JSB_DEF("clone", prototypes::animationClone, 1),
                                           JSB_DEF("retain", prototypes::retain, 0),
                                           JSB_DEF("release", prototypes::release, 0)},
                                          kReadOnlyPermanent);
    defineOnPrototype<tessera::SpriteFrame>(
        cx, {JSB_DEF("retain", prototypes::retain, 0), JSB_DEF("release", prototypes::release, 0)},
        kReadOnlyPermanent);
    defineOnPrototype<tessera::MenuItem>(cx, {JSB_DEF("setCallback", creation::setCallback, 2)}, kReadOnlyPermanent);
    defineOnPrototype<tessera::TMXLayer>(cx, {JSB_DEF("getTiles", prototypes::getTiles, 0)}, kReadOnlyPermanent);
    defineOnClass(cx, global, "Menu", {JSB_DEF("create", creation::menuCreate, 0)}, kReadOnlyPermanent);
    defineOnClass(cx, global, "MenuItem", {JSB_DEF("create", creation::menuItemCreate, 1)}, kReadOnlyPermanent);
    defineOnClass(cx, global, "MenuItemSprite", {JSB_DEF("create", creation::menuItemSpriteCreate, 1)},
                  kReadOnlyPermanent);
    defineOnClass(cx, global, "MenuItemImage", {JSB_DEF("create", creation::menuItemImageCreate, 1)},
                  kReadOnlyPermanent);
    defineOnClass(cx, global, "MenuItemLabel", {JSB_DEF("create", creation::menuItemLabelCreate, 1)},
                  kReadOnlyPermanent);
    defineOnClass(cx, global, "MenuItemAtlasFont", {JSB_DEF("create", creation::menuItemAtlasFontCreate, 1)},
                  kReadOnlyPermanent);
    defineOnClass(cx, global, "MenuItemFont", {JSB_DEF("create", creation::menuItemFontCreate, 1)},
                  kReadOnlyPermanent);
    // Registered as "_create", unlike the other class objects here, so cc.MenuItemToggle.create is
    // not bound by this call.
    defineOnClass(cx, global, "MenuItemToggle", {JSB_DEF("_create", creation::menuItemToggleCreate, 1)},
                  kReadOnlyPermanent);
    defineOnClass(cx, global, "Sequence", {JSB_DEF("create", creation::sequenceCreate, 0)}, kReadOnlyPermanent);
    defineOnClass(cx, global, "Spawn", {JSB_DEF("create", creation::spawnCreate, 0)}, kReadOnlyPermanent);
    defineOnClass(cx, global, "Animation", {JSB_DEF("create", creation::animationCreate, 0)}, kReadOnlyPermanent);
    defineOnClass(cx, global, "LayerMultiplex", {JSB_DEF("create", creation::layerMultiplexCreate, 0)},
                  kReadOnlyPermanent);
    // These go on "cc" itself through the root taken at the top, so no class lookup is needed.
    define(cx, cc,
           {JSB_DEF("registerTargettedDelegate", touch::registerTargettedDelegate, 1),
            JSB_DEF("registerStandardDelegate", touch::registerStandardDelegate, 1),
            JSB_DEF("unregisterTouchDelegate", touch::unregisterTouchDelegate, 1)},
           kReadOnlyPermanent);
    defineOnClass(cx, global, "CallFunc", {JSB_DEF("create", creation::callFuncCreate, 1)}, kReadOnlyPermanent);
    defineOnClass(cx, global, "GLProgram",
                  {JSB_DEF("create", prototypes::glProgramCreate, 1),
                   JSB_DEF("createWithString", prototypes::glProgramCreateWithString, 1)},
                  kReadOnlyPermanent);
    // Reads __jsc__ from the global, so the host must have put it there before this registration
    // runs; otherwise the global gets no garbageCollect from here.
    defineGlobalGarbageCollect(cx, global);
    define(cx, cc,
           {JSB_DEF("glEnableVertexAttribs", points::glEnableVertexAttribs, 1), JSB_DEF("pAdd", points::pAdd, 1),
            JSB_DEF("pDistanceSQ", points::pDistanceSQ, 1), JSB_DEF("pDistance", points::pDistance, 1),
            JSB_DEF("pSub", points::pSub, 0), JSB_DEF("pNeg", points::pNeg, 0), JSB_DEF("pMult", points::pMult, 0),
            JSB_DEF("pMidpoint", points::pMidpoint, 0), JSB_DEF("pDot", points::pDot, 0),
            JSB_DEF("pCross", points::pCross, 0), JSB_DEF("pPerp", points::pPerp, 0),
            JSB_DEF("pRPerp", points::pRPerp, 0), JSB_DEF("pProject", points::pProject, 0),
            JSB_DEF("pRotate", points::pRotate, 0), JSB_DEF("pNormalize", points::pNormalize, 0),
            JSB_DEF("pClamp", points::pClamp, 2), JSB_DEF("pLengthSQ", points::pLengthSQ, 1),
            JSB_DEF("pLength", points::pLength, 1)},
           kReadOnlyPermanent);
    linkSetConstructor(cx);
}
