#pragma once
// Base of the actions that move a node's look-at camera: records the camera's centre, eye and up
// vector at start and changes nothing by itself.
#include "tessera/actions/ActionInterval.h"

namespace tessera {

class ActionCamera : public ActionInterval {
public:
    ActionCamera() = default;

    void startWithTarget(Node* target) override;
    // A new camera action of duration 0 that has recorded nothing (no parameter is copied).
    ActionCamera* clone() override;
    // A ReverseTime around a clone.
    ActionInterval* reverse() override;

protected:
    float _centerXOrig = 0.0f;
    float _centerYOrig = 0.0f;
    float _centerZOrig = 0.0f;
    float _eyeXOrig = 0.0f;
    float _eyeYOrig = 0.0f;
    float _eyeZOrig = 0.0f;
    float _upXOrig = 0.0f;
    float _upYOrig = 0.0f;
    float _upZOrig = 0.0f;
};

}  // namespace tessera
