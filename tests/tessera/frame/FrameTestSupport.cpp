/*
 * Builds the test process's platform view on first request, hands out the same one afterwards, and
 * rebuilds it if another view has become the shared one.
 */
#include "tests/tessera/frame/FrameTestSupport.h"

#include <GLES2/gl2.h>

#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tessera/platform/linux/EGLView.h"
#include "tests/support/HeadlessGL.h"

namespace frametest {

tessera::CCEAGLView* mainView() {
    static tessera::CCEAGLView* view = nullptr;
    os::gl::Context* context = vorta::test::HeadlessGL::context();
    if (!context) return nullptr;
    if (!view || tessera::CCEAGLView::sharedEGLView() != view) {
        delete view;
        view = tessera::CCEAGLView::viewWithFrame(tessera::Rect(0, 0, 320, 480), tessera::kEAGLColorFormatRGBA8,
                                                  GL_DEPTH_COMPONENT16, false, context, false, 0);
        // The static stays null after a failed creation, so the next call tries again.
        if (!view) return nullptr;
        view->addToWindow();
        view->layoutSubviews();
    }
    tessera::Director* director = tessera::Director::getInstance();
    // A view the director already holds is left in place, so repeated calls are harmless.
    if (!director->getOpenGLView()) director->setOpenGLView(tessera::EGLView::getInstance());
    return view;
}

}  // namespace frametest
