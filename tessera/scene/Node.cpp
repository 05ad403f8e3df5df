#include "tessera/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tessera/actions/Action.h"
#include "tessera/actions/ActionManager.h"
#include "tessera/base/Log.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tessera/components/ComponentContainer.h"
#include "tessera/config/Camera.h"
#include "tessera/director/Director.h"
#include "tessera/effects/GridBase.h"
#include "tessera/input/Touch.h"
#include "tessera/scheduler/Scheduler.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/base/Create.h"

namespace tessera {

namespace {

// The arrival counter shared by all nodes: ties among siblings of equal z-order sort by it.
int s_globalOrderOfArrival = 1;

// pi / 180 as the float the transform is computed with.
constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

Node::Node() {
    Director* director = Director::getInstance();
    _actionManager = director->getActionManager();
    _scheduler = director->getScheduler();
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->installedEngine();
    _scriptKind = engine ? engine->getScriptKind() : kScriptKindNone;
}

Node::~Node() {
    // Before the scheduler goes: removing the components unschedules this node's update there.
    if (_componentContainer) _componentContainer->removeAll();
    if (_children) {
        for (unsigned int i = 0; i < _children->count(); ++i) {
            static_cast<Node*>(_children->getObjectAtIndex(i))->setParent(nullptr);
        }
    }
}

Node* Node::create() {
    return makeAutoreleased<Node>();
}

bool Node::init() { return true; }

void Node::update(float dt) {
    if (_componentContainer && !_componentContainer->isEmpty()) _componentContainer->visit(dt);
}

int Node::getGlobalOrderOfArrival() { return s_globalOrderOfArrival; }

// ---- properties ----

void Node::markTransformDirty() {
    _transformDirty = true;
    _inverseDirty = true;
}

void Node::setZOrder(int zOrder) {
    _setZOrder(zOrder);
    if (_parent) _parent->reorderChild(this, zOrder);
}

void Node::_setZOrder(int zOrder) { _zOrder = zOrder; }

int Node::getZOrder() const { return _zOrder; }

void Node::setVertexZ(float vertexZ) { _vertexZ = vertexZ; }

float Node::getVertexZ() const { return _vertexZ; }

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
    markTransformDirty();
}

float Node::getScaleX() const { return _scaleX; }

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
    markTransformDirty();
}

float Node::getScaleY() const { return _scaleY; }

void Node::setScale(float scale) {
    _scaleX = _scaleY = scale;
    markTransformDirty();
}

float Node::getScale() const { return _scaleX; }

void Node::setPosition(const Point& position) {
    _position = position;
    markTransformDirty();
}

const Point& Node::getPosition() const { return _position; }

void Node::setPosition(float x, float y) { setPosition(Point(x, y)); }

void Node::getPosition(float* x, float* y) const {
    *x = _position.x;
    *y = _position.y;
}

void Node::setPositionX(float x) { setPosition(Point(x, _position.y)); }

float Node::getPositionX() const { return _position.x; }

void Node::setPositionY(float y) { setPosition(Point(_position.x, y)); }

float Node::getPositionY() const { return _position.y; }

void Node::setSkewX(float skewX) {
    _skewX = skewX;
    markTransformDirty();
}

float Node::getSkewX() const { return _skewX; }

void Node::setSkewY(float skewY) {
    _skewY = skewY;
    markTransformDirty();
}

float Node::getSkewY() const { return _skewY; }

