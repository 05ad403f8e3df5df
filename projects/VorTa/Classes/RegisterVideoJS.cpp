/*
 * Binds full-screen movies to script and carries a movie's end back to script. A playMovie call
 * goes from the wrapper through BindingVideo to vorta::createVideo and playVideo, with the
 * BindingVideo as the movie's owner; when playback is torn down, reportMovieEnd gets that owner
 * and calls its script function. s_playingVideo mirrors vorta::currentVideo(), so it is compared
 * or refreshed after steps that may delete the movie object. The native object keeps its first
 * reference from the constructor until releaseObject hands it to the autorelease pool.
 * register_vorta_video has to run first, as it sets up both the class and the report.
 */
#include "projects/VorTa/Classes/RegisterVideoJS.h"

#include <js/Conversions.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>

#include <set>
#include <string>

#include "projects/VorTa/Classes/VideoFather.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/js_manual_conversions.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "scripting/javascript/bindings/js_type_class.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/jsb_native.h"
#include "scripting/javascript/bindings/jsb_precondition.h"
#include "tessera/base/Log.h"

namespace {

// The movie object of the last playMovie, not owned (the tear-down deletes it); null when none.
VideoFather* s_playingVideo = nullptr;
// Movie objects handed to the autorelease pool and not yet gone: a second release in the same
// frame would release them twice.
std::set<videospace::BindingVideo*> s_releasing;

const JSClassOps kClassOps = {};
const JSClass kBindingVideoClass = {"BindingVideo", JSCLASS_HAS_RESERVED_SLOTS(2), &kClassOps,
                                    nullptr,        nullptr,                       nullptr};

// The end of a movie: the owner's script function "callback" with 32 and 88.
void reportMovieEnd(tessera::Object* owner) {
    // An end told on a later pass may come while the last playMovie's movie plays on.
    if (s_playingVideo != vorta::currentVideo()) s_playingVideo = nullptr;
    tessera::log("BindingVideo  callJS");
    // The owner is null when it was destroyed before its movie's end was told: ~BindingVideo
    // clears it through forgetMovieOwner.
    if (!owner) return;
    js_proxy* proxy = js_proxy_for_native(owner);
    if (!proxy || !proxy->script_object) return;
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getContext();
    if (!cx) return;
    // Rooted, since the call into script may collect garbage and move or free what a bare pointer
    // names.
    JS::RootedValue target(cx, JS::ObjectValue(*proxy->script_object));
    JS::RootedValueArray<2> args(cx);
    args[0].setInt32(32);
    args[1].setInt32(88);
    core->callFunctionByName(target, "callback", args);
}

// `this` as a movie object, or null (the wrapper then reports "Invalid Native Object").
videospace::BindingVideo* self(const JS::CallArgs& args) {
    // A method taken off its object can be called with undefined or a number as `this`, and
    // toObject() accepts only objects.
    if (!args.thisv().isObject()) return nullptr;
    return js_proxy_native_as<videospace::BindingVideo>(js_proxy_for_jsobject(&args.thisv().toObject()));
}

bool wrongCount(JSContext* cx, const JS::CallArgs& args, int expected) {
    JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", static_cast<int>(args.length()), expected);
    return false;
}

bool js_vorta_constructor(JSContext* cx, const JS::CallArgs& args) {
    tessera::log("js_vorta_constructor");
    if (args.length() != 0) {
        JS_ReportErrorUTF8(cx, "Wrong number of arguments: %d, was expecting: %d", static_cast<int>(args.length()), 0);
        return false;
    }
    js_type_class* type = js_find_type_class(TypeTest<videospace::BindingVideo>::s_id());
    if (!type) return false;
    // Not autoreleased: it lives, with its one reference, until releaseObject.
    auto* native = new videospace::BindingVideo();
    JS::RootedObject prototype(cx, type->prototype);
    JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, type->script_class, prototype));
    // No proxy pair exists yet, so the native's one reference is dropped here or it would leak.
    if (!object) {
        native->release();
        return false;
    }
    // The pair roots the script object while the native lives.
    js_new_proxy_pair(native, object);
    args.rval().setObject(*object);
    return true;
}

// Script gets true even when the movie could not start, and then no end report follows for it. A
// movie already playing ends inside this call, so the earlier owner's "callback" runs before the
// new movie starts.
bool js_vorta_playMovie(JSContext* cx, const JS::CallArgs& args) {
    tessera::log("  js_vorta_playMovie");
    videospace::BindingVideo* native = self(args);
    JSB_PRECONDITION3(native, cx, false, "js_vorta_playMovie", "Invalid Native Object");
    if (args.length() != 1) return wrongCount(cx, args, 1);
    std::string name;
    bool ok = jsval_to_std_string(cx, args[0], &name);
    JSB_PRECONDITION3(ok, cx, false, "js_vorta_playMovie", "Error processing arguments");
    args.rval().setBoolean(native->playMovie(name.c_str()));
    return true;
}

