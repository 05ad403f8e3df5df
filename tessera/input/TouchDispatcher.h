#pragma once
// Delivers the GL view's touch sets to the registered touch delegates in priority order: targeted
// delegates first, one touch at a time (claimed at began, optionally swallowed), then standard
// delegates with the touches left. Registrations and removals made during a dispatch are queued
// and applied when it ends. Main thread only.
#include <vector>

#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"
#include "tessera/input/TouchPhase.h"
#include "tessera/view/EGLTouchDelegate.h"

namespace tessera {

class Array;
class Set;
class TouchDelegate;
class TouchHandler;


class TouchDispatcher : public Object, public EGLTouchDelegate {
public:
    TouchDispatcher() = default;
    ~TouchDispatcher() override;
    bool init();

    bool isDispatchingEvents() const { return _dispatchEvents; }
    void setDispatchEvents(bool dispatch) { _dispatchEvents = dispatch; }

    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllHandlers();
    void setPriority(int priority, TouchDelegate* delegate);
    // The delegate's handler: the targeted one first, else the standard one, else null.
    TouchHandler* handlerForDelegate(TouchDelegate* delegate) const;

    void touchesBegan(Set* touches, void* event) override;
    void touchesMoved(Set* touches, void* event) override;
    void touchesEnded(Set* touches, void* event) override;
    void touchesCancelled(Set* touches, void* event) override;

    // The registered handlers in the order they are asked.
    Array* getTargetedHandlers() const { return _targetedHandlers; }
    Array* getStandardHandlers() const { return _standardHandlers; }
    bool isLocked() const { return _locked; }

private:
    void touches(Set* touches, void* event, TouchPhase phase);
    void forceAddHandler(TouchHandler* handler, Array* array);
    void forceRemoveDelegate(TouchDelegate* delegate);
    void addHandler(TouchHandler* handler);
    void rearrangeHandlers(Array* array);

    Retained<Array> _targetedHandlers;
    Retained<Array> _standardHandlers;
    bool _locked = false;
    bool _toAdd = false;
    bool _toRemove = false;
    Retained<Array> _handlersToAdd;
    std::vector<TouchDelegate*> _handlersToRemove;  // not retained
    bool _toQuit = false;
    bool _dispatchEvents = false;
};

}  // namespace tessera