void Node::setAnchorPoint(const Point& anchorPoint) {
    if (anchorPoint.equals(_anchorPoint)) return;
    _anchorPoint = anchorPoint;
    _anchorPointInPoints = Point(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
    markTransformDirty();
}

const Point& Node::getAnchorPoint() const { return _anchorPoint; }

const Point& Node::getAnchorPointInPoints() const { return _anchorPointInPoints; }

void Node::setContentSize(const Size& contentSize) {
    if (contentSize.equals(_contentSize)) return;
    _contentSize = contentSize;
    _anchorPointInPoints = Point(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
    markTransformDirty();
}

const Size& Node::getContentSize() const { return _contentSize; }

void Node::setVisible(bool visible) { _visible = visible; }

bool Node::isVisible() const { return _visible; }

void Node::setRotation(float rotation) {
    _rotationX = _rotationY = rotation;
    markTransformDirty();
}

float Node::getRotation() const { return _rotationX; }

void Node::setRotationX(float rotationX) {
    _rotationX = rotationX;
    markTransformDirty();
}

float Node::getRotationX() const { return _rotationX; }

void Node::setRotationY(float rotationY) {
    _rotationY = rotationY;
    markTransformDirty();
}

float Node::getRotationY() const { return _rotationY; }

void Node::setOrderOfArrival(int orderOfArrival) { _orderOfArrival = orderOfArrival; }

int Node::getOrderOfArrival() const { return _orderOfArrival; }

void Node::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore == _ignoreAnchorPointForPosition) return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

bool Node::isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

int Node::getTag() const { return _tag; }

void Node::setTag(int tag) { _tag = tag; }

void Node::setUserData(void* userData) { _userData = userData; }

void Node::setUserObject(Object* userObject) {
    _userObject = userObject;
}

void Node::setShaderProgram(GLProgram* program) {
    _shaderProgram = program;
}

Camera* Node::getCamera() {
    if (!_camera) _camera = adoptRetained(new Camera());
    return _camera;
}

void Node::setGrid(GridBase* grid) { _grid = grid; }

GridBase* Node::activeGrid() const { return _grid && _grid->isActive() ? _grid.get() : nullptr; }

void Node::visitDrawingItself(void (*body)(Node* self)) {
    if (!_visible) return;
    kmGLPushMatrix();
    GridBase* grid = activeGrid();
    if (grid) {
        grid->beforeDraw();
        transformAncestors();
    }
    body(this);
    if (grid) grid->afterDraw(this);
    kmGLPopMatrix();
    _orderOfArrival = 0;
}

bool Node::isRunning() const { return _running; }

// ---- children ----

void Node::addChild(Node* child) {
    if (!child) {
        log("Node::addChild: the child is null");
        return;
    }
    addChild(child, child->_zOrder, child->_tag);
}

void Node::addChild(Node* child, int zOrder) {
    if (!child) {
        log("Node::addChild: the child is null");
        return;
    }
    addChild(child, zOrder, child->_tag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    // A node sits in at most one child list.
    if (!child) {
        log("Node::addChild: the child is null");
        return;
    }
    if (child->_parent) {
        log("Node::addChild: the child already has a parent");
        return;
    }
    if (!_children) {
        _children = Array::createWithCapacity(4);
    }
    _reorderChildDirty = true;
    ObjectArray* list = _children->data;
    if (_nextSiblingKey == kObjectArrayNotFound) renumberChildren();
    // The slot it lands in, unless a child moved by a compaction still has a higher key.
    const unsigned int front = list->front;
    child->_siblingKey = std::max(_nextSiblingKey, front + list->count);
    _nextSiblingKey = child->_siblingKey + 1;
    _children->addObject(child);
    // Growth gives the front slots back, which moves every child: their keys are made again.
    if (list->front != front) renumberChildren();
    child->_setZOrder(zOrder);
    child->_tag = tag;
    child->setParent(this);
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    if (_running) {
        child->onEnter();
        if (_isTransitionFinished) child->onEnterTransitionDidFinish();
    }
}

unsigned int Node::getChildrenCount() const {
    if (!_children) const_cast<Node*>(this)->provideChildren();
    return _children ? _children->count() : 0;
}

Node* Node::getChildByTag(int tag) {
    if (!_children) provideChildren();
    if (!_children) return nullptr;
    for (unsigned int i = 0; i < _children->count(); ++i) {
        auto* child = static_cast<Node*>(_children->getObjectAtIndex(i));
        if (child && child->_tag == tag) return child;
    }
    return nullptr;
}

void Node::setParent(Node* parent) { _parent = parent; }

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!_children || !child) return;
    // The child's first line (its class and count) is needed next to its key: both are asked for
    // at once, which keeps removals from a large list at the cost of one memory access.
    __builtin_prefetch(child, 1);
    unsigned int slot = slotOfChild(child);
    if (slot == kObjectArrayNotFound) return;
    detachChild(child, cleanup);
    // The exit callbacks may have changed the list: remove the child wherever it is now.
    if (slot >= _children->data->count || _children->data->items[slot] != child) {
        slot = slotOfChild(child);
        if (slot == kObjectArrayNotFound) return;
    }
    // A hole, closed by the next read of the list: the other children keep their slots, so the
    // keys that name them stay right, and removals in any order cost the same at any count.
    ObjectArray* list = _children->data;
    const bool last = slot + 1 == list->count;
    object_array_punch(list, slot, true);
    // Without the last slot (and the holes before it) the next child appended can take the slot
    // it lands in as its key again.
    if (last) _nextSiblingKey = list->count ? static_cast<Node*>(list->items[list->count - 1])->_siblingKey + 1 : 0;
}

