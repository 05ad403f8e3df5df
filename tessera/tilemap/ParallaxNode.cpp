/*
 * Places each child by its ratio of the node's world position, once per visit and only when that
 * position has changed. Each accepted child has a PointObject in _parallaxArray beside its place
 * in Node's child list, and the add and remove methods change both together. The entries hold
 * unretained child pointers, so an entry must go before its child is released.
 */
#include "tessera/tilemap/ParallaxNode.h"

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"

namespace tessera {

PointObject* PointObject::create(const Point& ratio, const Point& offset) {
    return newAutoreleased<PointObject>(ratio, offset);
}

ParallaxNode::ParallaxNode() : _parallaxArray(Array::createWithCapacity(5)) {}

ParallaxNode::~ParallaxNode() = default;

ParallaxNode* ParallaxNode::create() { return makeAutoreleased<ParallaxNode>(); }

// visit casts the entries unchecked and uses their child, so the array must hold only PointObjects
// with a child set.
void ParallaxNode::setParallaxArray(Array* parallaxArray) { _parallaxArray = parallaxArray; }

void ParallaxNode::addChild(Node*, int, int) {}

void ParallaxNode::addChild(Node* child, int zOrder, const Point& ratio, const Point& offset) {
    if (!child || child->getParent()) {
        Node::addChild(child, zOrder, child ? child->getTag() : kNodeTagInvalid);  // refused and logged there
        return;
    }
    PointObject* entry = PointObject::create(ratio, offset);
    entry->setChild(child);
    _parallaxArray->addObject(entry);
    const Point& position = getPosition();
    child->setPosition(Point(position.x * ratio.x + offset.x, position.y * ratio.y + offset.y));
    Node::addChild(child, zOrder, child->getTag());
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    for (unsigned int i = 0; i < _parallaxArray->count(); ++i) {
        auto* entry = static_cast<PointObject*>(_parallaxArray->getObjectAtIndex(i));
        if (entry->getChild() == child) {
            _parallaxArray->removeObjectAtIndex(i);
            break;
        }
    }
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    _parallaxArray->removeAllObjects();
    Node::removeAllChildrenWithCleanup(cleanup);
}

Point ParallaxNode::accumulatedPosition() {
    Point position = getPosition();
    for (Node* node = getParent(); node; node = node->getParent()) position = position + node->getPosition();
    return position;
}

void ParallaxNode::visit() {
    const Point position = accumulatedPosition();
    // A new ratio or offset on an entry therefore shows only after the next move.
    if (!position.equals(_lastPosition)) {
        for (unsigned int i = 0; i < _parallaxArray->count(); ++i) {
            auto* entry = static_cast<PointObject*>(_parallaxArray->getObjectAtIndex(i));
            const Point& ratio = entry->getRatio();
            const Point& offset = entry->getOffset();
            // The node's own position is subtracted because drawing adds it again: at x = 100 with
            // ratio 0.5 and offset 0 the child gets -50 and appears at 50.
            entry->getChild()->setPosition(
                Point(offset.x + (position.x * ratio.x - position.x), offset.y + (position.y * ratio.y - position.y)));
        }
        _lastPosition = position;
    }
    Node::visit();
}

}  // namespace tessera
