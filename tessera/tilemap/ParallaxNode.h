#pragma once
// Moves each child by its own ratio of the node's position in the world, so that background
// layers scroll slower than the foreground: ratio (1, 1) moves with the node, (0, 0) stays put on
// the screen, (0.5, 0.5) moves at half the speed. Children are added with a ratio and an offset;
// the plain addChild forms add nothing.
#include "tessera/base/Object.h"
#include "tessera/base/Point.h"
#include "tessera/base/Retained.h"
#include "tessera/scene/Node.h"

namespace tessera {

class Array;

// One child of a parallax node with its ratio and offset.
class PointObject : public Object {
public:
    PointObject(const Point& ratio, const Point& offset) : _ratio(ratio), _offset(offset) {}

    static PointObject* create(const Point& ratio, const Point& offset);

    const Point& getRatio() const { return _ratio; }
    void setRatio(const Point& ratio) { _ratio = ratio; }
    const Point& getOffset() const { return _offset; }
    void setOffset(const Point& offset) { _offset = offset; }
    // Not retained: the child is held by the node's children.
    Node* getChild() const { return _child; }
    void setChild(Node* child) { _child = child; }

private:
    Point _ratio;
    Point _offset;
    Node* _child = nullptr;
};

class ParallaxNode : public Node {
public:
    ParallaxNode();
    ~ParallaxNode() override;

    static ParallaxNode* create();

    void addChild(Node* child, int zOrder, const Point& ratio, const Point& offset);
    using Node::addChild;
    // Adds nothing: a parallax child needs its ratio and offset.
    void addChild(Node* child, int zOrder, int tag) override;
    using Node::removeChild;
    void removeChild(Node* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void visit() override;

    // The PointObjects, in the order the children were added.
    Array* getParallaxArray() const { return _parallaxArray; }
    void setParallaxArray(Array* parallaxArray);

private:
    // This node's position plus its ancestors' (positions only).
    Point accumulatedPosition();

    Point _lastPosition{-100, -100};
    Retained<Array> _parallaxArray;
};

}  // namespace tessera