unsigned int Node::slotOfChild(const Node* child) {
    ObjectArray* list = _children->data;
    // A key is the child's place in the list's allocation (its slot plus the front slots):
    // appends and sorts make it so, holes move nobody, and a compaction moves only the children
    // on the side it closes.
    const unsigned int key = child->_siblingKey;
    if (key >= list->front && key - list->front < list->count && list->items[key - list->front] == child)
        return key - list->front;
    // Moved children are found by their keys, which still ascend; renumbering makes keys exact
    // again once these searches have cost about as much as it does.
    const unsigned int slot = indexOfChild(child);
    if (slot != kObjectArrayNotFound && _searchCost >= object_array_count(list)) {
        renumberChildren();
        return child->_siblingKey - list->front;
    }
    return slot;
}

unsigned int Node::indexOfChild(const Node* child) {
    ObjectArray* list = _children->data;
    // Past as many holes as children the search below would walk far: they are closed first,
    // which the removals that left them pay for.
    if (list->holes > list->count - list->holes) object_array_compact(list);
    Object* const* items = list->items;
    const unsigned int count = list->count;
    // Bisection by sibling key for the first child whose key is not below the child's, stepping
    // over holes; the keys of a list that is not ordered by them can lead it past the child, and
    // then the walk below finds it.
    const unsigned int key = child->_siblingKey;
    unsigned int low = 0, high = count, steps = 0;
    while (low < high) {
        const unsigned int middle = low + (high - low) / 2;
        unsigned int at = middle;
        while (at < high && items[at] == nullptr) ++at;
        steps += 1 + (at - middle);
        if (at == high) {
            high = middle;
        } else if (static_cast<const Node*>(items[at])->_siblingKey < key) {
            low = at + 1;
        } else {
            high = at;
        }
    }
    while (low < count && items[low] == nullptr) ++low;
    _searchCost += steps;
    if (low < count && items[low] == child) return low;
    // Inserted or moved by a subclass, or not a child at all.
    for (unsigned int i = 0; i < count; ++i) {
        if (items[i] == child) {
            renumberChildren();
            return child->_siblingKey - list->front;
        }
    }
    return kObjectArrayNotFound;
}

void Node::renumberChildren() {
    if (!_children) {
        _nextSiblingKey = 0;
        return;
    }
    ObjectArray* list = _children->data;
    object_array_compact(list);
    for (unsigned int i = 0; i < list->count; ++i) static_cast<Node*>(list->items[i])->_siblingKey = list->front + i;
    _nextSiblingKey = list->front + list->count;
    _searchCost = 0;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    if (!_children || _children->count() == 0) return;
    for (unsigned int i = 0; i < _children->count(); ++i) {
        detachChild(static_cast<Node*>(_children->getObjectAtIndex(i)), cleanup);
    }
    _children->removeAllObjects();
    _nextSiblingKey = 0;
    _searchCost = 0;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child) return;
    _reorderChildDirty = true;
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->_setZOrder(zOrder);
}

namespace {

// The child order: by z-order, ties by order of arrival.
inline bool sortsBefore(int zOrder, int orderOfArrival, int otherZOrder, int otherOrderOfArrival) {
    return zOrder < otherZOrder || (zOrder == otherZOrder && orderOfArrival < otherOrderOfArrival);
}

}  // namespace

