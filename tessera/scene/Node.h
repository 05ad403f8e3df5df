#pragma once
// The element of the scene graph: an ordered list of children, a lazily built local transform,
// a z-order and a tag, and the scheduler and action manager that drive it. Every drawn or grouping
// object of the engine derives from it. Main thread only.
#include <memory>

#include "tessera/base/AffineTransform.h"
#include "tessera/base/Array.h"
#include "tessera/base/Object.h"
#include "tessera/base/Point.h"
#include "tessera/base/Rect.h"
#include "tessera/base/Retained.h"
#include "tessera/base/Size.h"
#include "tessera/scheduler/Timer.h"

struct kmMat4;

namespace tessera {

class Action;
class ActionManager;
class Camera;
class Component;
class ComponentContainer;
class GLProgram;
class GridBase;
class Scheduler;
class Touch;

// Tag of a node nobody tagged.
inline constexpr int kNodeTagInvalid = -1;

// Action codes of the node life-cycle event sent to the installed script engine.
enum NodeLifecycleAction {
    kNodeOnEnter = 0,
    kNodeOnExit = 1,
    kNodeOnEnterTransitionDidFinish = 2,
    kNodeOnExitTransitionDidStart = 3,
    kNodeOnCleanup = 4,
};

class Node : public Object {
public:
    Node();
    ~Node() override;

    // A new autoreleased node; null when init fails.
    static Node* create();

    // Forwards the frame time to the components, when there are any.
    void update(float dt) override;
    virtual bool init();

    virtual void setZOrder(int zOrder);
    // Stores the z-order only (the parent is not told).
    virtual void _setZOrder(int zOrder);
    virtual int getZOrder() const;
    virtual void setVertexZ(float vertexZ);
    virtual float getVertexZ() const;

    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const;
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const;
    virtual void setScale(float scale);
    virtual float getScale() const;

    virtual void setPosition(const Point& position);
    virtual const Point& getPosition() const;
    virtual void setPosition(float x, float y);
    virtual void getPosition(float* x, float* y) const;
    virtual void setPositionX(float x);
    virtual float getPositionX() const;
    virtual void setPositionY(float y);
    virtual float getPositionY() const;

    virtual void setSkewX(float skewX);
    virtual float getSkewX() const;
    virtual void setSkewY(float skewY);
    virtual float getSkewY() const;

    virtual void setAnchorPoint(const Point& anchorPoint);
    virtual const Point& getAnchorPoint() const;
    virtual const Point& getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& contentSize);
    virtual const Size& getContentSize() const;

    virtual void setVisible(bool visible);
    virtual bool isVisible() const;

    // Degrees, clockwise for positive values.
    virtual void setRotation(float rotation);
    virtual float getRotation() const;
    virtual void setRotationX(float rotationX);
    virtual float getRotationX() const;
    virtual void setRotationY(float rotationY);
    virtual float getRotationY() const;

    virtual void setOrderOfArrival(int orderOfArrival);
    virtual int getOrderOfArrival() const;

    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const;

    // A null child, or one that already has a parent, is refused with a log line.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // Null before the first child was added.
    virtual Array* getChildren() { return _children; }
    virtual const Array* getChildren() const { return _children; }
    // Both make the children of a node that makes them on request (see provideChildren).
    unsigned int getChildrenCount() const;
    Node* getChildByTag(int tag);

    virtual void setParent(Node* parent);
    virtual Node* getParent() { return _parent; }
    virtual const Node* getParent() const { return _parent; }

    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int zOrder);
    virtual void sortAllChildren();

    virtual int getTag() const;
    virtual void setTag(int tag);
    virtual void* getUserData() { return _userData; }
    virtual const void* getUserData() const { return _userData; }
    virtual void setUserData(void* userData);
    virtual Object* getUserObject() { return _userObject; }
    virtual const Object* getUserObject() const { return _userObject; }
    virtual void setUserObject(Object* userObject);
    virtual GLProgram* getShaderProgram() { return _shaderProgram; }
    virtual const GLProgram* getShaderProgram() const { return _shaderProgram; }
    virtual void setShaderProgram(GLProgram* program);
    // Created on the first call.
    virtual Camera* getCamera();
    // The grid effect; while it is active the node and its children are drawn through its mesh.
    virtual GridBase* getGrid() { return _grid; }
    virtual const GridBase* getGrid() const { return _grid; }
    virtual void setGrid(GridBase* grid);

    virtual bool isRunning() const;

    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    virtual void cleanup();

    // Draws this node alone; nothing in Node.
    virtual void draw();
    // Draws this node and its subtree: negative z first, then draw, then the rest.
    virtual void visit();

    virtual Rect getBoundingBox();
    Rect forwardGetBoundingBox() { return getBoundingBox(); }

    virtual void setActionManager(ActionManager* actionManager);
    virtual ActionManager* getActionManager() { return _actionManager; }
    virtual const ActionManager* getActionManager() const { return _actionManager; }
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() { return _scheduler; }
    virtual const Scheduler* getScheduler() const { return _scheduler; }

    virtual void updateTransform();

    // The cached transform itself: valid until the next change of this node.
    virtual const AffineTransform& getNodeToParentTransform();
    AffineTransform forwardGetNodeToParentTransform() { return getNodeToParentTransform(); }
    virtual AffineTransform getParentToNodeTransform();
    AffineTransform forwardGetParentToNodeTransform() { return getParentToNodeTransform(); }
    virtual AffineTransform getNodeToWorldTransform();
    AffineTransform forwardGetNodeToWorldTransform() { return getNodeToWorldTransform(); }
    virtual AffineTransform getWorldToNodeTransform();
    AffineTransform forwardGetWorldToNodeTransform() { return getWorldToNodeTransform(); }

    // ---- components (the first one schedules this node's update) ----
    // False when a component of that name is already attached.
    virtual bool addComponent(Component* component);
    virtual bool removeComponent(const char* name);
    virtual void removeAllComponents();
    Component* getComponent(const char* name);

    // ---- actions ----
    // Returns the action it was given.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag);
    unsigned int getNumberOfRunningActions();

    // ---- scheduling (paused while the node is not running) ----
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllCallbacks();
    void resumeSchedulerAndActions();
    void pauseSchedulerAndActions();

    // ---- transforms ----
    // Multiplies this node's transform (and its camera) onto the model-view stack.
    void transform();
    // Applies the transforms of every ancestor, the root's first.
    void transformAncestors();
    // Folded into the next recomputation of the local transform only; any later setter drops it.
    void setAdditionalTransform(const AffineTransform& additionalTransform);

    Point convertToNodeSpace(const Point& worldPoint);
    Point convertToWorldSpace(const Point& nodePoint);
    Point convertToNodeSpaceAR(const Point& worldPoint);
    Point convertToWorldSpaceAR(const Point& nodePoint);
    Point convertTouchToNodeSpace(Touch* touch);
    Point convertTouchToNodeSpaceAR(Touch* touch);

    // The arrival counter shared by all nodes (the next value handed out).
    static int getGlobalOrderOfArrival();

