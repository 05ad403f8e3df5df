// "Action", "FiniteTimeAction", "ActionInterval" and "ActionInstant": the abstract bases of every
// bound action. Scripts cannot construct them; their prototypes carry the methods the concrete
// actions inherit, and each method acts through the native's own class (virtual operations).
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/actions/Action.h"
#include "tessera/actions/ActionInstant.h"
#include "tessera/actions/ActionInterval.h"
#include "tessera/actions/FiniteTimeAction.h"
#include "tessera/scene/Node.h"

namespace {
namespace JSB_FILE {

namespace action {
using Self = tessera::Action;
// JSB_METHOD pastes this prefix before each method's name, so clone is bound as
// "js_tessera_Action_clone". Each block undefines it again, because the next one gives it another
// value.
#define JSB_PREFIX "js_tessera_Action_"
// JS_FS_END must stay last: the engine reads the table up to that entry, not by a length.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(startWithTarget),
    JSB_METHOD(setOriginalTarget),
    JSB_METHOD(clone),
    JSB_METHOD(getOriginalTarget),
    JSB_METHOD(stop),
    JSB_METHOD(update),
    JSB_METHOD(getTarget),
    JSB_METHOD(step),
    JSB_METHOD(setTag),
    JSB_METHOD(getTag),
    JSB_METHOD(setTarget),
    JSB_METHOD(isDone),
    JSB_METHOD(reverse),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace action

namespace finite {
using Self = tessera::FiniteTimeAction;
#define JSB_PREFIX "js_tessera_FiniteTimeAction_"
// clone and reverse are listed again and hide Action's entries for objects below this prototype;
// setTag, getTarget and the rest are still found on Action's.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(clone),
    JSB_METHOD(setDuration),
    JSB_METHOD(reverse),
    JSB_METHOD(getDuration),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace finite

namespace interval {
using Self = tessera::ActionInterval;
#define JSB_PREFIX "js_tessera_ActionInterval_"
// update and setDuration are not listed, so a script's call to them on an interval climbs to
// Action's and FiniteTimeAction's entries.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(startWithTarget),
    JSB_METHOD(setAmplitudeRate),
    JSB_METHOD(initWithDuration),
    JSB_METHOD(clone),
    JSB_METHOD(getAmplitudeRate),
    JSB_METHOD(step),
    JSB_METHOD(getElapsed),
    JSB_METHOD(isDone),
    JSB_METHOD(reverse),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace interval

namespace instant {
using Self = tessera::ActionInstant;
#define JSB_PREFIX "js_tessera_ActionInstant_"
// Unlike the interval table this one lists update, but not startWithTarget, which is found on
// Action's prototype.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(step),
    JSB_METHOD(clone),
    JSB_METHOD(reverse),
    JSB_METHOD(isDone),
    JSB_METHOD(update),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace instant

}  // namespace JSB_FILE
}  // namespace

// The root of the chain: it names no parent, and like the three classes below it gives no
// constructor.
JSB_CLASS(tessera::Action, Action, {
    .name = "Action",
    .methods = action::kMethods,
});

JSB_CLASS(tessera::FiniteTimeAction, FiniteTimeAction, {
    .name = "FiniteTimeAction",
    .parent = jsb::type<tessera::Action>,
    .methods = finite::kMethods,
});

JSB_CLASS(tessera::ActionInterval, ActionInterval, {
    .name = "ActionInterval",
    .parent = jsb::type<tessera::FiniteTimeAction>,
    .methods = interval::kMethods,
});

// A sibling of ActionInterval, so the amplitude rate and getElapsed are not reachable from an
// instant action's prototype chain.
JSB_CLASS(tessera::ActionInstant, ActionInstant, {
    .name = "ActionInstant",
    .parent = jsb::type<tessera::FiniteTimeAction>,
    .methods = instant::kMethods,
});
