#pragma once
// Base of everything that changes a node over time. An action is bound to a target node by
// startWithTarget, advanced once per frame through step by the action manager, and removed when
// isDone reports true (after stop). Actions never retain their target (it owns them through the
// action manager): they watch it, so an action kept past its node's end finds no target.
#include "tessera/base/Clonable.h"
#include "tessera/base/Object.h"
#include "tessera/base/WeakRef.h"

namespace tessera {

class Node;

// Tag of an action nobody tagged.
inline constexpr int kActionTagInvalid = -1;

class Action : public Object, public Clonable {
public:
    Action();
    ~Action() override;

    // Applies the action at the normalised time 0..1; nothing here.
    void update(float time) override;
    // A new, autoreleased, not yet started copy made from the creation parameters.
    Action* clone() override = 0;
    // A new autoreleased action that plays this one backwards, or null when there is none.
    virtual Action* reverse() = 0;
    virtual bool isDone();
    virtual void startWithTarget(Node* target);
    // Unbinds the target; the original target stays (the action manager files actions under it).
    virtual void stop();
    virtual void step(float dt);

    // Null once the node has gone.
    Node* getTarget() const { return _target; }
    void setTarget(Node* target);
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* originalTarget);
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    // The state of a running action's clock (the duration of finite-time actions, the elapsed time
    // and first-tick flag of interval actions) is stored here, ahead of the target references:
    // stepping an action then reads its clock from the cache line that holds its vtable pointer.
    float _duration = 0.0f;
    float _elapsed = 0.0f;
    bool _firstTick = false;
    int _tag = kActionTagInvalid;
    WeakRef<Node> _target;
    WeakRef<Node> _originalTarget;
};

}  // namespace tessera
