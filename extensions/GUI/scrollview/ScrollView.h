#pragma once
// A layer that shows a window (the view size) onto a larger container node: one finger drags the
// container, with deceleration after release and bouncing back into range, the window can clip
// what it shows, and two fingers pinch-zoom within the scale bounds. The content offset is the
// container's position, the zoom scale its scale.
#include "tessera/actions/ActionTween.h"
#include "tessera/base/Array.h"
#include "tessera/base/Rect.h"
#include "tessera/base/Retained.h"
#include "tessera/layers/Layer.h"

namespace tessera {
class Touch;
}  // namespace tessera

namespace tessera::extension {

class ScrollView;

// A delegate or data source a view calls. Not retained (native delegates usually own the view),
// unless the view is asked to hold the engine object behind it.
template <class T>
class DelegatePointer {
public:
    DelegatePointer& operator=(T* pointer) {
        set(pointer, nullptr);
        return *this;
    }
    // The pointer changes before the old holder goes.
    void set(T* pointer, tessera::Object* holder) {
        _pointer = pointer;
        _holder = holder;
    }
    operator T*() const { return _pointer; }
    T* operator->() const { return _pointer; }

private:
    T* _pointer = nullptr;
    tessera::Retained<tessera::Object> _holder;
};

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

class ScrollView : public tessera::Layer, public tessera::ActionTweenDelegate {
public:
    enum class Direction : int { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

    // The scroll distance kept after each decelerating frame.
    static constexpr float kDecelerationFactor = 0.95f;
    // Deceleration stops when both components of the distance are at most this (points).
    static constexpr float kDecelerationStop = 1.0f;
    // Animated offset and zoom changes.
    static constexpr float kAnimationDuration = 0.15f;
    // Bounce room as a fraction of the view size.
    static constexpr float kInsetRatio = 0.2f;
    // A drag starts only after the finger moved this far (inches).
    static constexpr float kMoveInch = 7.0f / 160.0f;

    ScrollView() = default;
    ~ScrollView() override;

    // Each null when initialisation fails.
    static ScrollView* create(const tessera::Size& size, tessera::Node* container = nullptr);
    static ScrollView* create();
    // A null container gives a new empty layer.
    virtual bool initWithViewSize(const tessera::Size& size, tessera::Node* container = nullptr);
    // A 200 x 200 view.
    bool init() override;
    // Targeted at the layer's priority, not swallowing: touches also reach the delegates below.
    void registerWithTouchDispatcher() override;
    // Turning off also ends a drag and forgets the claimed touches.
    void setTouchEnabled(bool enabled) override;

    void setContentOffset(const tessera::Point& offset, bool animated = false);
    tessera::Point getContentOffset();
    void setContentOffsetInDuration(const tessera::Point& offset, float duration);
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    float getZoomScale();
    void setZoomScaleInDuration(float scale, float duration);
    tessera::Point minContainerOffset();
    tessera::Point maxContainerOffset();
    // The container's part is in the window (its bounding box against the visible rectangle).
    bool isNodeVisible(tessera::Node* node);
    void pause(tessera::Object* sender);
    void resume(tessera::Object* sender);
    // The bounds deceleration keeps to while bouncing is on.
    void updateInset();

    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }
    bool isBounceable() const { return _bounceable; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    const tessera::Size& getViewSize() const { return _viewSize; }
    // Also the layer's own content size.
    void setViewSize(const tessera::Size& size);
    tessera::Node* getContainer() const { return _container; }
    // Ignored for null; replaces every child.
    void setContainer(tessera::Node* container);
    Direction getDirection() const { return _direction; }
    virtual void setDirection(Direction direction) { _direction = direction; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    // A delegate that nothing else holds (the script host's forwarders): the view keeps `holder`,
    // the delegate's engine object, alive while it is the delegate.
    void holdDelegate(ScrollViewDelegate* delegate, tessera::Object* holder) { _delegate.set(delegate, holder); }
    bool isClippingToBounds() const { return _clippingToBounds; }
    void setClippingToBounds(bool clipping) { _clippingToBounds = clipping; }
    float getMinScale() const { return _minScale; }
    float getMaxScale() const { return _maxScale; }
    const tessera::Point& getMinInset() const { return _minInset; }
    const tessera::Point& getMaxInset() const { return _maxInset; }
    const tessera::Point& getScrollDistance() const { return _scrollDistance; }
    // The window in world space, with every ancestor's scale.
    tessera::Rect getViewRect();

    // The container's content size.
    void setContentSize(const tessera::Size& size) override;
    const tessera::Size& getContentSize() const override;
    // The container goes to the scroll view, any other child into the container, with anchor (0, 0).
    void addChild(tessera::Node* child) override;
    void addChild(tessera::Node* child, int zOrder) override;
    void addChild(tessera::Node* child, int zOrder, int tag) override;
    void visit() override;

    bool ccTouchBegan(tessera::Touch* touch, void* event) override;
    void ccTouchMoved(tessera::Touch* touch, void* event) override;
    void ccTouchEnded(tessera::Touch* touch, void* event) override;
    void ccTouchCancelled(tessera::Touch* touch, void* event) override;

    // The zoom tween's values arrive here under the key "zoomScale".
    void applyTweenValue(float value, const char* key) override;

protected:
    void relocateContainer(bool animated);
    void decelerateAfterDrag(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(tessera::Node* node);
    void beforeDraw();
    void afterDraw();

    DelegatePointer<ScrollViewDelegate> _delegate;
    Direction _direction = Direction::BOTH;
    bool _dragging = false;
    // Held by the view as well as through the child list: a script may remove it from its parent.
    tessera::Retained<tessera::Node> _container;
    bool _touchMoved = false;
    tessera::Point _maxInset;
    tessera::Point _minInset;
    bool _bounceable = true;
    bool _clippingToBounds = true;
    tessera::Point _scrollDistance;
    tessera::Point _touchPoint;
    float _touchLength = 0;
    tessera::Retained<tessera::Array> _touches;
    tessera::Size _viewSize;
    float _minScale = 1;
    float _maxScale = 1;
    tessera::Rect _parentScissorRect;
    bool _scissorRestored = false;
};

}  // namespace tessera::extension