void Node::sortAllChildren() {
    if (!_reorderChildDirty) return;
    if (_children && _children->count() > 1) {
        object_array_compact(_children->data);
        Object** items = _children->data->items;
        unsigned int count = _children->count();
        // Equal keys keep their order: the one order a stable insertion sort gives. One pass over
        // the nodes settles the two lists that need no sort: one already in order (the common
        // frame) and one whose every child sorts strictly before the one ahead of it (every child
        // given the same z from the last to the first), whose order is its reverse.
        bool ordered = true;
        bool strictlyReversed = true;
        for (unsigned int i = 1; i < count && (ordered || strictlyReversed); ++i) {
            const auto* ahead = static_cast<const Node*>(items[i - 1]);
            const auto* node = static_cast<const Node*>(items[i]);
            const bool before = sortsBefore(node->_zOrder, node->_orderOfArrival, ahead->_zOrder, ahead->_orderOfArrival);
            ordered = ordered && !before;
            strictlyReversed = strictlyReversed && before;
        }
        if (strictlyReversed) {
            std::reverse(items, items + count);
            renumberChildren();
        } else if (!ordered) {
            // The keys are copied out so that the sort itself reads no node.
            struct Key {
                int zOrder;
                int orderOfArrival;
                Object* item;
            };
            std::vector<Key> keys(count);
            for (unsigned int i = 0; i < count; ++i) {
                auto* node = static_cast<Node*>(items[i]);
                keys[i] = Key{node->_zOrder, node->_orderOfArrival, items[i]};
            }
            std::stable_sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) {
                return sortsBefore(x.zOrder, x.orderOfArrival, y.zOrder, y.orderOfArrival);
            });
            for (unsigned int i = 0; i < count; ++i) items[i] = keys[i].item;
            renumberChildren();
        }
    }
    _reorderChildDirty = false;
}

// ---- life cycle ----

void Node::sendLifecycleEvent(int action) {
    if (_scriptKind == kScriptKindNone) return;
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->installedEngine();
    if (!engine) return;
    ScriptEvent event(ScriptEventNodeData{this, action});
    engine->dispatchEvent(&event);
}

void Node::forEachChild(void (Node::*operation)()) {
    if (!_children) return;
    // Over the count taken when the walk starts; a list that a callback shortened ends the walk
    // early instead of being read past its end.
    unsigned int count = _children->count();
    for (unsigned int i = 0; i < count && i < _children->count(); ++i) {
        (static_cast<Node*>(_children->getObjectAtIndex(i))->*operation)();
    }
}

void Node::onEnter() {
    _isTransitionFinished = false;
    forEachChild(&Node::onEnter);
    resumeSchedulerAndActions();
    _running = true;
    sendLifecycleEvent(kNodeOnEnter);
}

void Node::onEnterTransitionDidFinish() {
    _isTransitionFinished = true;
    forEachChild(&Node::onEnterTransitionDidFinish);
    sendLifecycleEvent(kNodeOnEnterTransitionDidFinish);
}

void Node::onExitTransitionDidStart() {
    forEachChild(&Node::onExitTransitionDidStart);
    sendLifecycleEvent(kNodeOnExitTransitionDidStart);
}

void Node::onExit() {
    pauseSchedulerAndActions();
    _running = false;
    sendLifecycleEvent(kNodeOnExit);
    forEachChild(&Node::onExit);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    sendLifecycleEvent(kNodeOnCleanup);
    forEachChild(&Node::cleanup);
}

// ---- drawing ----

void Node::draw() {}

