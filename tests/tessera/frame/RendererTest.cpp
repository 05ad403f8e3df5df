/*
 * Checks the GL surface behind a view and the director's frame timing against a real, headless GL
 * context. The surface tests create a view from a format combination, query the buffers the
 * renderer made, draw two colours and read them back after presenting. The director tests drive
 * frames by hand from a manual clock. Most GL calls here work on whatever is bound at that moment,
 * so the order of binds and queries matters. Where GL can't be had, the tests that need it skip.
 */
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "os/foundation/Settings.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCES2Renderer.h"
#include "tessera/scheduler/Scheduler.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tessera/platform/linux/EGLView.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/frame/FrameTestSupport.h"

namespace {

using tessera::CCEAGLView;

// The first three fields are the request, the rest what GL must report. A depthFormat of 0 asks
// for no depth buffer, and zero depthBits or stencilBits means that nothing may be attached there.
struct SurfaceCase {
    const char* colorFormat;
    GLenum depthFormat;
    bool multisampling;
    GLint colorInternalFormat;
    GLint depthBits, stencilBits;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SurfaceCase; without it a failing case is printed as raw bytes.
void PrintTo(const SurfaceCase& c, std::ostream* os) {
    *os << c.colorFormat << " depth 0x" << std::hex << c.depthFormat << (c.multisampling ? " msaa" : "");
}

class SurfaceTest : public ::testing::TestWithParam<SurfaceCase> {
protected:
    vorta::test::ScopedAutoreleasePool pool;
    void SetUp() override {
        // Skipping here keeps the test body from running, but TearDown still runs, with view null.
        if (!frametest::mainView()) GTEST_SKIP() << "no GL";
    }
    void TearDown() override {
        // Covers a body that left early through a failed ASSERT; after a full run view is already
        // null and the delete does nothing. The pool is drained afterwards, so autoreleased
        // objects go once the view is gone.
        delete view;
        pool.drain();
    }
    CCEAGLView* view = nullptr;
};

// Asks about the frame buffer bound at the time of the call, so the caller must bind the right one
// first. GL_NONE means nothing is attached, and it is also the answer if the query fails and
// writes nothing.
GLint attachmentType(GLenum attachment) {
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    return type;
}

// Leaves the given renderbuffer bound, since GL answers only for the bound one. The frame buffer
// binding is not touched, so it can be mixed freely with attachmentType.
GLint renderbufferParameter(GLuint renderbuffer, GLenum name) {
    GLint value = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, name, &value);
    return value;
}

TEST_P(SurfaceTest, BuffersFollowTheFormatsAndAFramePresents) {
    const SurfaceCase& c = GetParam();
    // Has to exist before the view does, because the test later looks for messages logged while
    // the view is laid out and destroyed.
    vorta::test::ScopedLogCapture logs;
    view = CCEAGLView::viewWithFrame(tessera::Rect(0, 0, 320, 480), c.colorFormat, c.depthFormat, false,
                                     vorta::test::HeadlessGL::context(), c.multisampling, 4);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(CCEAGLView::sharedEGLView(), view);
    // The 320x480 frame gives a 640x960 surface here, two pixels to a unit; the pixel coordinates
    // used below rely on that size.
    EXPECT_EQ(view->getWidth(), 640);
    EXPECT_EQ(view->getHeight(), 960);
    view->layoutSubviews();
    EXPECT_TRUE(logs.contains("tessera: surface size: 640x960"));
    EXPECT_FLOAT_EQ(view->surfaceSize().width, 640);

    tessera::CCES2Renderer* renderer = view->renderer();
    EXPECT_EQ(renderbufferParameter(renderer->colorRenderBuffer(), GL_RENDERBUFFER_INTERNAL_FORMAT),
              c.colorInternalFormat);
    if (c.multisampling) {
        EXPECT_EQ(renderer->samplesToUse(), 4);
        EXPECT_EQ(renderbufferParameter(renderer->msaaColorBuffer(), GL_RENDERBUFFER_SAMPLES), 4);
    }
    // The buffers the engine draws into (the multisample frame buffer when there is one).
    glBindFramebuffer(GL_FRAMEBUFFER, c.multisampling ? renderer->msaaFrameBuffer() : renderer->defaultFrameBuffer());
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_EQ(attachmentType(GL_DEPTH_ATTACHMENT), c.depthBits ? GL_RENDERBUFFER : GL_NONE);
    EXPECT_EQ(attachmentType(GL_STENCIL_ATTACHMENT), c.stencilBits ? GL_RENDERBUFFER : GL_NONE);
    if (c.depthBits) {
        // GL may grant more depth bits than were asked for, so depth is a lower bound, while the
        // stencil size must match exactly: 0 for the 16-bit format, 8 for the packed one.
        EXPECT_GE(renderbufferParameter(renderer->depthBuffer(), GL_RENDERBUFFER_DEPTH_SIZE), c.depthBits);
        EXPECT_EQ(renderbufferParameter(renderer->depthBuffer(), GL_RENDERBUFFER_STENCIL_SIZE), c.stencilBits);
    }

    // Draw a frame and present it: the default frame buffer holds it (resolved from MSAA).
    glViewport(0, 0, 640, 960);
    // Clears to red and then, under the scissor, paints the lower left quarter blue. GL counts
    // rows from the bottom, so (10, 10) lies in the blue part and (600, 900) outside it. Two
    // colours also show a flipped or shifted result, which a single clear would hide.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 320, 480);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The scissor test also limits frame buffer blits, so leaving it on could cut off part of a
    // multisample resolve.
    glDisable(GL_SCISSOR_TEST);
    // The context is shared with other tests, so only the difference in the count means anything.
    long presented = view->context()->presentedFrames();
    view->swapBuffers();
    EXPECT_EQ(view->context()->presentedFrames(), presented + 1);
    auto top = view->context()->readPixels(renderer->defaultFrameBuffer(), 600, 900, 1, 1);
    auto bottom = view->context()->readPixels(renderer->defaultFrameBuffer(), 10, 10, 1, 1);
    EXPECT_EQ(std::vector<int>(top.begin(), top.end()), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<int>(bottom.begin(), bottom.end()), (std::vector<int>{0, 0, 255, 255}));
    // Puts the clear colour of the shared context back to GL's initial RGB, though alpha is 1.
    glClearColor(0, 0, 0, 1);

    // Deleted here and not in TearDown, so the log and the shared pointer can be checked
    // afterwards; view is then cleared to prevent a second delete.
    delete view;
    view = nullptr;
    EXPECT_TRUE(logs.contains("tessera: deallocing <CCES2Renderer = "));
    EXPECT_TRUE(logs.contains("| size = 640x960>"));
    EXPECT_EQ(CCEAGLView::sharedEGLView(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SurfaceTest,
    ::testing::Values(SurfaceCase{"EAGLColorFormatRGBA8", GL_DEPTH_COMPONENT16, false, GL_RGBA8_OES, 16, 0},  // launch
                      SurfaceCase{"EAGLColorFormatRGBA8", GL_DEPTH24_STENCIL8_OES, false, GL_RGBA8_OES, 24, 8},
                      SurfaceCase{"EAGLColorFormat565", 0, false, GL_RGB565, 0, 0},
                      SurfaceCase{"EAGLColorFormatRGBA8", GL_DEPTH_COMPONENT16, true, GL_RGBA8_OES, 16, 0}));

TEST(SurfaceFormatTest, AViewFromAnArchiveIsRGB565WithoutDepthOrMultisampling) {
    if (!frametest::mainView()) GTEST_SKIP() << "no GL";
    // The view makes a context of its own, and ending that context terminates the process's one
    // EGL display: it runs in a child process of its own, which reports what it found.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            os::Settings::instance().set("gl.mode", "headless");  // never a window
            CCEAGLView* view = CCEAGLView::viewWithCoder(tessera::Rect(0, 0, 160, 240));
            if (!view) std::exit(1);
            bool shared = CCEAGLView::sharedEGLView() == view;
            bool ownContext = view->context() != vorta::test::HeadlessGL::context();
            view->context()->makeCurrent();
            view->layoutSubviews();
            tessera::CCES2Renderer* renderer = view->renderer();
            GLint color = renderbufferParameter(renderer->colorRenderBuffer(), GL_RENDERBUFFER_INTERNAL_FORMAT);
            glBindFramebuffer(GL_FRAMEBUFFER, renderer->defaultFrameBuffer());
            bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            std::fprintf(stderr, "archived view: %s depth %u msaa %d size %gx%g color 0x%x depth buffer %d complete %d shared %d own context %d\n",
                         view->pixelFormat().c_str(), view->depthFormat(), view->multiSampling() ? 1 : 0,
                         static_cast<double>(view->surfaceSize().width), static_cast<double>(view->surfaceSize().height),
                         static_cast<unsigned>(color), attachmentType(GL_DEPTH_ATTACHMENT) != GL_NONE ? 1 : 0,
                         complete ? 1 : 0, shared ? 1 : 0, ownContext ? 1 : 0);
            delete view;
            std::exit(CCEAGLView::sharedEGLView() == nullptr ? 0 : 2);
        },
        ::testing::ExitedWithCode(0),
        "archived view: EAGLColorFormat565 depth 0 msaa 0 size 160x240 color 0x8d62 depth buffer 0 complete 1 "
        "shared 1 own context 1");
}

TEST(SurfaceFormatTest, LaunchDepthFormatAndColourFormatNames) {
    EXPECT_EQ(CCEAGLView::launchDepthFormat(), static_cast<GLenum>(GL_DEPTH_COMPONENT16));
    {
        // Lives only to the end of this block, so the setting does not leak into later tests.
        vorta::test::ScopedSetting depthStencil("gl.depthStencil", true);
        EXPECT_EQ(CCEAGLView::launchDepthFormat(), static_cast<GLenum>(GL_DEPTH24_STENCIL8_OES));
    }
    EXPECT_EQ(CCEAGLView::convertPixelFormat("EAGLColorFormat565"), static_cast<GLenum>(GL_RGB565));
    EXPECT_EQ(CCEAGLView::convertPixelFormat("EAGLColorFormatRGBA8"), static_cast<GLenum>(GL_RGBA8_OES));
    // An unknown name is no error; it falls back to RGBA8.
    EXPECT_EQ(CCEAGLView::convertPixelFormat("anything"), static_cast<GLenum>(GL_RGBA8_OES));
}

// Stores the elapsed time passed to its timer, so a test sees both how often it fired and with
// what value.
class Ticker : public tessera::Object {
public:
    void tick(float elapsed) { ticks.push_back(elapsed); }
    std::vector<float> ticks;
};

TEST(DirectorFrameTest, TheManualClockDrivesTheFrameDelta) {
    if (!frametest::mainView()) GTEST_SKIP() << "no GL";
    vorta::test::ScopedManualClock clock;
    tessera::Director* director = tessera::Director::getInstance();
    auto* ticker = new Ticker();
    director->getScheduler()->scheduleCallbackForTarget(schedule_selector(Ticker::tick), ticker, 0.5f, false);
    // Makes the first frame's delta 0 whatever the clock says. That frame also gives the new timer
    // its first update, which only starts its clock.
    director->setNextDeltaTimeZero(true);
    director->drawScene();
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0);
    // Half a second matches the timer's interval, so this one frame yields a delta of 0.5, one
    // tick and a tick value of 0.5.
    clock.clock().advance(0.5);
    unsigned frames = director->getTotalFrames();
    director->drawScene();
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.5f);
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
    ASSERT_EQ(ticker->ticks.size(), 1u);  // the frame's scheduler update ran the timer
    EXPECT_FLOAT_EQ(ticker->ticks[0], 0.5f);
    // Unscheduled before release, so the scheduler lets go of the ticker and the later frames of 3
    // s and 1 s do not reach it.
    director->getScheduler()->unscheduleAllCallbacksForTarget(ticker);
    ticker->release();
    clock.clock().advance(3);  // a stall is not clamped
    director->drawScene();
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 3.0f);
    // A failed time reading must give a delta of 0 even though the clock moves on by a second.
    clock.clock().failNextTimeOfDay();
    clock.clock().advance(1);
    director->drawScene();
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0);
}

TEST(DirectorFrameTest, SettingTheSameViewAgainDoesNothing) {
    if (!frametest::mainView()) GTEST_SKIP() << "no GL";
    tessera::Director* director = tessera::Director::getInstance();
    tessera::EGLView::getInstance()->setScreenFrameSize(640, 960);
    tessera::EGLView::getInstance()->setDesignResolutionSize(640, 960, tessera::DesignScalePolicy::Cover);
    // 2D serves as a marker: if the call below set the view up afresh and changed the projection,
    // the next check would notice.
    director->setProjection(tessera::Director::kProjection2D);
    director->setOpenGLView(tessera::EGLView::getInstance());  // no re-application of the GL defaults
    EXPECT_EQ(director->getProjection(), tessera::Director::kProjection2D);
    director->setProjection(tessera::Director::kProjection3D);
    // The eye distance follows from the height set above: 960 / 1.1566 is about 830.02.
    EXPECT_NEAR(director->getZEye(), 960 / 1.1566f, 1e-3);
}

}  // namespace
