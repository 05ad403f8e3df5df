/*
 * Moves the target each step so that the followed node lands at mid-screen. `initWithTarget` turns
 * the world rectangle and the window size into limits for the target's position, and `step` clamps
 * to them. The window size is read only there, so a later resize does not reach an existing
 * action.
 */
#include "tessera/actions/Follow.h"

#include <algorithm>

#include "tessera/director/Director.h"
#include "tessera/scene/Node.h"
#include "tessera/base/Create.h"

namespace tessera {

namespace {

// The lower bound below it, the value below the upper bound, else the upper bound.
float clampInto(float value, float low, float high) {
    // NaN fails both comparisons and gives `high`.
    if (value < low) return low;
    if (value < high) return value;
    return high;
}

}  // namespace

Follow::~Follow() = default;

Follow* Follow::create(Node* followedNode, const Rect& rect) {
    return makeAutoreleased<Follow>(&Follow::initWithTarget, followedNode, rect);
}

bool Follow::initWithTarget(Node* followedNode, const Rect& rect) {
    if (!followedNode) return false;
    _followedNode = followedNode;
    _worldRect = rect;
    _boundarySet = !rect.equals(Rect::ZERO);
    _boundaryFullyCovered = false;

    const Size& winSize = Director::getInstance()->getWinSize();
    _fullScreenSize = Point(winSize.width, winSize.height);
    _halfScreenSize = _fullScreenSize * 0.5f;

    if (_boundarySet) {
        // The limits are target positions, so they run opposite to world coordinates. A world 1000
        // wide from x = 0 on a 480-wide screen gives left -520 and right 0.
        _leftBoundary = -((rect.origin.x + rect.size.width) - _fullScreenSize.x);
        _rightBoundary = -rect.origin.x;
        _topBoundary = -rect.origin.y;
        _bottomBoundary = -((rect.origin.y + rect.size.height) - _fullScreenSize.y);
        // A world narrower (or lower) than the screen is centred on that axis.
        if (_rightBoundary < _leftBoundary) {
            // A 400-wide world on a 480-wide screen gives left 80 and right 0, so both become 40,
            // an equal margin on each side.
            _rightBoundary = _leftBoundary = (_leftBoundary + _rightBoundary) * 0.5f;
        }
        if (_topBoundary < _bottomBoundary) {
            _topBoundary = _bottomBoundary = (_topBoundary + _bottomBoundary) * 0.5f;
        }
        // Neither axis has room to move, so `step` leaves the target where it is.
        if (_topBoundary == _bottomBoundary && _leftBoundary == _rightBoundary) {
            _boundaryFullyCovered = true;
        }
    }
    return true;
}

Follow* Follow::clone() {
    if (!_followedNode) {
        // `create` would return null without a node, so an empty action is copied as an empty
        // action.
        return newAutoreleased<Follow>();
    }
    return create(_followedNode, _worldRect);
}

Follow* Follow::reverse() { return clone(); }

bool Follow::isDone() { return !_followedNode || !_followedNode->isRunning(); }

void Follow::stop() { _target = nullptr; }

void Follow::step(float) {
    if (!_target || !_followedNode) return;
    // With a half width of 240, a node at x = 700 asks for a target x of -460.
    Point wanted = _halfScreenSize - _followedNode->getPosition();
    if (!_boundarySet) {
        _target->setPosition(wanted);
        return;
    }
    if (_boundaryFullyCovered) return;
    float x = clampInto(wanted.x, std::min(_leftBoundary, _rightBoundary), std::max(_leftBoundary, _rightBoundary));
    float y = clampInto(wanted.y, std::min(_bottomBoundary, _topBoundary), std::max(_bottomBoundary, _topBoundary));
    _target->setPosition(Point(x, y));
}

}  // namespace tessera
