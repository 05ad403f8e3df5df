// "Timer" and "Scheduler": a timer's interval and script handler, and a scheduler's time scale.
// Scripts schedule through the scheduler's hand-written methods; these have no create.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/scheduler/Scheduler.h"
#include "tessera/scheduler/Timer.h"

namespace {
namespace JSB_FILE {

namespace timer {
using Self = tessera::Timer;
#define JSB_PREFIX "js_tessera_Timer_"
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(getInterval),
    JSB_METHOD(setInterval),
    JSB_METHOD(initWithScriptHandler),
    JSB_METHOD(update),
    JSB_METHOD(getScriptHandler),
    JSB_CTOR(Self),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace timer

namespace scheduler {
using Self = tessera::Scheduler;
#define JSB_PREFIX "js_tessera_Scheduler_"
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(setTimeScale),
    JSB_METHOD(getTimeScale),
    JSB_CTOR(Self),
    JS_FS_END,
};
#undef JSB_PREFIX
}  // namespace scheduler

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::Timer, Timer, {
    .name = "Timer",
    .constructor = jsb::strict<tessera::Timer>,
    .methods = timer::kMethods,
});

JSB_CLASS(tessera::Scheduler, Scheduler, {
    .name = "Scheduler",
    .constructor = jsb::strict<tessera::Scheduler>,
    .methods = scheduler::kMethods,
});
