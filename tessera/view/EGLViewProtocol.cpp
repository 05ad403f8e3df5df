/*
 * Converts between surface pixels and design coordinates, and turns raw platform touches into
 * Touch objects for the receiver. setDesignResolutionSize derives the scales and the centred
 * viewport from the screen size, so the screen size has to be set first. Drawing rectangles are
 * multiplied by the scale and shifted by the viewport origin; touches and the scissor query go the
 * opposite way. A new touch takes a slot, moves look it up by platform id, and an end or cancel
 * gives it back. The bit mask, the slot array and the id dictionary describe the same touches and
 * must change together.
 */
#include "tessera/view/EGLViewProtocol.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tessera/base/Dictionary.h"
#include "tessera/base/Integer.h"
#include "tessera/base/Retained.h"
#include "tessera/base/Set.h"
#include "tessera/director/Director.h"
#include "tessera/input/Touch.h"
#include "tessera/view/EGLTouchDelegate.h"

namespace tessera {

namespace {
// One GL view exists, so the touch slots are process-wide. Their storage is never destroyed: a touch
// still down at exit is not released after the engine's singletons are gone.
Retained<Touch>* touchSlots() {
    static auto* slots = new Retained<Touch>[kMaxTouches];
    return slots;
}
// Bit i is set while slot i is taken.
unsigned int s_indexBitsUsed = 0;
Dictionary* s_touchIdToSlot = nullptr;  // platform id -> Integer slot

Dictionary* touchIdMap() {
    if (!s_touchIdToSlot) s_touchIdToSlot = new Dictionary();
    return s_touchIdToSlot;
}

// Takes the lowest free slot, so ids are reused: with slots 0 and 2 taken (mask 101 in binary) the
// next touch gets 1. Returns -1 when all are taken.
int takeFreeSlot() {
    for (int i = 0; i < kMaxTouches; ++i) {
        if (!(s_indexBitsUsed & (1u << i))) {
            s_indexBitsUsed |= (1u << i);
            return i;
        }
    }
    return -1;
}

void freeSlot(int slot) { s_indexBitsUsed &= ~(1u << slot); }
}  // namespace

EGLViewProtocol::EGLViewProtocol() { std::memset(_viewTitle, 0, sizeof(_viewTitle)); }

EGLViewProtocol::~EGLViewProtocol() = default;

const Size& EGLViewProtocol::getScreenFrameSize() const { return _screenSize; }

void EGLViewProtocol::setScreenFrameSize(float width, float height) {
    // The scales, viewport and policy are not recomputed here; they follow at the next
    // setDesignResolutionSize call.
    _screenSize = Size(width, height);
    _designResolutionSize = Size(width, height);
}

// Take a 1200 x 640 screen and a 480 x 320 design: the raw scales are 2.5 and 2. Contain uses 2
// and leaves a 960 x 640 viewport at x = 120. Cover uses 2.5, giving 1200 x 800 at y = -80.
// MatchHeight keeps scale 2 and widens the design to 600; MatchWidth keeps 2.5 and lowers its
// height to 256.
void EGLViewProtocol::setDesignResolutionSize(float width, float height, DesignScalePolicy policy) {
    // A zero side would be a divisor below, so the call leaves the previous mapping untouched.
    if (width == 0.0f || height == 0.0f) return;
    _designResolutionSize.setSize(width, height);
    _scaleX = _screenSize.width / _designResolutionSize.width;
    _scaleY = _screenSize.height / _designResolutionSize.height;
    switch (policy) {
        case DesignScalePolicy::Cover:
            _scaleX = _scaleY = std::max(_scaleX, _scaleY);
            break;
        case DesignScalePolicy::Contain:
            _scaleX = _scaleY = std::min(_scaleX, _scaleY);
            break;
        case DesignScalePolicy::MatchHeight:
            _scaleX = _scaleY;
            // Rounding up keeps the viewport from ending short of the screen edge: 1135 pixels at
            // scale 2 give 568 units, or 1136 pixels.
            _designResolutionSize.width = std::ceil(_screenSize.width / _scaleY);
            break;
        case DesignScalePolicy::MatchWidth:
            _scaleY = _scaleX;
            _designResolutionSize.height = std::ceil(_screenSize.height / _scaleX);
            break;
        // Stretch and Unset keep the two separate scales, so the design fills the screen and may
        // be distorted.
        default:
            break;
    }
    float viewportW = _designResolutionSize.width * _scaleX;
    float viewportH = _designResolutionSize.height * _scaleY;
    // Half of the difference goes to each side. The origin turns negative where the viewport is
    // larger than the screen, as under Cover.
    _viewport.setRect((_screenSize.width - viewportW) / 2, (_screenSize.height - viewportH) / 2, viewportW,
                      viewportH);
    _policy = policy;
    // Comes last, so the director can read the finished scale and viewport, and gets the size as
    // the policy adjusted it.
    Director::getInstance()->onDesignResolutionChanged(_designResolutionSize);
}

const Size& EGLViewProtocol::getDesignSize() const { return _designResolutionSize; }

Size EGLViewProtocol::getVisibleSize() const {
    // Only Cover pushes part of the design off the screen. In the 1200 x 640 example 480 x 256
    // units remain visible.
    if (_policy == DesignScalePolicy::Cover)
        return Size(_screenSize.width / _scaleX, _screenSize.height / _scaleY);
    return _designResolutionSize;
}

Point EGLViewProtocol::getVisibleOrigin() const {
    // Half of the hidden part lies before the visible area: (320 - 256) / 2 = 32 units at the
    // bottom in that example.
    if (_policy == DesignScalePolicy::Cover)
        return Point((_designResolutionSize.width - _screenSize.width / _scaleX) / 2,
                     (_designResolutionSize.height - _screenSize.height / _scaleY) / 2);
    return Point();
}

void EGLViewProtocol::setTouchReceiver(EGLTouchDelegate* receiver) { _delegate = receiver; }

void EGLViewProtocol::setViewportInPoints(float x, float y, float w, float h) {
    // GL takes whole pixels, so the casts drop the fractions. The viewport origin is added to the
    // position but not to the size.
    glViewport(static_cast<GLint>(x * _scaleX + _viewport.origin.x), static_cast<GLint>(y * _scaleY + _viewport.origin.y),
               static_cast<GLsizei>(w * _scaleX), static_cast<GLsizei>(h * _scaleY));
}

void EGLViewProtocol::setScissorRectInPoints(float x, float y, float w, float h) {
    glScissor(static_cast<GLint>(x * _scaleX + _viewport.origin.x), static_cast<GLint>(y * _scaleY + _viewport.origin.y),
              static_cast<GLsizei>(w * _scaleX), static_cast<GLsizei>(h * _scaleY));
}

bool EGLViewProtocol::isScissorTestOn() { return glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE; }

Rect EGLViewProtocol::getScissorRectInPoints() {
    // Undoes the mapping of setScissorRectInPoints. Fractions dropped there do not come back, so
    // the result can differ slightly from the rectangle that was set.
    GLfloat box[4] = {0, 0, 0, 0};
    glGetFloatv(GL_SCISSOR_BOX, box);
    return Rect((box[0] - _viewport.origin.x) / _scaleX, (box[1] - _viewport.origin.y) / _scaleY, box[2] / _scaleX,
                box[3] / _scaleY);
}

void EGLViewProtocol::setViewTitle(const char* title) {
    if (!title || !*title) return;
    // strncpy writes no terminator when the title fills the space, hence the explicit one. At most
    // 49 bytes of the title are kept.
    std::strncpy(_viewTitle, title, sizeof(_viewTitle) - 1);
    _viewTitle[sizeof(_viewTitle) - 1] = '\0';
}

// ---- touch mapping ----

void EGLViewProtocol::handleTouchesBegin(int count, intptr_t ids[], float xs[], float ys[]) {
    Set* set = Set::create();
    Dictionary* map = touchIdMap();
    for (int i = 0; i < count; ++i) {
        if (map->objectForKey(ids[i])) continue;  // already down
        int slot = takeFreeSlot();
        if (slot < 0) continue;  // every slot is taken: the touch is dropped
        Touch* touch = new Touch();
        touchSlots()[slot] = adoptRetained(touch);
        // The slot number, not the platform id, becomes the touch's id, which keeps ids between 0
        // and kMaxTouches - 1.
        touch->setTouchInfo(slot, (xs[i] - _viewport.origin.x) / _scaleX, (ys[i] - _viewport.origin.y) / _scaleY);
        map->setObject(Integer::create(slot), ids[i]);
        set->addObject(touch);
    }
    // Nothing is sent when each touch of the batch was already down or was dropped.
    if (set->count() == 0) return;
    if (_delegate) _delegate->touchesBegan(set, nullptr);
}

void EGLViewProtocol::handleTouchesMove(int count, intptr_t ids[], float xs[], float ys[]) {
    Set* set = Set::create();
    Dictionary* map = touchIdMap();
    for (int i = 0; i < count; ++i) {
        auto* slotValue = static_cast<Integer*>(map->objectForKey(ids[i]));
        if (!slotValue) continue;
        Touch* touch = touchSlots()[slotValue->getValue()];
        if (!touch) return;  // a slot without its touch: nothing of this batch is sent
        touch->setTouchInfo(slotValue->getValue(), (xs[i] - _viewport.origin.x) / _scaleX,
                            (ys[i] - _viewport.origin.y) / _scaleY);
        set->addObject(touch);
    }
    if (set->count() == 0) return;
    if (_delegate) _delegate->touchesMoved(set, nullptr);
}

void EGLViewProtocol::handleTouchesOfEndOrCancel(TouchPhase phase, int count, intptr_t ids[], float xs[], float ys[]) {
    Set* set = Set::create();
    Dictionary* map = touchIdMap();
    for (int i = 0; i < count; ++i) {
        auto* slotValue = static_cast<Integer*>(map->objectForKey(ids[i]));
        if (!slotValue) continue;
        int slot = slotValue->getValue();
        Touch* touch = touchSlots()[slot];
        if (!touch) break;  // the set built so far is still sent
        touch->setTouchInfo(slot, (xs[i] - _viewport.origin.x) / _scaleX, (ys[i] - _viewport.origin.y) / _scaleY);
        set->addObject(touch);
        // The set keeps the touch alive while it is dispatched.
        touchSlots()[slot].reset();
        // Slot and id are free before the receiver is called, so the slot count it can query no
        // longer includes these touches.
        freeSlot(slot);
        map->removeObjectForKey(ids[i]);
    }
    // Unlike begin and move, an empty set is sent too, for example when none of the ids is known.
    // Receivers have to accept that.
    if (!_delegate) return;
    if (phase == kTouchCancelled)
        _delegate->touchesCancelled(set, nullptr);
    else
        _delegate->touchesEnded(set, nullptr);
}

void EGLViewProtocol::handleTouchesEnd(int count, intptr_t ids[], float xs[], float ys[]) {
    handleTouchesOfEndOrCancel(kTouchEnded, count, ids, xs, ys);
}

void EGLViewProtocol::handleTouchesCancel(int count, intptr_t ids[], float xs[], float ys[]) {
    handleTouchesOfEndOrCancel(kTouchCancelled, count, ids, xs, ys);
}

int EGLViewProtocol::getUsedTouchSlotCount() {
    int n = 0;
    for (int i = 0; i < kMaxTouches; ++i)
        if (s_indexBitsUsed & (1u << i)) ++n;
    return n;
}

bool EGLViewProtocol::isTouchSlotUsed(int slot) {
    // The range test must come before the shift, since shifting by a negative or too large count
    // is undefined.
    return slot >= 0 && slot < kMaxTouches && (s_indexBitsUsed & (1u << slot)) != 0;
}

void EGLViewProtocol::resetTouchSlots() {
    // Clears all three records together: a leftover bit would block its slot, and a leftover id
    // would make a new touch look as if it were already down.
    for (int slot = 0; slot < kMaxTouches; ++slot) touchSlots()[slot].reset();
    s_indexBitsUsed = 0;
    if (s_touchIdToSlot) s_touchIdToSlot->removeAllObjects();
}

}  // namespace tessera
