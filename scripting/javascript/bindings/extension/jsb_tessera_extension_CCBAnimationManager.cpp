// "AnimationManager": the timelines of a loaded scene document and its document outlet and
// callback lists (the completion callback is the scene-reader glue's).
#include "extensions/CCBReader/CCBAnimationManager.h"
#include "extensions/CCBReader/CCBSequence.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/actions/CallFunc.h"
#include "tessera/base/Dictionary.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

using Self = tessera::extension::CCBAnimationManager;
using tessera::extension::CCBAnimationManagerDelegate;
using tessera::extension::CCBSequenceProperty;
// Joined to the name after it as adjacent string literals: JSB_PREFIX "setDelegate" becomes
// "js_tessera_extension_CCBAnimationManager_setDelegate". It is undefined again after the table,
// which leaves the macro name free for another class.
#define JSB_PREFIX "js_tessera_extension_CCBAnimationManager_"

// Channels have no script class: no script value holds one.
constexpr auto kActionForSoundChannel = [](Self*, jsb::NoScriptClass<CCBSequenceProperty>) {
    // The cast gives the lambda the return type tessera::Object*; a bare nullptr would make it
    // std::nullptr_t, which is no object type. The manager itself is never asked.
    return static_cast<tessera::Object*>(nullptr);
};
constexpr auto kActionForCallbackChannel = [](Self*, jsb::NoScriptClass<CCBSequenceProperty>) {
    return static_cast<tessera::Object*>(nullptr);
};

// A delegate is a bound native that implements the delegate interface; any other is refused like
// an object of another class.
constexpr auto kSetDelegate = [](Self* self, tessera::Object* object) {
    // The cast goes sideways from the object to an interface it may also implement, so it needs
    // the run-time type. A null object gives null too and is refused, so this function cannot be
    // used to clear the delegate.
    auto* delegate = dynamic_cast<CCBAnimationManagerDelegate*>(object);
    if (!delegate) return jsb::refuse(JSB_PREFIX "setDelegate", jsb::kInvalidNative);
    self->setDelegate(delegate);
    // Both returns must have the same type, because the lambda's return type is deduced from them.
    return jsb::Checked<void>{};
};
// The reverse cast: a delegate set by native code that is not a tessera::Object comes back as
// null, just as when there is no delegate.
constexpr auto kGetDelegate = [](Self* self) { return dynamic_cast<tessera::Object*>(self->getDelegate()); };

// JSB_FN rows name the script function, the error text and the target separately, so these can
// differ: scripts call setCallFuncForJSCallbackNamed, while the error text and the native method
// say setCallFunc. New rows belong before JS_FS_END, which ends the list.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(moveAnimationsFromNode),
    JSB_METHOD(setAutoPlaySequenceId),
    JSB_METHOD(getDocumentCallbackNames),
    JSB_FN("actionForSoundChannel", jsb::Method, JSB_PREFIX "actionForSoundChannel", kActionForSoundChannel),
    JSB_METHOD(setBaseValue),
    JSB_METHOD(getDocumentOutletNodes),
    JSB_METHOD(addNode),
    JSB_METHOD(getLastCompletedSequenceName),
    JSB_METHOD(setRootNode),
    JSB_METHOD(addDocumentOutletName),
    JSB_METHOD(getSequences),
    JSB_METHOD(getRootContainerSize),
    JSB_METHOD(setDocumentControllerName),
    JSB_METHOD(getContainerSize),
    JSB_FN("actionForCallbackChannel", jsb::Method, JSB_PREFIX "actionForCallbackChannel", kActionForCallbackChannel),
    JSB_METHOD(getDocumentOutletNames),
    JSB_METHOD(init),
    JSB_METHOD(getKeyframeCallbacks),
    JSB_METHOD(runAnimationsForSequenceNamedTweenDuration),
    JSB_METHOD(setRootContainerSize),
    JSB_METHOD(runAnimationsForSequenceIdTweenDuration),
    JSB_METHOD(getRunningSequenceName),
    JSB_METHOD(getAutoPlaySequenceId),
    JSB_METHOD(addDocumentCallbackName),
    JSB_METHOD(getRootNode),
    JSB_METHOD(addDocumentOutletNode),
    JSB_FN("setDelegate", jsb::Method, JSB_PREFIX "setDelegate", kSetDelegate),
    JSB_METHOD(addDocumentCallbackNode),
    JSB_FN("setCallFuncForJSCallbackNamed", jsb::Method, JSB_PREFIX "setCallFunc", &Self::setCallFunc),
    JSB_FN("getDelegate", jsb::Method, JSB_PREFIX "getDelegate", kGetDelegate),
    JSB_METHOD(runAnimationsForSequenceNamed),
    JSB_METHOD(getDocumentCallbackNodes),
    JSB_METHOD(setSequences),
    JSB_METHOD(debug),
    JSB_METHOD(getDocumentControllerName),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// Scripts know the class as AnimationManager, not by its C++ name. The scene-reader glue later
// adds setCompletedAnimationCallback to this class's prototype, and skips it if the prototype is
// null.
JSB_CLASS(tessera::extension::CCBAnimationManager, CCBAnimationManager,
          {
              .name = "AnimationManager",
              .constructor = jsb::strict<Self>,
              .methods = kMethods,
          });
