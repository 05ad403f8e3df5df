#pragma once
// Actions that write what is done to them into a shared log, for the action tests.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tessera/actions/ActionInstant.h"
#include "tessera/actions/ActionInterval.h"
#include "tessera/base/Create.h"
#include "tessera/scene/Node.h"
#include "tests/support/engine/ScopedAutoreleasePool.h"

namespace actions_test {

using Log = std::vector<std::string>;

inline std::string fmt(const char* name, const char* what, float t) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s.%s(%g)", name, what, static_cast<double>(t));
    return buffer;
}

// An interval action of a given duration; its log lines are "<name>.start", "<name>.update(t)"
// and "<name>.stop". `reversible` false makes reverse() return null.
class ProbeInterval : public tessera::ActionInterval {
public:
    static ProbeInterval* create(Log* log, const char* name, float duration, bool reversible = true) {
        auto* probe = tessera::newAutoreleased<ProbeInterval>();
        probe->_log = log;
        probe->_name = name;
        probe->_reversible = reversible;
        probe->initWithDuration(duration);
        return probe;
    }
    void startWithTarget(tessera::Node* target) override {
        ActionInterval::startWithTarget(target);
        _log->push_back(_name + ".start");
    }
    void update(float t) override {
        _log->push_back(fmt(_name.c_str(), "update", t));
        lastTime = t;
        if (onUpdate) onUpdate(t);
    }
    void stop() override {
        _log->push_back(_name + ".stop");
        ActionInterval::stop();
        if (onStop) onStop();
    }
    ProbeInterval* clone() override { return create(_log, _name.c_str(), _duration, _reversible); }
    ProbeInterval* reverse() override {
        return _reversible ? create(_log, (_name + "'").c_str(), _duration, _reversible) : nullptr;
    }
    ~ProbeInterval() override {
        if (destroyed) *destroyed = true;
    }

    float lastTime = -1.0f;
    bool* destroyed = nullptr;
    std::function<void(float)> onUpdate;
    std::function<void()> onStop;

private:
    Log* _log = nullptr;
    std::string _name;
    bool _reversible = true;
};

// An instant action logging "<name>.fire" each time it fires.
class ProbeInstant : public tessera::ActionInstant {
public:
    static ProbeInstant* create(Log* log, const char* name) {
        auto* probe = tessera::newAutoreleased<ProbeInstant>();
        probe->_log = log;
        probe->_name = name;
        return probe;
    }
    void update(float) override { _log->push_back(_name + ".fire"); }
    ProbeInstant* clone() override { return create(_log, _name.c_str()); }
    ProbeInstant* reverse() override { return create(_log, _name.c_str()); }

private:
    Log* _log = nullptr;
    std::string _name;
};

// How many times a line occurs in the log.
inline int countOf(const Log& log, const std::string& line) {
    int n = 0;
    for (const auto& l : log) n += l == line ? 1 : 0;
    return n;
}

}  // namespace actions_test
