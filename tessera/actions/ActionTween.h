#pragma once
// Tweens one number and hands each value, with a key naming the property, to a target that
// implements ActionTweenDelegate (a node deriving from both). Other targets are left alone.
#include <string>

#include "tessera/actions/ActionInterval.h"

namespace tessera {

// What an ActionTween's target implements; what it does with the value is its own business.
class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;
    virtual void applyTweenValue(float value, const char* key) = 0;
};

class ActionTween : public ActionInterval {
public:
    ActionTween() = default;

    static ActionTween* create(float duration, const char* key, float from, float to);
    // Keeps its own copy of the key (a null key is empty).
    bool initWithDuration(float duration, const char* key, float from, float to);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    ActionTween* clone() override;
    // From `to` back to `from`, with the same key.
    ActionTween* reverse() override;

    const std::string& getKey() const { return _key; }

protected:
    std::string _key;
    float _from = 0.0f;
    float _to = 0.0f;
    float _delta = 0.0f;
};

}  // namespace tessera
