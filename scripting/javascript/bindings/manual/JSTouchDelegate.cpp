/*
 * Forwards touches from the engine's dispatcher to script objects and provides the script
 * functions that register and unregister them. Registering wraps the object in a delegate, hands
 * that to the dispatcher and records it; unregistering finds it again by object identity. Two
 * shared lists serve different ends: the records answer lookups, while the live set names every
 * existing delegate so that teardown can reach them all. A delegate holds a persistent root on its
 * object, which has to be dropped before the VM goes.
 */
#include "scripting/javascript/bindings/manual/JSTouchDelegate.h"

#include <algorithm>
#include <set>
#include <vector>

#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/manual/jsb_manual.h"
#include "tessera/base/Create.h"
#include "tessera/base/Retained.h"
#include "tessera/director/Director.h"
#include "tessera/input/TouchDispatcher.h"

namespace {

// The records of the script functions: one delegate per object, the first registered. Both
// lists are never destroyed: the VM's last teardown, at process exit, still reads them.
std::vector<JSTouchDelegate*>& records() {
    static auto* list = new std::vector<JSTouchDelegate*>;
    return *list;
}

std::set<JSTouchDelegate*>& live() {
    static auto* delegates = new std::set<JSTouchDelegate*>;
    return *delegates;
}

tessera::TouchDispatcher* dispatcher() {
    return tessera::Director::getInstance()->getTouchDispatcher();
}

}  // namespace

// When the VM goes, its delegates leave the dispatcher and let their objects go.
struct JSTouchDelegateTeardown {
    // Adds one listener per VM generation: repeated calls under the same generation return early,
    // and a new generation after a restart registers again.
    static void ensure() {
        static unsigned int registeredFor = 0;
        ScriptingCore* host = ScriptingCore::getInstance();
        if (registeredFor == host->vmGeneration()) {
            return;
        }
        registeredFor = host->vmGeneration();
        host->addTeardownListener([] { run(); }).keep();
    }

    static void run() {
        // A separate list is needed because removing a delegate may destroy it, and its destructor
        // erases it from live() during the loop. Holding each one retained keeps it valid until
        // the loop is done.
        std::vector<tessera::Retained<JSTouchDelegate>> delegates(live().begin(), live().end());
        records().clear();
        for (auto& delegate : delegates) {
            // The root goes first and unconditionally, so a delegate that something else still
            // retains no longer refers to the dying VM.
            delegate->dropRoot();
            if (tessera::TouchDispatcher* touches = dispatcher()) {
                touches->removeDelegate(delegate.get());
            }
        }
    }
};

// Without a context or an object the delegate stays empty and its forwards do nothing. The
// teardown listener is arranged before the root is created, so no root exists that teardown would
// miss.
JSTouchDelegate::JSTouchDelegate(JS::HandleObject object) {
    live().insert(this);
    if (JSContext* cx = ScriptingCore::getInstance()->getContext(); cx != nullptr && object) {
        JSTouchDelegateTeardown::ensure();
        _object.emplace(cx, object);
    }
}

// Takes the pointer out of both lists so that neither is left dangling; a delegate that was never
// recorded is fine here.
JSTouchDelegate::~JSTouchDelegate() {
    forget(this);
    live().erase(this);
    dropRoot();
}

// May run twice, at teardown and again in the destructor; resetting an empty root does nothing.
void JSTouchDelegate::dropRoot() {
    _object.reset();
}

// The returned pointer is not rooted, so a caller must root it before doing anything that may
// start a collection, as forward does.
JSObject* JSTouchDelegate::getScriptObject() const {
    return _object ? _object->get() : nullptr;
}

JSTouchDelegate* JSTouchDelegate::registeredFor(JSObject* object) {
    for (JSTouchDelegate* delegate : records()) {
        // Compares through the persistent root, which the collector updates, so the match still
        // holds after the object has moved.
        if (delegate->getScriptObject() == object) {
            return delegate;
        }
    }
    return nullptr;
}

// If an object is registered twice, only its first delegate is recorded, and lookups keep
// returning that one.
void JSTouchDelegate::record(JSTouchDelegate* delegate) {
    if (registeredFor(delegate->getScriptObject()) == nullptr) {
        records().push_back(delegate);
    }
}

void JSTouchDelegate::forget(JSTouchDelegate* delegate) {
    auto& list = records();
    list.erase(std::remove(list.begin(), list.end(), delegate), list.end());
}

// Counts all existing delegates, including those without a record, so it can exceed recordCount.
size_t JSTouchDelegate::liveCount() {
    return live().size();
}

size_t JSTouchDelegate::recordCount() {
    return records().size();
}

// ---- forwarding -----------------------------------------------------------------------------

namespace {

// The delegate's object as a rooted handle's source, or null when there is nothing to call.
template <class Send>
void forward(const JSTouchDelegate* delegate, Send&& send) {
    ScriptingCore* host = ScriptingCore::getInstance();
    JSContext* cx = host->getContext();
    if (cx == nullptr || delegate->getScriptObject() == nullptr) {
        return;
    }
    // The local root keeps the object alive through the call, even if the handler unregisters it
    // and the delegate's own root disappears.
    JS::RootedObject target(cx, delegate->getScriptObject());
    send(host, cx, target);
}

void sendOne(const JSTouchDelegate* delegate, tessera::TouchPhase phase, tessera::Touch* touch) {
    forward(delegate, [&](ScriptingCore* host, JSContext*, JS::HandleObject target) {
        host->sendTouchToJSObject(phase, touch, target);
    });
}

void sendSet(const JSTouchDelegate* delegate, tessera::TouchPhase phase, tessera::Set* touches) {
    forward(delegate, [&](ScriptingCore* host, JSContext*, JS::HandleObject target) {
        host->sendTouchesToJSObject(phase, touches, target);
    });
}

}  // namespace

