#pragma once
// The record of one touch-delegate registration.
#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera {

class Set;
class TouchDelegate;

class TouchHandler : public Object {
public:
    ~TouchHandler() override;

    TouchDelegate* getDelegate() const { return _delegate; }
    int getPriority() const { return _priority; }
    void setPriority(int priority) { _priority = priority; }
    int getEnabledSelectors() const { return _enabledSelectors; }
    void setEnabledSelectors(int value) { _enabledSelectors = value; }

protected:
    TouchHandler() = default;
    // Retains the delegate through its Object base.
    bool initWithDelegate(TouchDelegate* delegate, int priority);

private:
    TouchDelegate* _delegate = nullptr;
    Retained<Object> _delegateObject;  // keeps a delegate that is an engine object alive
    int _priority = 0;
    int _enabledSelectors = 0;
};

class StandardTouchHandler : public TouchHandler {
public:
    static StandardTouchHandler* create(TouchDelegate* delegate, int priority);
};

class TargetedTouchHandler : public TouchHandler {
public:
    ~TargetedTouchHandler() override;
    static TargetedTouchHandler* create(TouchDelegate* delegate, int priority, bool swallowsTouches);

    bool isSwallowsTouches() const { return _swallowsTouches; }
    void setSwallowsTouches(bool swallows) { _swallowsTouches = swallows; }
    // The touches this handler claimed at touch-began and has not seen end yet.
    Set* getClaimedTouches() const { return _claimedTouches; }

private:
    bool _swallowsTouches = false;
    Retained<Set> _claimedTouches;
};

}  // namespace tessera
