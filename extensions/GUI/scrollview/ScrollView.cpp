/*
 * Turns touches into container moves and scale changes. A first finger starts a drag whose steps
 * go through setContentOffset; lifting it schedules a per-frame deceleration, which ends by
 * animating the container back into range. A second finger, arriving before the drag has moved,
 * switches to a pinch that goes through setZoomScale. The list of claimed touches together with
 * the dragging and moved flags decides which of these runs, and the scheduled callbacks read the
 * same flags to stop themselves. Drawing wraps the children in a scissor rectangle computed from
 * the view's world position and scale.
 */
#include "extensions/GUI/scrollview/ScrollView.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tessera/actions/CallFuncN.h"
#include "tessera/actions/MoveTo.h"
#include "tessera/actions/Sequence.h"
#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/director/Director.h"
#include "tessera/effects/GridBase.h"
#include "tessera/input/Touch.h"
#include "tessera/input/TouchDispatcher.h"
#include "tessera/platform/linux/EGLView.h"
#include "tessera/platform/linux/ScreenDPI.h"
#include "tessera/scheduler/Timer.h"

namespace tessera::extension {

namespace {

// A distance on the screen in inches: design points through the view's mean scale and the DPI.
float scrollDistanceInInches(float points) {
    tessera::EGLView* view = tessera::Director::getInstance()->getOpenGLView();
    // Without a GL view the scale counts as 1, so the distance depends on the DPI alone.
    const float scale = view ? (view->getScaleX() + view->getScaleY()) / 2 : 1.0f;
    return points * scale / static_cast<float>(tessera::getScreenDPI());
}

}  // namespace

ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create(const tessera::Size& size, tessera::Node* container) {
    return tessera::makeAutoreleased<ScrollView>(&ScrollView::initWithViewSize, size, container);
}

ScrollView* ScrollView::create() { return tessera::makeAutoreleased<ScrollView>(); }

bool ScrollView::initWithViewSize(const tessera::Size& size, tessera::Node* container) {
    if (!Layer::init()) return false;
    _container = container;
    if (!_container) {
        _container = tessera::Layer::create();
        if (!_container) return false;
        _container->ignoreAnchorPointForPosition(false);
        _container->setAnchorPoint(tessera::Point(0, 0));
    }
    setViewSize(size);
    setTouchEnabled(true);
    _touches = tessera::adoptRetained(new tessera::Array());
    // Assigning through DelegatePointer also drops any held engine object, so a delegate has to be
    // set after initialisation.
    _delegate = nullptr;
    _bounceable = true;
    _clippingToBounds = true;
    _direction = Direction::BOTH;
    _container->setPosition(tessera::Point(0, 0));
    _touchLength = 0;
    // _container is already set to this node, so addChild puts it under the view itself and not
    // into the container.
    addChild(_container);
    _minScale = _maxScale = 1.0f;
    return true;
}

bool ScrollView::init() { return initWithViewSize(tessera::Size(200, 200), nullptr); }

void ScrollView::registerWithTouchDispatcher() {
    tessera::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

void ScrollView::setTouchEnabled(bool enabled) {
    Layer::setTouchEnabled(enabled);
    if (!enabled) {
        _dragging = false;
        _touchMoved = false;
        // The touch list is created late in initWithViewSize, so it can still be null here.
        if (_touches) _touches->removeAllObjects();
    }
}

// ---- offsets ----

// A view made without initialisation has no container: it has no offset, zoom or touches.
tessera::Point ScrollView::getContentOffset() { return _container ? _container->getPosition() : tessera::Point(); }

// The clamp applies to immediate changes while bouncing is off; the animated path returns before
// it, so relocateContainer clamps its target itself before asking for an animation.
void ScrollView::setContentOffset(const tessera::Point& givenOffset, bool animated) {
    if (!_container) return;
    if (animated) {
        setContentOffsetInDuration(givenOffset, kAnimationDuration);
        return;
    }
    tessera::Point offset = givenOffset;
    if (!_bounceable) {
        const tessera::Point minOffset = minContainerOffset();
        const tessera::Point maxOffset = maxContainerOffset();
        // When the container is smaller than the view, the minimum exceeds the maximum and the
        // outer max lets the minimum win: a width of 100 in a view of 200 gives x = max(100,
        // min(0, x)) = 100.
        offset.x = std::max(minOffset.x, std::min(maxOffset.x, offset.x));
        offset.y = std::max(minOffset.y, std::min(maxOffset.y, offset.y));
    }
    _container->setPosition(offset);
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffsetInDuration(const tessera::Point& offset, float duration) {
    if (!_container) return;
    // A container taken out of the view does not run: an animation on it would wait (holding the
    // view through its end call) for ever, so it moves at once.
    if (_container->getParent() != this) {
        setContentOffset(offset);
        return;
    }
    tessera::FiniteTimeAction* scroll = tessera::MoveTo::create(duration, offset);
    tessera::FiniteTimeAction* expire =
        tessera::CallFuncN::create(this, callfuncN_selector(ScrollView::stoppedAnimatedScroll));
    // The move and its end call run in sequence on the container, while the callback scheduled on
    // the view reports the intermediate positions to the delegate. The end call unschedules that
    // callback and reports the final position.
    _container->runAction(tessera::Sequence::createWithTwoActions(scroll, expire));
    schedule(schedule_selector(ScrollView::performedAnimatedScroll));
}

void ScrollView::performedAnimatedScroll(float) {
    // While a finger drags, setContentOffset reports each step to the delegate, so this callback
    // retires.
    if (_dragging) {
        unschedule(schedule_selector(ScrollView::performedAnimatedScroll));
        return;
    }
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::stoppedAnimatedScroll(tessera::Node*) {
    unschedule(schedule_selector(ScrollView::performedAnimatedScroll));
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

// The lowest offset puts the container's far edge on the view's far edge. A view 200 wide over a
// container 500 wide at scale 1 gives 200 - 500 = -300; at scale 2 it gives -800.
tessera::Point ScrollView::minContainerOffset() {
    if (!_container) return tessera::Point(_viewSize.width, _viewSize.height);
    const tessera::Size& size = _container->getContentSize();
    return tessera::Point(_viewSize.width - size.width * _container->getScaleX(),
                          _viewSize.height - size.height * _container->getScaleY());
}

tessera::Point ScrollView::maxContainerOffset() { return tessera::Point(0, 0); }

// Widens the offset range by the bounce room on both sides. For a view 200 wide with offsets from
// -300 to 0, the room is 0.2 * 200 = 40 and the insets become -340 and 40. They are stored values,
// computed from the view size, container size and scale at the time of the call.
void ScrollView::updateInset() {
    if (!_container) return;
    const tessera::Point room(kInsetRatio * _viewSize.width, kInsetRatio * _viewSize.height);
    _maxInset = maxContainerOffset() + room;
    _minInset = minContainerOffset() - room;
}

// Brings the container back into the range without bounce room, on the axes the direction allows.
// If it is already inside, nothing moves and the delegate hears nothing.
void ScrollView::relocateContainer(bool animated) {
    if (!_container) return;
    const tessera::Point oldPoint = _container->getPosition();
    const tessera::Point minOffset = minContainerOffset();
    const tessera::Point maxOffset = maxContainerOffset();
    float x = oldPoint.x;
    float y = oldPoint.y;
    if (_direction == Direction::BOTH || _direction == Direction::HORIZONTAL)
        x = std::max(minOffset.x, std::min(maxOffset.x, x));
    if (_direction == Direction::BOTH || _direction == Direction::VERTICAL)
        y = std::max(minOffset.y, std::min(maxOffset.y, y));
    if (y != oldPoint.y || x != oldPoint.x) setContentOffset(tessera::Point(x, y), animated);
}

// Runs each frame after a drag is released: it moves the container by the last drag step and
// shrinks that step to 95 percent. A new finger sets _dragging, which ends the run on the next
// call. A release step of 10 points falls below 1 on the 45th call (about 0.99), after roughly 180
// points of travel if no bound is met first.
void ScrollView::decelerateAfterDrag(float) {
    if (_dragging || !_container) {
        unschedule(schedule_selector(ScrollView::decelerateAfterDrag));
        return;
    }
    _container->setPosition(_container->getPosition() + _scrollDistance);
    // With bouncing the container may run into the inset room before it is pulled back; without it
    // the plain offset range is the limit.
    const tessera::Point maxInset = _bounceable ? _maxInset : maxContainerOffset();
    const tessera::Point minInset = _bounceable ? _minInset : minContainerOffset();
    const float newX = _container->getPositionX();
    const float newY = _container->getPositionY();
    _scrollDistance = _scrollDistance * kDecelerationFactor;
    // The position was already changed above; passing it through setContentOffset applies the
    // clamp when bouncing is off and notifies the delegate.
    setContentOffset(tessera::Point(newX, newY));
    if ((std::fabs(_scrollDistance.x) <= kDecelerationStop && std::fabs(_scrollDistance.y) <= kDecelerationStop) ||
        newY >= maxInset.y || newY <= minInset.y || newX >= maxInset.x || newX <= minInset.x) {
        unschedule(schedule_selector(ScrollView::decelerateAfterDrag));
        // Animates the container back if it stopped in the bounce room; inside the range this does
        // nothing.
        relocateContainer(true);
    }
}

// ---- zoom ----

float ScrollView::getZoomScale() { return _container ? _container->getScale() : 1.0f; }

// Scales about a fixed point: the pinch midpoint, or the middle of the view when _touchLength is
// 0. The point's place in the container is taken before scaling, its new world position after, and
// the container moves by the difference. For an unscaled 200 x 200 view at the world origin, going
// from 1 to 2 with the container at (0, 0) sends (100, 100) to (200, 200), so the container moves
// to (-100, -100).
void ScrollView::setZoomScale(float scale) {
    if (!_container || _container->getScale() == scale) return;
    tessera::Point centre =
        _touchLength == 0 ? tessera::Point(_viewSize.width * 0.5f, _viewSize.height * 0.5f) : _touchPoint;
    centre = convertToWorldSpace(centre);
    const tessera::Point oldCentre = _container->convertToNodeSpace(centre);
    // Initialisation sets both bounds to 1, which pins the scale at 1 until they are widened.
    _container->setScale(std::max(_minScale, std::min(_maxScale, scale)));
    const tessera::Point newCentre = _container->convertToWorldSpace(oldCentre);
    const tessera::Point offset = centre - newCentre;
    if (_delegate) _delegate->scrollViewDidZoom(this);
    setContentOffset(_container->getPosition() + offset);
}

void ScrollView::setZoomScale(float scale, bool animated) {
    if (animated)
        setZoomScaleInDuration(scale, kAnimationDuration);
    else
        setZoomScale(scale);
}

void ScrollView::setZoomScaleInDuration(float scale, float duration) {
    if (duration > 0) {
        if (_container && _container->getScale() != scale)
            runAction(tessera::ActionTween::create(duration, "zoomScale", _container->getScale(), scale));
    } else {
        setZoomScale(scale);
    }
}

void ScrollView::applyTweenValue(float value, const char* key) {
    // Each value takes the ordinary zoom path, so the scale bounds and the fixed centre hold
    // during the animation too.
    if (key && std::strcmp(key, "zoomScale") == 0) setZoomScale(value);
}

// ---- children and sizes ----

void ScrollView::setViewSize(const tessera::Size& size) {
    _viewSize = size;
    // Calls the Node version explicitly, because this class's own setContentSize resizes the
    // container instead.
    Node::setContentSize(size);
}

void ScrollView::setContainer(tessera::Node* container) {
    if (!container) return;
    // Held across the removal: the new container may be one of the children being removed.
    tessera::Retained<tessera::Node> keep(container);
    removeAllChildrenWithCleanup(true);
    // Must come before addChild, which would otherwise put the new container inside the old one.
    _container = container;
    _container->ignoreAnchorPointForPosition(false);
    _container->setAnchorPoint(tessera::Point(0, 0));
    addChild(_container);
    setViewSize(_viewSize);
}

void ScrollView::setContentSize(const tessera::Size& size) {
    if (!_container) return;
    _container->setContentSize(size);
    // The insets depend on the container's size, so they are recomputed with every change made
    // here.
    updateInset();
}

// Reports the container's size, matching setContentSize; the window's own size comes from
// getViewSize.
const tessera::Size& ScrollView::getContentSize() const {
    return _container ? _container->getContentSize() : Node::getContentSize();
}

void ScrollView::addChild(tessera::Node* child, int zOrder, int tag) {
    if (!child) return;
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(tessera::Point(0, 0));
    // The other two overloads end up here, so this test alone decides between view and container.
    // Without a container the child goes to the view directly.
    if (_container && _container != child)
        _container->addChild(child, zOrder, tag);
    else
        Layer::addChild(child, zOrder, tag);
}

void ScrollView::addChild(tessera::Node* child, int zOrder) {
    if (!child) return;
    addChild(child, zOrder, child->getTag());
}

void ScrollView::addChild(tessera::Node* child) {
    if (!child) return;
    addChild(child, child->getZOrder(), child->getTag());
}

bool ScrollView::isNodeVisible(tessera::Node* node) {
    if (!node) return false;
    const tessera::Point offset = getContentOffset();
    const float scale = getZoomScale();
    // The window expressed in the container's coordinates. With an offset of (-100, 0), scale 2
    // and a 200 x 200 view, it starts at (50, 0) and measures 100 x 100.
    const tessera::Rect viewRect(-offset.x / scale, -offset.y / scale, _viewSize.width / scale,
                                 _viewSize.height / scale);
    return viewRect.intersectsRect(node->getBoundingBox());
}

// Pauses the container and its direct children; resume walks the same nodes, children first.
void ScrollView::pause(tessera::Object*) {
    if (!_container) return;
    _container->pauseSchedulerAndActions();
    if (tessera::Array* children = _container->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i)
            static_cast<tessera::Node*>(children->getObjectAtIndex(i))->pauseSchedulerAndActions();
    }
}

void ScrollView::resume(tessera::Object*) {
    if (!_container) return;
    if (tessera::Array* children = _container->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i)
            static_cast<tessera::Node*>(children->getObjectAtIndex(i))->resumeSchedulerAndActions();
    }
    _container->resumeSchedulerAndActions();
}

tessera::Rect ScrollView::getViewRect() {
    tessera::Point screenPos = convertToWorldSpace(tessera::Point(0, 0));
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    // The world rectangle is built from the origin and the product of the scales up the parent
    // chain; rotation does not enter into its size.
    for (tessera::Node* p = getParent(); p; p = p->getParent()) {
        scaleX *= p->getScaleX();
        scaleY *= p->getScaleY();
    }
    // A mirrored ancestor puts the origin on the other side; the rectangle keeps a positive size.
    if (scaleX < 0) {
        // With an origin at 300, a width of 200 and a scale of -1, x becomes 100 and the scale 1,
        // covering the same span from 100 to 300.
        screenPos.x += _viewSize.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0) {
        screenPos.y += _viewSize.height * scaleY;
        scaleY = -scaleY;
    }
    return tessera::Rect(screenPos.x, screenPos.y, _viewSize.width * scaleX, _viewSize.height * scaleY);
}

// ---- drawing ----

void ScrollView::beforeDraw() {
    if (!_clippingToBounds) return;
    tessera::EGLView* view = tessera::Director::getInstance()->getOpenGLView();
    if (!view) return;
    _scissorRestored = false;
    const tessera::Rect frame = getViewRect();
    // A scissor already in force, such as that of an enclosing scroll view, is saved and narrowed
    // to the overlap. A frame spanning x 50 to 250 inside one spanning 100 to 200 gives x = 100
    // and width 100.
    if (view->isScissorTestOn()) {
        _scissorRestored = true;
        _parentScissorRect = view->getScissorRectInPoints();
        if (frame.intersectsRect(_parentScissorRect)) {
            const float x = std::max(frame.getMinX(), _parentScissorRect.getMinX());
            const float y = std::max(frame.getMinY(), _parentScissorRect.getMinY());
            const float xx = std::min(frame.getMaxX(), _parentScissorRect.getMaxX());
            const float yy = std::min(frame.getMaxY(), _parentScissorRect.getMaxY());
            view->setScissorRectInPoints(x, y, xx - x, yy - y);
        }
    } else {
        glEnable(GL_SCISSOR_TEST);
        view->setScissorRectInPoints(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
    }
}

void ScrollView::afterDraw() {
    if (!_clippingToBounds) return;
    tessera::EGLView* view = tessera::Director::getInstance()->getOpenGLView();
    if (!view) return;
    // _scissorRestored tells which case beforeDraw met: the earlier rectangle is put back, or the
    // test that beforeDraw enabled is turned off. Leaving either out would clip whatever is drawn
    // next.
    if (_scissorRestored) {
        view->setScissorRectInPoints(_parentScissorRect.origin.x, _parentScissorRect.origin.y,
                                     _parentScissorRect.size.width, _parentScissorRect.size.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// Replaces the node's usual drawing walk so that the scissor surrounds the view and its children.
// The grid's capture opens before the transform and closes after the clip is undone, and the
// matrix push and pop enclose everything.
void ScrollView::visit() {
    if (!isVisible()) return;
    kmGLPushMatrix();
    tessera::GridBase* grid = activeGrid();
    if (grid) {
        grid->beforeDraw();
        transformAncestors();
    }
    transform();
    beforeDraw();
    tessera::Array* children = getChildren();
    if (children && children->count() > 0) {
        sortAllChildren();
        unsigned int i = 0;
        // The index carries over to the second loop: after sorting, children with a negative z
        // order are drawn behind the view's own draw and the rest in front of it.
        for (; i < children->count(); ++i) {
            auto* child = static_cast<tessera::Node*>(children->getObjectAtIndex(i));
            if (child->getZOrder() >= 0) break;
            child->visit();
        }
        draw();
        for (; i < children->count(); ++i) static_cast<tessera::Node*>(children->getObjectAtIndex(i))->visit();
    } else {
        draw();
    }
    afterDraw();
    if (grid) grid->afterDraw(this);
    kmGLPopMatrix();
}

// ---- touches ----

bool ScrollView::ccTouchBegan(tessera::Touch* touch, void*) {
    if (!isVisible() || !_container || !_touches) return false;
    const tessera::Rect frame = getViewRect();
    // Once a drag has moved, no further finger is claimed until the list empties, so a running
    // drag cannot turn into a pinch.
    if (_touches->count() > 2 || _touchMoved ||
        !frame.containsPoint(_container->convertToWorldSpace(_container->convertTouchToNodeSpace(touch)))) {
        return false;
    }
    if (!_touches->containsObject(touch)) _touches->addObject(touch);
    if (_touches->count() == 1) {
        _touchPoint = convertTouchToNodeSpace(touch);
        _touchMoved = false;
        _dragging = true;
        // Clears the speed left over from an earlier drag; a deceleration still scheduled stops
        // itself because _dragging is now set.
        _scrollDistance = tessera::Point(0, 0);
        _touchLength = 0;
    } else if (_touches->count() == 2) {
        auto* first = static_cast<tessera::Touch*>(_touches->getObjectAtIndex(0));
        auto* second = static_cast<tessera::Touch*>(_touches->getObjectAtIndex(1));
        const tessera::Point a = convertTouchToNodeSpace(first);
        const tessera::Point b = convertTouchToNodeSpace(second);
        // The midpoint is kept in the view's coordinates, as setZoomScale expects, while the
        // finger distance below is measured in the container's.
        _touchPoint = tessera::Point((a.x + b.x) / 2, (a.y + b.y) / 2);
        const tessera::Point ca = _container->convertTouchToNodeSpace(first);
        const tessera::Point cb = _container->convertTouchToNodeSpace(second);
        _touchLength = std::hypot(ca.x - cb.x, ca.y - cb.y);
        // Switches from drag to pinch. The flag stays off when one finger lifts, so the remaining
        // one does not start scrolling from a stale point.
        _dragging = false;
    }
    return true;
}

void ScrollView::ccTouchMoved(tessera::Touch* touch, void*) {
    if (!isVisible() || !_touches) return;
    if (!_touches->containsObject(touch)) return;
    if (_touches->count() == 1 && _dragging) {
        const tessera::Rect frame = getViewRect();
        const tessera::Point newPoint =
            convertTouchToNodeSpace(static_cast<tessera::Touch*>(_touches->getObjectAtIndex(0)));
        tessera::Point moveDistance = newPoint - _touchPoint;
        float distance;
        if (_direction == Direction::VERTICAL)
            distance = moveDistance.y;
        else if (_direction == Direction::HORIZONTAL)
            distance = moveDistance.x;
        else
            distance = std::hypot(moveDistance.x, moveDistance.y);
        // Small movements do not count as a drag. At scale 1 and 160 DPI the threshold of 7/160
        // inch is 7 points, measured along the scroll axis or diagonally when both axes are free.
        if (!_touchMoved && std::fabs(scrollDistanceInInches(distance)) < kMoveInch) return;
        // The step that starts the drag only takes up the slack.
        if (!_touchMoved) moveDistance = tessera::Point(0, 0);
        _touchPoint = newPoint;
        _touchMoved = true;
        // Outside the window the container stays put, but _touchPoint has already followed the
        // finger, so coming back in causes no jump.
        if (frame.containsPoint(convertToWorldSpace(newPoint))) {
            if (_direction == Direction::VERTICAL)
                moveDistance = tessera::Point(0, moveDistance.y);
            else if (_direction == Direction::HORIZONTAL)
                moveDistance = tessera::Point(moveDistance.x, 0);
            _scrollDistance = moveDistance;
            setContentOffset(_container->getPosition() + moveDistance);
        }
    } else if (_touches->count() == 2 && !_dragging) {
        const tessera::Point a =
            _container->convertTouchToNodeSpace(static_cast<tessera::Touch*>(_touches->getObjectAtIndex(0)));
        const tessera::Point b =
            _container->convertTouchToNodeSpace(static_cast<tessera::Touch*>(_touches->getObjectAtIndex(1)));
        const float length = std::hypot(a.x - b.x, a.y - b.y);
        // Container coordinates shrink as the scale grows, so the ratio corrects itself. From
        // scale 1 and a length of 100, spreading to 150 gives 1.5; the same fingers then measure
        // 150 / 1.5 = 100 and the scale holds, provided the bounds allow 1.5.
        setZoomScale(getZoomScale() * length / _touchLength);
    }
}

void ScrollView::ccTouchEnded(tessera::Touch* touch, void*) {
    if (!isVisible() || !_touches) return;
    if (_touches->containsObject(touch)) {
        // Tested before the touch is removed, while the count still includes it. The flag
        // _dragging is cleared below, before the scheduled callback first runs, or that callback
        // would stop at once.
        if (_touches->count() == 1 && _touchMoved) schedule(schedule_selector(ScrollView::decelerateAfterDrag));
        _touches->removeObject(touch);
    }
    if (_touches->count() == 0) {
        _dragging = false;
        _touchMoved = false;
    }
}

// Forgets the touch as ccTouchEnded does, but schedules no deceleration.
void ScrollView::ccTouchCancelled(tessera::Touch* touch, void*) {
    if (!isVisible() || !_touches) return;
    _touches->removeObject(touch);
    if (_touches->count() == 0) {
        _dragging = false;
        _touchMoved = false;
    }
}

}  // namespace tessera::extension
