/*
 * Ties the main run loop's frame source to the director. Starting the loop or changing the
 * interval drops the present source and adds one that calls doCaller, which prepares the GL
 * context and runs one pass of the director's main loop.
 */
#include "tessera/director/CCDirectorCaller.h"

#include "os/gl/Context.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"

namespace tessera {

namespace {
CCDirectorCaller* s_sharedDirectorCaller = nullptr;
}

CCDirectorCaller* CCDirectorCaller::sharedDirectorCaller() {
    if (!s_sharedDirectorCaller) s_sharedDirectorCaller = new CCDirectorCaller();
    return s_sharedDirectorCaller;
}

void CCDirectorCaller::destroy() {
    delete s_sharedDirectorCaller;
    s_sharedDirectorCaller = nullptr;
}

CCDirectorCaller::~CCDirectorCaller() { invalidate(); }

void CCDirectorCaller::invalidate() {
    if (_displayLink.valid()) _displayLink.invalidate();
    // The empty source makes isRunning false and lets this be called again without effect.
    _displayLink = os::FrameSource();
}

void CCDirectorCaller::startMainLoop() {
    invalidate();
    _displayLink = os::RunLoop::main().addFrameSource(_interval.load(), [this] { doCaller(); });
}

void CCDirectorCaller::setAnimationInterval(double seconds) {
    // The old source goes first, or two of them would drive the director. Since a new one is
    // always added, this call also starts a loop that was stopped.
    invalidate();
    _interval.store(static_cast<int>(seconds * 60.0));
    _displayLink = os::RunLoop::main().addFrameSource(_interval.load(), [this] { doCaller(); });
}

void CCDirectorCaller::doCaller() {
    if (CCEAGLView* view = CCEAGLView::sharedEGLView()) {
        // The frame's GL calls act on whichever context is current, so this comes before the main
        // loop.
        if (os::gl::Context* context = view->context()) context->makeCurrent();
    }
    Director::getInstance()->mainLoop();
}

}  // namespace tessera
