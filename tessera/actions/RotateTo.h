#pragma once
// Turns the target to an angle (degrees) the short way: the turn never exceeds 180 degrees.
#include "tessera/actions/ActionInterval.h"

namespace tessera {

class RotateTo : public ActionInterval {
public:
    RotateTo() = default;

    static RotateTo* create(float duration, float angle);
    static RotateTo* create(float duration, float angleX, float angleY);

    bool initWithDuration(float duration, float angle);
    bool initWithDuration(float duration, float angleX, float angleY);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    RotateTo* clone() override;
    // There is no reverse of an absolute rotation: null.
    RotateTo* reverse() override;

protected:
    float _dstAngleX = 0.0f;
    float _startAngleX = 0.0f;
    float _diffAngleX = 0.0f;
    float _dstAngleY = 0.0f;
    float _startAngleY = 0.0f;
    float _diffAngleY = 0.0f;
};

}  // namespace tessera