// The one forward whose result matters. With no context or object nothing is called and the touch
// stays unclaimed; a handler that returns 1 or undefined does not claim it either.
bool JSTouchDelegate::ccTouchBegan(tessera::Touch* touch, void*) {
    bool claimed = false;
    forward(this, [&](ScriptingCore* host, JSContext* cx, JS::HandleObject target) {
        JS::RootedValue result(cx);
        host->sendTouchToJSObjectWithResult(tessera::kTouchBegan, touch, target, &result);
        // Only the boolean true claims the touch.
        claimed = result.isBoolean() && result.toBoolean();
    });
    return claimed;
}

void JSTouchDelegate::ccTouchMoved(tessera::Touch* touch, void*) { sendOne(this, tessera::kTouchMoved, touch); }
void JSTouchDelegate::ccTouchEnded(tessera::Touch* touch, void*) { sendOne(this, tessera::kTouchEnded, touch); }
void JSTouchDelegate::ccTouchCancelled(tessera::Touch* touch, void*) {
    sendOne(this, tessera::kTouchCancelled, touch);
}
void JSTouchDelegate::ccTouchesBegan(tessera::Set* touches, void*) { sendSet(this, tessera::kTouchBegan, touches); }
void JSTouchDelegate::ccTouchesMoved(tessera::Set* touches, void*) { sendSet(this, tessera::kTouchMoved, touches); }
void JSTouchDelegate::ccTouchesEnded(tessera::Set* touches, void*) { sendSet(this, tessera::kTouchEnded, touches); }
void JSTouchDelegate::ccTouchesCancelled(tessera::Set* touches, void*) {
    sendSet(this, tessera::kTouchCancelled, touches);
}

// ---- the script functions -------------------------------------------------------------------

namespace jsb::manual::touch {

namespace {

// A new delegate for the object, autoreleased: the dispatcher's handler keeps it from then on.
JSTouchDelegate* newDelegate(JSContext* cx, JS::HandleValue object) {
    // The caller must have checked that the value is an object, as toObject requires it.
    JS::RootedObject target(cx, &object.toObject());
    auto* delegate = new JSTouchDelegate(target);
    delegate->autorelease();
    return delegate;
}

}  // namespace

// Needs only the object and uses priority 0; further arguments are ignored. The dispatcher is
// checked before the delegate is made, so no failure path creates one.
bool registerStandardDelegate(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() == 0) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting >= 1", 0);
        return false;
    }
    if (!args[0].isObject()) {
        return JSB_MANUAL_FAIL(cx, "js_tessera_CCTouchDispatcher_registerStandardDelegate", kErrorProcessing);
    }
    tessera::TouchDispatcher* touches = dispatcher();
    if (touches == nullptr) {
        return JSB_MANUAL_FAIL(cx, "js_tessera_CCTouchDispatcher_registerStandardDelegate", kInvalidNative);
    }
    JSTouchDelegate* delegate = newDelegate(cx, args[0]);
    touches->addStandardDelegate(delegate, 0);
    JSTouchDelegate::record(delegate);
    args.rval().setUndefined();
    return true;
}

// Takes the priority, the swallow flag and the object, in that order; the dispatcher wants the
// delegate first.
bool registerTargettedDelegate(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() == 0) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting >=1", 0);
        return false;
    }
    // Without its object a targeted delegate would have no one to ask about a touch.
    if (args.length() < 3) {
        return fail(cx, "wrong number of arguments");
    }
    int32_t priority = 0;
    if (!jsval_to_int32(cx, args[0], &priority) || !args[2].isObject()) {
        return JSB_MANUAL_FAIL(cx, "js_tessera_CCTouchDispatcher_registerTargettedDelegate", kErrorProcessing);
    }
    // Any value is accepted by truthiness and the conversion cannot fail: 1 gives true, 0 or
    // undefined gives false.
    bool swallows = JS::ToBoolean(args[1]);
    tessera::TouchDispatcher* touches = dispatcher();
    if (touches == nullptr) {
        return JSB_MANUAL_FAIL(cx, "js_tessera_CCTouchDispatcher_registerTargettedDelegate", kInvalidNative);
    }
    JSTouchDelegate* delegate = newDelegate(cx, args[2]);
    touches->addTargetedDelegate(delegate, priority, swallows);
    JSTouchDelegate::record(delegate);
    args.rval().setUndefined();
    return true;
}

// An object with no record, or an argument that is not an object, is accepted and changes nothing,
// so unregistering twice does no harm.
bool unregisterTouchDelegate(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() != 1) {
        return fail_count(cx, args.length(), 1);
    }
    if (args[0].isObject()) {
        if (JSTouchDelegate* delegate = JSTouchDelegate::registeredFor(&args[0].toObject())) {
            // The record is dropped first because removal from the dispatcher may release the last
            // reference and destroy the delegate.
            JSTouchDelegate::forget(delegate);
            if (tessera::TouchDispatcher* touches = dispatcher()) {
                touches->removeDelegate(delegate);
            }
        }
    }
    args.rval().setUndefined();
    return true;
}

}  // namespace jsb::manual::touch