protected:
    // For a node that makes its children only when someone asks for them (a bitmap-font label's
    // glyph sprites): called while the node has no child list by every call that hands children
    // out, to make them. True when it made them.
    virtual bool provideChildren() { return false; }
    void markTransformDirty();
    // The local transform as the 4x4 model-view matrix, with vertexZ as its z translation.
    void localMatrix(kmMat4* out);
    // The camera's part of transform().
    void locateCamera();
    // The grid when it is set and active, else null.
    GridBase* activeGrid() const;
    // The visit of nodes that draw their subtree themselves (batch nodes, render textures): when
    // visible, `body` runs inside the matrix push and an active grid's capture, which starts from
    // identity and so applies the ancestors' transforms first.
    void visitDrawingItself(void (*body)(Node* self));
    // Sends the life-cycle event to the installed script engine when this node may.
    void sendLifecycleEvent(int action);
    // Exit and cleanup of a child that is being removed.
    void detachChild(Node* child, bool cleanup);
    // The slot of the child in the child list (holes counted), or kObjectArrayNotFound.
    unsigned int slotOfChild(const Node* child);
    // slotOfChild by bisection (over holes) or a walk, for a child its key does not place.
    unsigned int indexOfChild(const Node* child);
    // Gives the children ascending sibling keys in list order.
    void renumberChildren();
    // Calls the operation on every child in array order.
    void forEachChild(void (Node::*operation)());

    // Grouped by size, so that an idle node carries no padding. The flags come first: a move
    // writes the position and the dirty flags, which so share the node's first cache line.
    bool _additionalTransformDirty = false;
    bool _transformDirty = true;
    bool _inverseDirty = true;
    bool _running = false;
    bool _visible = true;
    bool _ignoreAnchorPointForPosition = false;
    bool _reorderChildDirty = false;
    bool _isTransitionFinished = false;
    float _rotationX = 0.0f;
    float _rotationY = 0.0f;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _vertexZ = 0.0f;
    Point _position;
    float _skewX = 0.0f;
    float _skewY = 0.0f;
    Point _anchorPointInPoints;
    Point _anchorPoint;
    Size _contentSize;
    AffineTransform _additionalTransform{};
    AffineTransform _transform{};
    AffineTransform _inverse{};
    int _zOrder = 0;
    int _tag = kNodeTagInvalid;
    int _orderOfArrival = 0;
    int _scriptKind = 0;
    // The key the next appended child gets.
    unsigned int _nextSiblingKey = 0;
    // What finding children by bisection has cost since the keys were last made slots.
    unsigned int _searchCost = 0;
    // This node's place among its siblings: keys ascend along the parent's child list (appends
    // take the next key, removals keep the order, a sort renumbers), and until a child is moved
    // each is its place in the list's allocation. A moved child is found by bisection, a list
    // changed behind the parent's back by a walk, which renumbers it. Next to the parent, which a
    // removal writes: the two often share a cache line.
    unsigned int _siblingKey = 0;
    Node* _parent = nullptr;
    Retained<Camera> _camera;
    Retained<GridBase> _grid;
    Retained<Array> _children;
    void* _userData = nullptr;
    Retained<Object> _userObject;
    Retained<GLProgram> _shaderProgram;
    Retained<Scheduler> _scheduler;
    Retained<ActionManager> _actionManager;
    // Made by the first component.
    std::unique_ptr<ComponentContainer> _componentContainer;
};

}  // namespace tessera
