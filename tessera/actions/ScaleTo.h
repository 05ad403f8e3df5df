#pragma once
// Scales the target to the given factors.
#include "tessera/actions/ActionInterval.h"

namespace tessera {

class ScaleTo : public ActionInterval {
public:
    ScaleTo() = default;

    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scale);
    bool initWithDuration(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    ScaleTo* clone() override;
    // No reverse of an absolute scale: null.
    ScaleTo* reverse() override;

protected:
    float _startScaleX = 0.0f;
    float _startScaleY = 0.0f;
    float _endScaleX = 0.0f;
    float _endScaleY = 0.0f;
    float _deltaX = 0.0f;
    float _deltaY = 0.0f;
};

}  // namespace tessera
