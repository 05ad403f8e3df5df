#pragma once
// One scheduled callback of a target: fired every interval (0: every frame), a given number of
// repetitions after the first firing, after an optional initial delay.
#include "tessera/base/Object.h"

namespace tessera {

class Scheduler;

// A schedule callback: a member function of the target taking the elapsed seconds.
using SEL_SCHEDULE = void (Object::*)(float);
#define schedule_selector(_SELECTOR) static_cast<tessera::SEL_SCHEDULE>(&_SELECTOR)

// The repeat count meaning "for ever".
inline constexpr unsigned int kRepeatForever = 0xFFFFFFFE;

class Timer : public Object {
public:
    Timer();

    // A timer for `callback` on `target`; `scheduler` is the one that holds it, from which a
    // finished timer removes itself (not retained; may be null).
    bool initWithTarget(Object* target, SEL_SCHEDULE callback, float seconds, unsigned int repeat,
                        float delay, Scheduler* scheduler = nullptr);
    // A timer that only sends schedule ticks for a script function.
    bool initWithScriptHandler(int handler, float seconds);

    float getInterval() const { return _interval; }
    void setInterval(float seconds) { _interval = seconds; }
    int getScriptHandler() const { return _scriptHandler; }
    SEL_SCHEDULE getCallback() const { return _callback; }
    Object* getTarget() const { return _target; }
    Scheduler* getScheduler() const { return _scheduler; }
    unsigned int getTimesExecuted() const { return _timesExecuted; }

    void update(float dt) override;

private:
    void fire();

    Object* _target = nullptr;  // not retained
    float _elapsed = -1;
    bool _runForever = false;
    bool _useDelay = false;
    unsigned int _timesExecuted = 0;
    unsigned int _repeat = 0;
    float _delay = 0;
    float _interval = 0;
    SEL_SCHEDULE _callback = nullptr;
    int _scriptHandler = 0;
    Scheduler* _scheduler = nullptr;  // not retained
};

}  // namespace tessera
