#pragma once
// The engine's view of the GL surface: the screen frame in pixels, the design resolution game
// coordinates are expressed in, the scale and viewport that map one onto the other, and the
// mapping of the platform's raw touches (pixels, platform ids) onto engine touches in design
// coordinates with small stable ids, handed to the touch receiver.
#include <cstdint>

#include "tessera/base/Rect.h"
#include "tessera/base/Size.h"
#include "tessera/base/Point.h"
#include "tessera/input/TouchPhase.h"

namespace tessera {

class EGLTouchDelegate;

enum class DesignScalePolicy : int {
    Stretch = 0,
    Cover = 1,
    Contain = 2,
    MatchHeight = 3,
    MatchWidth = 4,
    Unset = 5,
};

// At most this many touches are live at once.
inline constexpr int kMaxTouches = 5;

class EGLViewProtocol {
public:
    EGLViewProtocol();
    virtual ~EGLViewProtocol();

    virtual void end() = 0;
    virtual bool isContextReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setTextInputKeyboardShown(bool open) = 0;

    virtual const Size& getScreenFrameSize() const;
    // Sets the frame size and also the design resolution size.
    virtual void setScreenFrameSize(float width, float height);
    virtual Size getVisibleSize() const;
    virtual Point getVisibleOrigin() const;
    virtual void setDesignResolutionSize(float width, float height, DesignScalePolicy policy);
    virtual const Size& getDesignSize() const;
    virtual void setTouchReceiver(EGLTouchDelegate* receiver);
    virtual void setViewportInPoints(float x, float y, float w, float h);
    virtual void setScissorRectInPoints(float x, float y, float w, float h);
    virtual bool isScissorTestOn();
    virtual Rect getScissorRectInPoints();
    virtual void setViewTitle(const char* title);
    virtual void handleTouchesBegin(int count, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int count, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesEnd(int count, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int count, intptr_t ids[], float xs[], float ys[]);

    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    const Rect& getViewportRect() const { return _viewport; }
    DesignScalePolicy getResolutionPolicy() const { return _policy; }
    const char* getViewTitle() const { return _viewTitle; }
    EGLTouchDelegate* getTouchReceiver() const { return _delegate; }

    // The process-wide touch slots: how many are taken, and whether a slot is.
    static int getUsedTouchSlotCount();
    static bool isTouchSlotUsed(int slot);
    // Gives back every slot (the touches are released) and forgets every platform id.
    static void resetTouchSlots();

protected:
    void handleTouchesOfEndOrCancel(TouchPhase phase, int count, intptr_t ids[], float xs[], float ys[]);

    EGLTouchDelegate* _delegate = nullptr;  // not owned
    Size _screenSize;
    Size _designResolutionSize;
    Rect _viewport;
    char _viewTitle[50];
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    DesignScalePolicy _policy = DesignScalePolicy::Unset;
};

}  // namespace tessera
