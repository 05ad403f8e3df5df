/*
 * Drives the GL view with injected touches, keyboard events and screen sizes, and checks what
 * comes out at the other end. Touches go from TouchSource through the platform view to EGLView,
 * which gives them slot ids and design coordinates and hands them to a Receiver that logs them;
 * keyboard movements and text end up in a TextField. The view, touch slots and keyboard are shared
 * by the whole process, so the fixtures reset state before a test and put the receiver, slots and
 * keyboard back after it. Keyboard animations finish when the run loop is advanced, which the
 * tests do in steps of 0.25 seconds.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/input/Keyboard.h"
#include "os/input/TouchSource.h"
#include "tessera/base/Set.h"
#include "tessera/director/Director.h"
#include "tessera/input/IMERouter.h"
#include "tessera/input/Touch.h"
#include "tessera/input/TouchDelegate.h"
#include "tessera/input/TouchDispatcher.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tessera/platform/linux/EGLView.h"
#include "tessera/platform/linux/StatusBarOrientation.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/frame/FrameTestSupport.h"

namespace {

using os::input::TouchPhase;
using os::input::TouchPoint;
using os::input::TouchSource;
using tessera::DesignScalePolicy;
using tessera::Director;
using tessera::EGLView;

// Records what the GL view hands to its touch receiver.
class Receiver : public tessera::EGLTouchDelegate {
public:
    // One callback as it arrived. An empty ids list is meaningful: it shows that the callback was
    // made with no touches in it.
    struct Call {
        std::string phase;
        std::vector<int> ids;  // touch ids (slots), in set order
        std::vector<tessera::Point> points;
    };
    void touchesBegan(tessera::Set* s, void*) override { record("began", s); }
    void touchesMoved(tessera::Set* s, void*) override { record("moved", s); }
    void touchesEnded(tessera::Set* s, void*) override { record("ended", s); }
    void touchesCancelled(tessera::Set* s, void*) override { record("cancelled", s); }
    // Ids and points are copied out during the callback, so the log does not depend on the touches
    // or the set staying alive. getLocationInView() measures y downwards from the top, unlike the
    // getLocation() that LocationDelegate reads.
    void record(const char* phase, tessera::Set* s) {
        Call c{phase, {}, {}};
        for (tessera::Object* o : *s) {
            auto* t = static_cast<tessera::Touch*>(o);
            c.ids.push_back(t->getID());
            c.points.push_back(t->getLocationInView());
        }
        calls.push_back(c);
    }
    std::vector<Call> calls;
};

class GLViewTest : public ::testing::Test {
protected:
    vorta::test::ScopedAutoreleasePool pool;
    void SetUp() override {
        view = frametest::mainView();
        if (!view) GTEST_SKIP() << "no GL";
        glView = EGLView::getInstance();
        glView->setScreenFrameSize(640, 960);
        glView->setDesignResolutionSize(640, 960, DesignScalePolicy::Cover);
        // Slots are static and survive a test. Starting with none taken is what lets the tests
        // expect the first finger in slot 0.
        tessera::EGLViewProtocol::resetTouchSlots();
        glView->setTouchReceiver(&receiver);
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp, when glView was never set.
        if (!view) return;
        // The receiver is a member of this fixture and is about to be destroyed, so the long-lived
        // GL view must stop pointing at it first.
        glView->setTouchReceiver(Director::getInstance()->getTouchDispatcher());
        tessera::EGLViewProtocol::resetTouchSlots();
        pool.drain();
    }
    static TouchPoint at(int id, float x, float y) {
        TouchPoint p;
        p.id = id;
        p.x = x;
        p.y = y;
        return p;
    }
    tessera::CCEAGLView* view = nullptr;
    EGLView* glView = nullptr;
    Receiver receiver;
};

// One screen shape with its expected results. A single scale serves both axes because none of the
// listed cases stretches them separately. The viewport is in screen pixels, while design, visible
// and origin are in design units.
struct DesignCase {
    float frameW, frameH, designW, designH;
    DesignScalePolicy policy;
    float scale;
    tessera::Size design;
    tessera::Rect viewport;
    tessera::Size visible;
    tessera::Point origin;
    // The viewport as GL reports it, in whole pixels. Fractions are cut towards zero: -58.667
    // becomes -58 and 757.333 becomes 757.
    GLint gl[4];
};

void PrintTo(const DesignCase& c, std::ostream* os) {
    *os << c.frameW << "x" << c.frameH << " policy " << static_cast<int>(c.policy);
}

class DesignResolutionTest : public GLViewTest, public ::testing::WithParamInterface<DesignCase> {};

TEST_P(DesignResolutionTest, ScaleViewportAndVisibleArea) {
    const DesignCase& c = GetParam();
    // The frame size goes in before the design size because the expected scale is derived from
    // both. For 768 x 1024 with MatchHeight it is 1024 / 960, about 1.0667, and the design width
    // grows to 768 / 1.0667 = 720.
    glView->setScreenFrameSize(c.frameW, c.frameH);
    glView->setDesignResolutionSize(c.designW, c.designH, c.policy);
    EXPECT_NEAR(glView->getScaleX(), c.scale, 1e-4);
    EXPECT_NEAR(glView->getScaleY(), c.scale, 1e-4);
    EXPECT_FLOAT_EQ(glView->getDesignSize().width, c.design.width);
    EXPECT_FLOAT_EQ(glView->getDesignSize().height, c.design.height);
    const tessera::Rect& vp = glView->getViewportRect();
    EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 0.01);
    EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 0.01);
    EXPECT_NEAR(vp.size.width, c.viewport.size.width, 0.01);
    EXPECT_NEAR(vp.size.height, c.viewport.size.height, 0.01);
    EXPECT_NEAR(glView->getVisibleSize().width, c.visible.width, 0.05);
    EXPECT_NEAR(glView->getVisibleSize().height, c.visible.height, 0.05);
    EXPECT_NEAR(glView->getVisibleOrigin().x, c.origin.x, 0.05);
    EXPECT_NEAR(glView->getVisibleOrigin().y, c.origin.y, 0.05);
    // The director follows: its window is the design size, and its projection set the viewport.
    EXPECT_FLOAT_EQ(Director::getInstance()->getWinSize().width, c.design.width);
    EXPECT_FLOAT_EQ(Director::getInstance()->getWinSize().height, c.design.height);
    // Read back from GL rather than from the view, so this also proves that the viewport was
    // really applied.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], c.gl[0]);
    EXPECT_EQ(viewport[1], c.gl[1]);
    EXPECT_EQ(viewport[2], c.gl[2]);
    EXPECT_EQ(viewport[3], c.gl[3]);
}

// In the Cover case on 640 x 1136 the larger ratio wins: max(640/640, 1136/960) = 1.1833. The
// viewport is then 640 * 1.1833 = 757.33 wide and starts at (640 - 757.33) / 2 = -58.67. The
// screen shows 640 / 1.1833 = 540.85 design units of the 640, so 99.15 are cut off, half of them,
// 49.58, on the left.
INSTANTIATE_TEST_SUITE_P(
    Screens, DesignResolutionTest,
    ::testing::Values(
        // The launch's choices for the three screen shapes.
        DesignCase{640, 960, 640, 960, DesignScalePolicy::Cover, 1, {640, 960}, {0, 0, 640, 960}, {640, 960}, {0, 0},
                   {0, 0, 640, 960}},
        DesignCase{640, 1136, 640, 960, DesignScalePolicy::MatchWidth, 1, {640, 1136}, {0, 0, 640, 1136}, {640, 1136},
                   {0, 0}, {0, 0, 640, 1136}},
        DesignCase{768, 1024, 640, 960, DesignScalePolicy::MatchHeight, 1024.0f / 960, {720, 960}, {0, 0, 768, 1024},
                   {720, 960}, {0, 0}, {0, 0, 768, 1024}},
        // Cover on a taller screen: a centred viewport wider than the screen.
        DesignCase{640, 1136, 640, 960, DesignScalePolicy::Cover, 1136.0f / 960, {640, 960},
                   {-58.667f, 0, 757.333f, 1136}, {540.85f, 960}, {49.58f, 0}, {-58, 0, 757, 1136}},
        DesignCase{640, 960, 320, 480, DesignScalePolicy::Contain, 2, {320, 480}, {0, 0, 640, 960}, {320, 480},
                   {0, 0}, {0, 0, 640, 960}}));

TEST_F(GLViewTest, AZeroDesignSizeKeepsThePreviousResolution) {
    glView->setDesignResolutionSize(320, 480, DesignScalePolicy::Contain);
    // The zero width makes the whole call void: the new policy is dropped together with the size,
    // so Contain must still be in force below.
    glView->setDesignResolutionSize(0, 480, DesignScalePolicy::Stretch);
    EXPECT_FLOAT_EQ(glView->getDesignSize().width, 320);
    EXPECT_EQ(glView->getResolutionPolicy(), DesignScalePolicy::Contain);
}

TEST_F(GLViewTest, TouchesGetSmallStableIdsInDesignCoordinates) {
    glView->setScreenFrameSize(768, 1024);
    glView->setDesignResolutionSize(640, 960, DesignScalePolicy::MatchHeight);
    auto& source = TouchSource::shared();
    // Finger 11 takes slot 0 and finger 22 slot 1. Both arrive in a single callback, which is why
    // four injections after this setup give four calls and not five.
    source.inject(TouchPhase::Began, {at(11, 100, 200), at(22, 10, 20)});  // window points
    source.inject(TouchPhase::Ended, {at(11, 100, 200)});
    source.inject(TouchPhase::Began, {at(33, 50, 50)});
    source.inject(TouchPhase::Moved, {at(22, 12, 24)});
    ASSERT_EQ(receiver.calls.size(), 4u);
    EXPECT_EQ(receiver.calls[0].phase, "began");
    ASSERT_EQ(receiver.calls[0].ids.size(), 2u);
    EXPECT_EQ(receiver.calls[2].ids, (std::vector<int>{0}));  // the freed slot again
    EXPECT_EQ(receiver.calls[3].ids, (std::vector<int>{1}));  // B keeps its id
    // (100, 200) points -> (200, 400) pixels -> design at scale 1024/960.
    EXPECT_NEAR(receiver.calls[1].points[0].x, 187.5f, 1e-3);
    EXPECT_NEAR(receiver.calls[1].points[0].y, 375.0f, 1e-3);
}

// Fingers 1 to 5 fill slots 0 to 4. Began and moved callbacks are left out when no touch in them
// has a slot to report, so the call count stays at one until finger 3 is lifted.
TEST_F(GLViewTest, FiveSlotsAndASixthFingerIsIgnored) {
    std::vector<TouchPoint> six;
    for (int i = 1; i <= 6; ++i) six.push_back(at(i, 10.0f * i, 10));
    TouchSource::shared().inject(TouchPhase::Began, six);
    ASSERT_EQ(receiver.calls.size(), 1u);
    EXPECT_EQ(receiver.calls[0].ids.size(), 5u);
    // The count is static, so it sees the slots taken through the platform view without asking the
    // receiver.
    EXPECT_EQ(tessera::EGLViewProtocol::getUsedTouchSlotCount(), 5);
    TouchSource::shared().inject(TouchPhase::Moved, {at(6, 1, 1)});  // never got a slot: skipped
    EXPECT_EQ(receiver.calls.size(), 1u);
    TouchSource::shared().inject(TouchPhase::Began, {at(3, 1, 1)});  // already down: ignored
    EXPECT_EQ(receiver.calls.size(), 1u);
    TouchSource::shared().inject(TouchPhase::Ended, {at(3, 1, 1)});
    TouchSource::shared().inject(TouchPhase::Began, {at(6, 1, 1)});
    ASSERT_EQ(receiver.calls.size(), 3u);
    EXPECT_EQ(receiver.calls[2].ids, (std::vector<int>{2}));  // finger 3 had slot 2
}

// Fingers 1, 2 and 3 hold slots 0, 1 and 2. The end that follows puts ten unknown ids ahead of
// finger 1, so its entry falls outside the ten that are looked at.
TEST_F(GLViewTest, AtMostTenTouchesPerCallbackAndEndsAlwaysReachTheReceiver) {
    TouchSource::shared().inject(TouchPhase::Began, {at(1, 1, 1), at(2, 2, 2), at(3, 3, 3)});
    std::vector<TouchPoint> eleven;
    for (int i = 101; i <= 110; ++i) eleven.push_back(at(i, 0, 0));  // unknown ids
    eleven.push_back(at(1, 1, 1));                                    // the eleventh never reaches the engine
    // Straight to the platform view: the view tree hands it only touches it tracks.
    view->touchesEnded(eleven);
    ASSERT_EQ(receiver.calls.size(), 2u);
    EXPECT_EQ(receiver.calls[1].phase, "ended");
    EXPECT_TRUE(receiver.calls[1].ids.empty());  // sent although empty
    // The end of finger 1 was cut off with the eleventh entry, so its slot is still taken.
    EXPECT_TRUE(tessera::EGLViewProtocol::isTouchSlotUsed(0));

    // Finger 99 has no slot and is left out, while finger 2 is reported under its slot 1, which is
    // then free again.
    TouchSource::shared().inject(TouchPhase::Cancelled, {at(99, 0, 0), at(2, 2, 2)});
    ASSERT_EQ(receiver.calls.size(), 3u);
    EXPECT_EQ(receiver.calls[2].phase, "cancelled");
    EXPECT_EQ(receiver.calls[2].ids, (std::vector<int>{1}));
    EXPECT_FALSE(tessera::EGLViewProtocol::isTouchSlotUsed(1));
}

class LocationDelegate : public tessera::Object, public tessera::TouchDelegate {
public:
    // Returning true claims the touch, which is what lets the later move reach ccTouchMoved.
    bool ccTouchBegan(tessera::Touch* t, void*) override {
        locations.push_back(t->getLocation());
        return true;
    }
    void ccTouchMoved(tessera::Touch* t, void*) override { deltas.push_back(t->getDelta()); }
    std::vector<tessera::Point> locations, deltas;
};

TEST_F(GLViewTest, TheDirectorsDispatcherGetsTouchesInGLCoordinates) {
    // Replaces the recorder from SetUp with the real dispatcher, so this test covers the path up
    // to a targeted delegate.
    glView->setTouchReceiver(Director::getInstance()->getTouchDispatcher());
    auto* delegate = new LocationDelegate();
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(delegate, 0, true);
    // The 3D projection's depth range limits the precision of the inverse to a fraction of a point.
    TouchSource::shared().inject(TouchPhase::Began, {at(1, 0, 0)});
    // The point (160, 240) is (320, 480) in pixels, and the design scale is 1. Turning y upwards
    // gives 960 - 480 = 480, the exact centre of the screen.
    TouchSource::shared().inject(TouchPhase::Began, {at(2, 160, 240)});
    TouchSource::shared().inject(TouchPhase::Moved, {at(2, 170, 230)});
    ASSERT_EQ(delegate->locations.size(), 2u);
    EXPECT_NEAR(delegate->locations[0].x, 0, 0.5);  // top left of the screen, y grows upwards in GL
    EXPECT_NEAR(delegate->locations[0].y, 960, 0.5);
    EXPECT_NEAR(delegate->locations[1].x, 320, 0.1);
    EXPECT_NEAR(delegate->locations[1].y, 480, 0.1);
    ASSERT_EQ(delegate->deltas.size(), 1u);
    // The finger moved by (10, -10) points, which is (20, -20) pixels. Upwards is positive in GL,
    // so the y delta turns into +20.
    EXPECT_NEAR(delegate->deltas[0].x, 20, 0.1);
    EXPECT_NEAR(delegate->deltas[0].y, 20, 0.1);
    // The delegate leaves the dispatcher first, then the pool lets go of anything still pending,
    // and the reference from new is given up last.
    Director::getInstance()->getTouchDispatcher()->removeDelegate(delegate);
    pool.drain();
    delegate->release();
}

// Records the keyboard movements and text the router hands on.
class TextField : public tessera::IMEDelegate {
public:
    bool canAttachToTextInput() override { return true; }
    bool canDetachFromTextInput() override { return true; }
    // The text comes with an explicit length, so the string is built from that many bytes and does
    // not rely on a terminator.
    void insertText(const char* text, int length) override { log.push_back("insert:" + std::string(text, length)); }
    void deleteBackward() override { log.push_back("delete"); }
    // The info is passed by reference but stored by value, so an entry keeps the rectangles it had
    // at the time of this movement.
    void keyboardWillShow(tessera::KeyboardMoveInfo& i) override { moves.push_back({"willShow", i}); }
    void keyboardDidShow(tessera::KeyboardMoveInfo& i) override { moves.push_back({"didShow", i}); }
    void keyboardWillHide(tessera::KeyboardMoveInfo& i) override { moves.push_back({"willHide", i}); }
    void keyboardDidHide(tessera::KeyboardMoveInfo& i) override { moves.push_back({"didHide", i}); }
    std::vector<std::string> log;
    std::vector<std::pair<std::string, tessera::KeyboardMoveInfo>> moves;
};

class KeyboardViewTest : public GLViewTest {
protected:
    void SetUp() override {
        GLViewTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to check for
        // the missing view itself.
        if (!view) return;
        os::input::Keyboard::shared().reset();
        os::input::Keyboard::shared().setScreenSize(320, 480);
    }
    void TearDown() override {
        if (view) {
            // The keyboard is dismissed and the loop run for a second, longer than the 0.25-second
            // slide, so that no hide is left pending when the keyboard is reset and the receiver
            // handed back.
            view->resignFirstResponder();
            os::RunLoop::main().advance(1);
            os::input::Keyboard::shared().reset();
        }
        GLViewTest::TearDown();
    }
    vorta::test::ScopedManualClock clock_;
};

void expectRect(const tessera::Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

TEST_F(KeyboardViewTest, KeyboardFramesArriveInDesignCoordinatesMeasuredUpwards) {
    // The field is never attached in this test, yet it must receive the movements: they go to
    // existing delegates, while text needs an attachment.
    TextField field;
    EXPECT_FALSE(os::input::Keyboard::shared().becomeFirstResponder(view));  // only through the GL view
    glView->setTextInputKeyboardShown(true);
    EXPECT_FALSE(view->isUseUITextField());
    ASSERT_EQ(field.moves.size(), 1u);
    EXPECT_EQ(field.moves[0].first, "willShow");
    // A 216-point portrait keyboard on a scale-2 screen, design scale 1.
    expectRect(field.moves[0].second.begin, 0, -432, 640, 432);
    // Height is 216 points * 2 = 432 pixels, and design units equal pixels here. With y measured
    // upwards from the bottom edge, the keyboard starts hidden at -432 and ends at 0.
    expectRect(field.moves[0].second.end, 0, 0, 640, 432);
    EXPECT_FLOAT_EQ(field.moves[0].second.duration, 0.25f);
    EXPECT_NE(view->keyboardShowNotification(), nullptr);
    // Announcing the keyboard is not enough: the flag turns true with didShow, after the
    // animation.
    EXPECT_FALSE(view->isKeyboardShown());

    os::RunLoop::main().advance(0.25);
    ASSERT_EQ(field.moves.size(), 2u);
    EXPECT_EQ(field.moves[1].first, "didShow");
    EXPECT_TRUE(view->isKeyboardShown());
    // The expected y works out to 480 - 444 = 36: the view's height less the keyboard's 432 and a
    // margin of 12.
    expectRect(view->caretRectForPosition(), 0, 480 - (0 + 432 + 12), 640, 0);

    glView->setTextInputKeyboardShown(false);
    os::RunLoop::main().advance(0.25);
    // The log now holds willShow, didShow, willHide and didHide, so the last entry is index 3.
    ASSERT_EQ(field.moves.size(), 4u);
    EXPECT_EQ(field.moves[3].first, "didHide");
    expectRect(field.moves[3].second.end, 0, -432, 640, 432);
    EXPECT_FALSE(view->isKeyboardShown());
    // With the keyboard gone the caret rectangle falls back to all zeros.
    expectRect(view->caretRectForPosition(), 0, 0, 0, 0);
}

TEST_F(KeyboardViewTest, InEveryOrientationTheKeyboardRisesFromTheInterfacesBottomEdge) {
    // The keyboard's frames come on the portrait screen's axes, along whichever edge the turned
    // interface has at its bottom; the view hands them on in the interface's own axes.
    struct Row { int orientation; float width; };
    // Orientations 1 and 2 are upright, so the bottom edge is 640 wide; 3 and 4 lie on the side,
    // where it is 960. The expected height stays 432 throughout.
    for (const Row row : {Row{1, 640}, Row{2, 640}, Row{3, 960}, Row{4, 960}}) {
        // A failure inside expectRect is reported at the helper's own lines, so the trace is what
        // tells which orientation it belongs to.
        SCOPED_TRACE(row.orientation);
        tessera::setStatusBarOrientation(row.orientation);
        // A new field for each row starts with an empty log, which keeps the indices below the
        // same for every orientation.
        TextField field;
        glView->setTextInputKeyboardShown(true);
        // Hiding before the loop has advanced overtakes the show animation, so didShow is never
        // sent and three movements remain instead of four.
        glView->setTextInputKeyboardShown(false);
        os::RunLoop::main().advance(0.25);
        ASSERT_EQ(field.moves.size(), 3u);  // will show, will hide, did hide
        expectRect(field.moves[0].second.begin, 0, -432, row.width, 432);
        expectRect(field.moves[0].second.end, 0, 0, row.width, 432);
        expectRect(field.moves[2].second.end, 0, -432, row.width, 432);
    }
    // The orientation is set outside the fixture and TearDown does not touch it, so it is put back
    // here for the tests that follow.
    tessera::setStatusBarOrientation(0);
}

TEST_F(KeyboardViewTest, SystemKeyboardTextReachesTheAttachedDelegate) {
    TextField field;
    // Two separate steps are needed: the field becomes the target for text, and the view becomes
    // the one the keyboard types into.
    ASSERT_TRUE(field.attachToTextInput());
    ASSERT_TRUE(view->becomeFirstResponder());
    auto& keyboard = os::input::Keyboard::shared();
    // The bytes C3 A9 are one accented letter in UTF-8. The hex escape ends at the l because that
    // is no hex digit; a letter from a to f in its place would be read as part of the escape.
    keyboard.typeText("h\xC3\xA9llo");
    keyboard.backspace();
    keyboard.compose("ni");
    keyboard.commit();           // the marked text is inserted
    keyboard.compose("dropped");
    keyboard.typeText("x");      // typing drops the marked text
    keyboard.pressReturn();
    // A typed string arrives as one insert, not letter by letter. The composed "dropped" leaves no
    // trace, and Return comes through as a newline.
    EXPECT_EQ(field.log, (std::vector<std::string>{"insert:h\xC3\xA9llo", "delete", "insert:ni", "insert:x", "insert:\n"}));
    EXPECT_FALSE(view->markedText().has_value());
    // One byte for h, two for the accented letter and three for llo make 6, the length that
    // insertText has to be given.
    EXPECT_EQ(std::string("h\xC3\xA9llo").size(), 6u);  // lengths are bytes
    field.detachFromTextInput();
}

TEST_F(KeyboardViewTest, WhileTheKeyboardIsShownTouchesStayOutOfTheEngine) {
    // This finger goes down before the keyboard appears, so it reaches the receiver and takes slot
    // 0.
    TouchSource::shared().inject(TouchPhase::Began, {at(1, 10, 10)});
    ASSERT_EQ(receiver.calls.size(), 1u);
    view->becomeFirstResponder();
    os::RunLoop::main().advance(0.25);
    ASSERT_TRUE(view->isKeyboardShown());
    // Both the end of the old finger and the start of a new one are held back while the keyboard
    // is up, so the receiver's log does not grow.
    TouchSource::shared().inject(TouchPhase::Ended, {at(1, 10, 10)});
    TouchSource::shared().inject(TouchPhase::Began, {at(2, 10, 10)});
    EXPECT_EQ(receiver.calls.size(), 1u);
    EXPECT_TRUE(tessera::EGLViewProtocol::isTouchSlotUsed(0));  // the end never arrived: the slot stays taken
}

// Stands in for a text field lying on top of the GL view: it can hold the keyboard focus, and what
// it is sent does not matter to the test.
class SubviewField : public os::input::TextInputClient {
public:
    void insertText(const std::string&) override {}
    void deleteBackward() override {}
};

TEST_F(KeyboardViewTest, ATouchWhileAFieldEditsResignsThatField) {
    SubviewField field;
    view->addSubview(&field);
    ASSERT_TRUE(os::input::Keyboard::shared().becomeFirstResponder(&field));
    os::RunLoop::main().advance(0.25);
    ASSERT_TRUE(view->isKeyboardShown());
    // The touch is used up by ending the edit. The field loses the focus at once, but nothing is
    // passed on to the receiver.
    TouchSource::shared().inject(TouchPhase::Began, {at(1, 10, 10)});
    EXPECT_FALSE(os::input::Keyboard::shared().isFirstResponder(&field));
    EXPECT_TRUE(receiver.calls.empty());
    os::RunLoop::main().advance(0.25);
    EXPECT_FALSE(view->isKeyboardShown());
    // The field is a local, so the view must drop it before it goes out of scope.
    view->removeSubview(&field);
}

TEST_F(KeyboardViewTest, SlidingTheViewAndRepostingTheKeyboard) {
    TextField field;
    view->doAnimationWhenKeyboardMoveWithDuration(0.3f, 100);
    // 100 design points at scale 1, halved on a scale-2 screen, upwards in portrait.
    EXPECT_FLOAT_EQ(view->frame().origin.y, -50);
    // A negative distance does not push the view down by 10 points; it brings the view back to its
    // original place.
    view->doAnimationWhenKeyboardMoveWithDuration(0.3f, -20);
    EXPECT_FLOAT_EQ(view->frame().origin.y, view->originalRect().origin.y);

    view->becomeFirstResponder();
    // Clears whatever taking the focus has logged, so that the single willShow below can only come
    // from the repost.
    field.moves.clear();
    view->doAnimationWhenAnotherEditBeClicked();
    ASSERT_EQ(field.moves.size(), 1u);
    EXPECT_EQ(field.moves[0].first, "willShow");
}

// Input methods ask a text view about its content, marked text and layout. The view passes typed
// text on and stores none, so optional answers must be missing and plain ones empty, zero or
// neutral.
TEST(TextInputQueriesTest, TheViewHoldsNoTextSoEveryQueryIsEmptyOrMissing) {
    tessera::CCEAGLView* view = frametest::mainView();
    if (!view) GTEST_SKIP() << "no GL";
    using tessera::TextLayoutDirection;
    using tessera::TextPosition;
    using tessera::TextRange;
    // The positions differ on purpose: a comparison or an offset of 0 further down then shows that
    // they are not evaluated at all.
    const TextPosition a{0}, b{3};
    const TextRange range{a, b};
    const tessera::Point point(10, 20);
    struct Case {
        const char* query;
        bool missing;
    } cases[] = {
        {"markedTextRange", !view->markedTextRange()},
        {"markedTextStyle", !view->markedTextStyle()},
        {"beginningOfDocument", !view->beginningOfDocument()},
        {"endOfDocument", !view->endOfDocument()},
        {"textRangeFromPosition", !view->textRangeFromPosition(a, b)},
        {"positionFromPosition offset", !view->positionFromPosition(a, 2)},
        {"positionFromPosition direction", !view->positionFromPosition(a, TextLayoutDirection::Right, 2)},
        {"positionWithinRange", !view->positionWithinRange(range, TextLayoutDirection::Left)},
        {"characterRangeByExtendingPosition", !view->characterRangeByExtendingPosition(a, TextLayoutDirection::Up)},
        {"closestPositionToPoint", !view->closestPositionToPoint(point)},
        {"closestPositionToPoint within", !view->closestPositionToPoint(point, range)},
        {"characterRangeAtPoint", !view->characterRangeAtPoint(point)},
        {"selectionRectsForRange", !view->selectionRectsForRange(range)},
    };
    // The queries already ran while the table was being filled; the loop just reports each result
    // under its name.
    for (const Case& c : cases) EXPECT_TRUE(c.missing) << c.query;

    EXPECT_TRUE(view->selectedTextRange().isEmpty());
    EXPECT_EQ(view->textInRange(range), "");
    EXPECT_EQ(view->comparePosition(a, b), 0);
    EXPECT_EQ(view->offsetFromPosition(a, b), 0);
    EXPECT_EQ(view->baseWritingDirectionForPosition(a, TextLayoutDirection::Down), tessera::WritingDirection::Natural);
    // This query returns a plain rectangle and cannot be missing, so "no rectangle" is expressed
    // by an infinite origin with zero size.
    tessera::Rect nullRect = view->firstRectForRange(range);
    EXPECT_TRUE(std::isinf(nullRect.origin.x) && std::isinf(nullRect.origin.y));
    EXPECT_EQ(nullRect.size.width, 0);
    EXPECT_EQ(nullRect.size.height, 0);
    // The changes are ignored: nothing is selected or held afterwards.
    view->setSelectedTextRange(range);
    view->replaceRange(range, "text");
    view->setMarkedTextRange(range);
    view->setBaseWritingDirection(tessera::WritingDirection::RightToLeft, range);
    // Asked again after the setters, because the same answers before them would not show that the
    // changes were ignored.
    EXPECT_TRUE(view->selectedTextRange().isEmpty());
    EXPECT_EQ(view->textInRange(range), "");
}

}  // namespace