// Ends the current movie whichever BindingVideo it is called on. The one argument must convert to
// a string, but its value is not used.
bool js_vorta_deleteObject(JSContext* cx, const JS::CallArgs& args) {
    tessera::log("  js_vorta_deleteObject");
    videospace::BindingVideo* native = self(args);
    JSB_PRECONDITION3(native, cx, false, "js_vorta_deleteObject", "Invalid Native Object");
    if (args.length() != 1) return wrongCount(cx, args, 1);
    std::string unused;
    bool ok = jsval_to_std_string(cx, args[0], &unused);
    JSB_PRECONDITION3(ok, cx, false, "js_vorta_deleteObject", "Error processing arguments");
    tessera::log(" deleteObject js_vorta_deleteObject");
    tessera::log("deleteObject");
    // The tear-down deletes the movie object and reports the end before it returns; reportMovieEnd
    // finds currentVideo() changed and drops the stale pointer.
    if (s_playingVideo) s_playingVideo->releaseVideo();
    args.rval().setUndefined();
    return true;
}

bool js_vorta_releaseObject(JSContext* cx, const JS::CallArgs& args) {
    tessera::log("  js_vorta_releaseObject");
    videospace::BindingVideo* native = self(args);
    JSB_PRECONDITION3(native, cx, false, "js_vorta_releaseObject", "Invalid Native Object");
    // `second` is true only for the first request; ~BindingVideo takes the entry out again.
    if (s_releasing.insert(native).second) native->autorelease();
    args.rval().setUndefined();
    return true;
}

// Has no effect beyond checking that it got no arguments.
bool js_vorta_destroy(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() != 0) {
        JS_ReportErrorUTF8(cx, "%s", "wrong number of arguments");
        return false;
    }
    args.rval().setUndefined();
    return true;
}

const JSPropertySpec kProperties[] = {JS_PS_END};

const JSFunctionSpec kMethods[] = {
    JS_FN("playMovie", jsb::native<js_vorta_playMovie>, 1, JSPROP_PERMANENT | JSPROP_ENUMERATE),
    JS_FN("deleteObject", jsb::native<js_vorta_deleteObject>, 1, JSPROP_PERMANENT | JSPROP_ENUMERATE),
    JS_FN("releaseObject", jsb::native<js_vorta_releaseObject>, 0, JSPROP_PERMANENT | JSPROP_ENUMERATE),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JS_FN("destroy", jsb::native<js_vorta_destroy>, 0, JSPROP_PERMANENT | JSPROP_ENUMERATE),
    JS_FS_END,
};

}  // namespace

namespace videospace {

BindingVideo::~BindingVideo() {
    // A later object may be allocated at this address, and a leftover entry would make its
    // releaseObject do nothing.
    s_releasing.erase(this);
    s_playingVideo = nullptr;
    // The movie may play on without its owner; its end then arrives with a null owner and no
    // script is called.
    vorta::forgetMovieOwner(this);
    tessera::log("~BindingVideo");
}

bool BindingVideo::playMovie(const char* fileName) {
    tessera::log("videospace::BindingVideo::playMovie() %s", fileName);
    // May run script: ending an earlier movie calls its owner's "callback", which can itself call
    // playMovie. So s_playingVideo is set only from what createVideo returns.
    VideoFather* video = vorta::createVideo();
    s_playingVideo = video;
    tessera::log("call ios");
    video->playVideo(this, fileName);
    // A movie that could not start has deleted its object: only a movie still current can be
    // ended early.
    s_playingVideo = vorta::currentVideo() == video ? video : nullptr;
    return true;
}

}  // namespace videospace

void register_vorta_video(JSContext* cx, JS::Handle<JSObject*> global) {
    JS::RootedObject ns(cx, jsb::namespace_object(cx, global, "videospace"));
    if (!ns) return;
    JS::RootedObject prototype(cx, JS_InitClass(cx, ns, nullptr, &kBindingVideoClass,
                                                jsb::native<js_vorta_constructor>, 0, kProperties, kMethods,
                                                nullptr, kStatics));
    if (!prototype) return;
    if (!js_find_type_class(TypeTest<videospace::BindingVideo>::s_id()))
        js_register_type_class<videospace::BindingVideo>(&kBindingVideoClass, prototype, nullptr);
    // Until this is set, a torn-down movie's end is told to nobody.
    vorta::setMovieEndReport(reportMovieEnd);
}