void Node::visit() {
    if (!_visible) return;
    // A draw can run a script that takes this node out of its parent, its last owner: the node
    // lives until its visit is over.
    Retained<Node> keep(this);
    GridBase* grid = activeGrid();
    if (grid) {
        kmGLPushMatrix();
        grid->beforeDraw();
        transform();
    } else {
        // The push and the local transform in one step: the product goes straight into the new top.
        kmMat4 matrix;
        localMatrix(&matrix);
        kmGLPushMultMatrix(&matrix);
        locateCamera();
    }
    if (_children && _children->count() > 0) {
        sortAllChildren();
        unsigned int i = 0;
        for (; i < _children->count(); ++i) {
            auto* child = static_cast<Node*>(_children->getObjectAtIndex(i));
            if (child->_zOrder >= 0) break;
            child->visit();
        }
        draw();
        for (; i < _children->count(); ++i) {
            static_cast<Node*>(_children->getObjectAtIndex(i))->visit();
        }
    } else {
        draw();
    }
    // Drawn siblings keep their order; later arrivals sort after them.
    _orderOfArrival = 0;
    if (grid) grid->afterDraw(this);
    kmGLPopMatrix();
}

void Node::localMatrix(kmMat4* out) {
    AffineTransformToGL(getNodeToParentTransform(), out->mat);
    out->mat[14] = _vertexZ;
}

void Node::transform() {
    kmMat4 matrix;
    localMatrix(&matrix);
    kmGLMultMatrix(&matrix);
    locateCamera();
}

void Node::locateCamera() {
    // An active grid applies the camera itself, after the capture.
    if (_camera && !activeGrid()) {
        if (_anchorPointInPoints.x == 0.0f && _anchorPointInPoints.y == 0.0f) {
            _camera->locate();
        } else {
            kmGLTranslatef(_anchorPointInPoints.x, _anchorPointInPoints.y, 0.0f);
            _camera->locate();
            kmGLTranslatef(-_anchorPointInPoints.x, -_anchorPointInPoints.y, 0.0f);
        }
    }
}

void Node::transformAncestors() {
    if (_parent) {
        _parent->transformAncestors();
        _parent->transform();
    }
}

void Node::updateTransform() {
    if (!_children) return;
    for (unsigned int i = 0; i < _children->count(); ++i) {
        static_cast<Node*>(_children->getObjectAtIndex(i))->updateTransform();
    }
}

Rect Node::getBoundingBox() {
    Rect rect(0.0f, 0.0f, _contentSize.width, _contentSize.height);
    return RectApplyAffineTransform(rect, getNodeToParentTransform());
}

// ---- transforms ----

