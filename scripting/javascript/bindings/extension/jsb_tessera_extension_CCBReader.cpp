// "_Reader": the scene-document reader, prepared by scripts and read back after a load (the loads
// themselves are the scene-reader glue's "create", "load" and "loadScene").
#include "extensions/CCBReader/CCBAnimationManager.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCBSequence.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::extension::CCBReader;
using tessera::extension::CCBAnimationManager;
using tessera::extension::CCBSequence;
#define JSB_PREFIX "js_tessera_extension_CCBReader_"

// Sequences have no script class: no script value holds one, so these are refused before the
// reader is asked.
constexpr auto kReadSoundKeyframes = [](Self*, jsb::NoScriptClass<CCBSequence>) { return false; };
constexpr auto kReadCallbackKeyframes = [](Self*, jsb::NoScriptClass<CCBSequence>) { return false; };

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(addOwnerOutletName),
    JSB_METHOD(getOwnerCallbackNames),
    JSB_METHOD(setCCBRootPath),
    JSB_METHOD(addOwnerOutletNode),
    JSB_METHOD(getOwnerCallbackNodes),
    JSB_FN("readSoundKeyframesForSeq", jsb::Method, JSB_PREFIX "readSoundKeyframesForSeq", kReadSoundKeyframes),
    JSB_METHOD(getCCBRootPath),
    JSB_METHOD(getOwnerOutletNodes),
    JSB_METHOD(readUTF8),
    JSB_METHOD(getOwnerOutletNames),
    JSB_FN("setActionManager", jsb::Method, JSB_PREFIX "setAnimationManager", &Self::setAnimationManager),
    JSB_FN("readCallbackKeyframesForSeq", jsb::Method, JSB_PREFIX "readCallbackKeyframesForSeq",
           kReadCallbackKeyframes),
    JSB_METHOD(getAnimationManagersForNodes),
    JSB_METHOD(getNodesWithAnimationManagers),
    JSB_FN("getActionManager", jsb::Method, JSB_PREFIX "getAnimationManager", &Self::getAnimationManager),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("setResolutionScale", jsb::StaticChecked, JSB_PREFIX "setResolutionScale", &Self::setResolutionScale),
    JS_FS_END,
};

// new cc._Reader() is a reader without a library; new cc._Reader(reader) copies the settings of
// another reader (its library, name lists, owner nodes and root path). The two- to four-argument
// forms take a loader library and the owner interfaces, which no script object carries: each
// argument must be an object (else the count does not fit), and every object is refused.
bool construct(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    constexpr const char* kName = JSB_PREFIX "constructor";
    if (argc > 4) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments");
        return false;
    }
    for (unsigned i = 0; i < argc; ++i) {
        if (!args[i].isObject()) {
            JS_ReportErrorUTF8(cx, "wrong number of arguments");
            return false;
        }
    }
    Self* reader = nullptr;
    if (argc == 0) {
        reader = new Self();
    } else {
        Self* other = argc == 1 ? js_proxy_native_as<Self>(js_proxy_for_jsobject(&args[0].toObject())) : nullptr;
        JSB_PRECONDITION3(other != nullptr, cx, false, kName, jsb::kInvalidNative);
        reader = new Self(other);
    }
    reader->autorelease();
    return jsb::detail::construct(cx, args, reader, reader, TypeTest<Self>::s_id());
}

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::extension::CCBReader, CCBReader,
          {
              .name = "_Reader",
              .constructor = construct,
              .methods = kMethods,
              .statics = kStatics,
          });
