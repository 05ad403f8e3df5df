/*
 * Relays the engine's view calls to the shared platform view, looking it up on each call and doing
 * nothing to it when there is none. Only the screen size is copied, once, when the instance is
 * made, so the platform view should exist before the first getInstance.
 */
#include "tessera/platform/linux/EGLView.h"

#include "tessera/platform/linux/CCEAGLView.h"

namespace tessera {

EGLView* EGLView::getInstance() {
    static EGLView instance;
    return &instance;
}

EGLView::EGLView() {
    if (CCEAGLView* view = CCEAGLView::sharedEGLView()) {
        _screenSize = Size(static_cast<float>(view->getWidth()), static_cast<float>(view->getHeight()));
        _designResolutionSize = _screenSize;
    }
}

void EGLView::end() {
    if (CCEAGLView* view = CCEAGLView::sharedEGLView()) view->removeFromSuperview();
}

bool EGLView::isContextReady() { return CCEAGLView::sharedEGLView() != nullptr; }

void EGLView::swapBuffers() {
    if (CCEAGLView* view = CCEAGLView::sharedEGLView()) view->swapBuffers();
}

void EGLView::setTextInputKeyboardShown(bool open) {
    CCEAGLView* view = CCEAGLView::sharedEGLView();
    if (!view) return;
    if (open)
        view->becomeFirstResponder();
    else
        view->resignFirstResponder();
}

bool EGLView::setContentScaleFactor(float contentScaleFactor) {
    _scaleX = _scaleY = contentScaleFactor;
    // The layout waits for the next run loop pass, so the buffers keep their size when this
    // returns.
    if (CCEAGLView* view = CCEAGLView::sharedEGLView()) view->setNeedsLayout();
    return true;
}

}  // namespace tessera
