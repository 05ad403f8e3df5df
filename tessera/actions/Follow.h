#pragma once
// Keeps a followed node at the centre of the screen by moving the action's target (normally the
// layer that holds the followed node), optionally kept inside a world rectangle.
#include "tessera/actions/Action.h"
#include "tessera/base/Point.h"
#include "tessera/base/Rect.h"
#include "tessera/base/Retained.h"

namespace tessera {

class Follow : public Action {
public:
    Follow() = default;
    ~Follow() override;

    // The zero rectangle means no boundary. Null when there is no node to follow.
    static Follow* create(Node* followedNode, const Rect& rect = Rect::ZERO);

    Follow* clone() override;
    // A copy: following has no direction.
    Follow* reverse() override;
    // True once the followed node is not running (at once without a followed node).
    bool isDone() override;
    void stop() override;
    void step(float dt) override;

    // False (nothing stored) for a null node.
    bool initWithTarget(Node* followedNode, const Rect& rect = Rect::ZERO);
    bool isBoundarySet() const { return _boundarySet; }
    void setBoudarySet(bool value) { _boundarySet = value; }

protected:
    Retained<Node> _followedNode;
    bool _boundarySet = false;
    bool _boundaryFullyCovered = false;
    Point _halfScreenSize;
    Point _fullScreenSize;
    float _leftBoundary = 0.0f;
    float _rightBoundary = 0.0f;
    float _topBoundary = 0.0f;
    float _bottomBoundary = 0.0f;
    Rect _worldRect;
};

}  // namespace tessera
