/*
 * Counts frame time for one scheduled callback and calls a member function, a script handler or
 * both when the initial delay or the interval has passed. The first update only starts the clock;
 * later ones add dt and fire at most once each. A timer with a finite repeat count and a scheduler
 * asks to be dropped after its last firing.
 */
#include "tessera/scheduler/Timer.h"

#include "tessera/base/ScriptEngineManager.h"
#include "tessera/scheduler/Scheduler.h"

namespace tessera {

Timer::Timer() = default;

bool Timer::initWithTarget(Object* target, SEL_SCHEDULE callback, float seconds, unsigned int repeat, float delay,
                           Scheduler* scheduler) {
    _target = target;
    _callback = callback;
    _elapsed = -1;
    _interval = seconds;
    _delay = delay;
    _useDelay = delay > 0.0f;
    // Repeats come after the first firing: with 2, the timer ends once _timesExecuted reaches 3.
    _repeat = repeat;
    _runForever = repeat == kRepeatForever;
    _scheduler = scheduler;
    return true;
}

bool Timer::initWithScriptHandler(int handler, float seconds) {
    _scriptHandler = handler;
    _elapsed = -1;
    _interval = seconds;
    return true;
}

void Timer::fire() {
    if (_target && _callback) (_target->*_callback)(_elapsed);
    if (_scriptHandler != 0) {
        if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->installedEngine()) {
            ScriptEvent event(ScriptEventScheduleData{_scriptHandler, _elapsed, nullptr});
            engine->dispatchEvent(&event);
        }
    }
}

void Timer::update(float dt) {
    // -1 marks a timer not yet started, so the dt of this first update is not counted.
    if (_elapsed == -1) {
        _elapsed = 0;
        _timesExecuted = 0;
        return;
    }
    _elapsed += dt;
    if (_runForever && !_useDelay) {
        if (_elapsed >= _interval) {
            fire();
            _elapsed = 0;
        }
        return;
    }
    // With a delay of 1.0 and 1.2 elapsed, the firing carries 0.2 into the interval count;
    // interval firings restart from 0 and drop the overshoot.
    if (_useDelay) {
        if (_elapsed >= _delay) {
            fire();
            _elapsed -= _delay;
            _timesExecuted += 1;
            _useDelay = false;
        }
    } else if (_elapsed >= _interval) {
        fire();
        _elapsed = 0;
        _timesExecuted += 1;
    }
    // A finished timer leaves the scheduler that holds it (which keeps it alive until this
    // update returns).
    if (!_runForever && _timesExecuted > _repeat && _scheduler) {
        _scheduler->unscheduleCallbackForTarget(_callback, _target);
    }
}

}  // namespace tessera