const AffineTransform& Node::getNodeToParentTransform() {
    if (!_transformDirty) return _transform;

    float x = _position.x;
    float y = _position.y;
    if (_ignoreAnchorPointForPosition) {
        x += _anchorPointInPoints.x;
        y += _anchorPointInPoints.y;
    }

    float cx = 1.0f, sx = 0.0f, cy = 1.0f, sy = 0.0f;
    if (_rotationX != 0.0f || _rotationY != 0.0f) {
        cx = std::cos(_rotationX * kDegreesToRadians);
        sx = std::sin(_rotationX * -kDegreesToRadians);
        cy = std::cos(_rotationY * kDegreesToRadians);
        sy = std::sin(_rotationY * -kDegreesToRadians);
    }
    bool needsSkew = _skewX != 0.0f || _skewY != 0.0f;

    float a = cy * _scaleX;
    float b = sy * _scaleX;
    float c = -sx * _scaleY;
    float d = cx * _scaleY;

    if (!needsSkew && !_anchorPointInPoints.equals(Point::ZERO)) {
        x += -a * _anchorPointInPoints.x - c * _anchorPointInPoints.y;
        y += -b * _anchorPointInPoints.x - d * _anchorPointInPoints.y;
    }
    _transform = AffineTransformMake(a, b, c, d, x, y);

    if (needsSkew) {
        AffineTransform skew = AffineTransformMake(1.0f, std::tan(_skewY * kDegreesToRadians),
                                                   std::tan(_skewX * kDegreesToRadians), 1.0f, 0.0f, 0.0f);
        _transform = AffineTransformConcat(skew, _transform);
        if (!_anchorPointInPoints.equals(Point::ZERO)) {
            _transform = AffineTransformTranslate(_transform, -_anchorPointInPoints.x, -_anchorPointInPoints.y);
        }
    }

    if (_additionalTransformDirty) {
        _transform = AffineTransformConcat(_transform, _additionalTransform);
        _additionalTransformDirty = false;
    }
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::getParentToNodeTransform() {
    if (_inverseDirty) {
        _inverse = AffineTransformInvert(getNodeToParentTransform());
        _inverseDirty = false;
    }
    return _inverse;
}

AffineTransform Node::getNodeToWorldTransform() {
    AffineTransform t = getNodeToParentTransform();
    for (Node* p = _parent; p; p = p->getParent()) t = AffineTransformConcat(t, p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() { return AffineTransformInvert(getNodeToWorldTransform()); }

void Node::setAdditionalTransform(const AffineTransform& additionalTransform) {
    _additionalTransform = additionalTransform;
    _additionalTransformDirty = true;
    markTransformDirty();
}

Point Node::convertToNodeSpace(const Point& worldPoint) {
    return PointApplyAffineTransform(worldPoint, getWorldToNodeTransform());
}

Point Node::convertToWorldSpace(const Point& nodePoint) {
    return PointApplyAffineTransform(nodePoint, getNodeToWorldTransform());
}

Point Node::convertToNodeSpaceAR(const Point& worldPoint) {
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Point Node::convertTouchToNodeSpace(Touch* touch) { return convertToNodeSpace(touch->getLocation()); }

Point Node::convertTouchToNodeSpaceAR(Touch* touch) { return convertToNodeSpaceAR(touch->getLocation()); }

// ---- components ----

bool Node::addComponent(Component* component) {
    if (!component) return false;
    if (!_componentContainer) _componentContainer = std::make_unique<ComponentContainer>(this);
    return _componentContainer->add(component);
}

bool Node::removeComponent(const char* name) { return _componentContainer && _componentContainer->remove(name); }

void Node::removeAllComponents() {
    if (_componentContainer) _componentContainer->removeAll();
}

Component* Node::getComponent(const char* name) {
    return _componentContainer ? _componentContainer->get(name) : nullptr;
}

// ---- actions and scheduling ----

void Node::setActionManager(ActionManager* actionManager) {
    if (actionManager == _actionManager) return;
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
    _actionManager = actionManager;
}

void Node::setScheduler(Scheduler* scheduler) {
    if (scheduler == _scheduler) return;
    if (_scheduler) _scheduler->unscheduleAllCallbacksForTarget(this);
    _scheduler = scheduler;
}

Action* Node::runAction(Action* action) {
    if (_actionManager) _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (_actionManager) _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (_actionManager) _actionManager->removeActionByTag(static_cast<unsigned int>(tag), this);
}

Action* Node::getActionByTag(int tag) {
    return _actionManager ? _actionManager->getActionByTag(static_cast<unsigned int>(tag), this) : nullptr;
}

unsigned int Node::getNumberOfRunningActions() {
    return _actionManager ? _actionManager->getNumberOfRunningActionsInTarget(this) : 0;
}

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    if (_scheduler) _scheduler->scheduleUpdateForTarget(this, priority, !_running);
}

void Node::unscheduleUpdate() {
    if (_scheduler) _scheduler->unscheduleUpdateForTarget(this);
}

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    if (_scheduler) _scheduler->scheduleCallbackForTarget(selector, this, interval, kRepeatForever, 0.0f, !_running);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    if (_scheduler) _scheduler->scheduleCallbackForTarget(selector, this, 0.0f, 0, delay, !_running);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    if (!selector) return;
    if (_scheduler) _scheduler->unscheduleCallbackForTarget(selector, this);
}

void Node::unscheduleAllCallbacks() {
    if (_scheduler) _scheduler->unscheduleAllCallbacksForTarget(this);
}

void Node::resumeSchedulerAndActions() {
    if (_scheduler) _scheduler->resumeTarget(this);
    if (_actionManager) _actionManager->resumeTarget(this);
}

void Node::pauseSchedulerAndActions() {
    if (_scheduler) _scheduler->pauseTarget(this);
    if (_actionManager) _actionManager->pauseTarget(this);
}

}  // namespace tessera
