/*
 * Checks how text input, accelerometer samples and key events reach the objects registered for
 * them. Text tests build recording delegates around one process-wide router and compare a shared
 * log, so the order of callbacks counts as much as their number. Accelerometer tests inject raw
 * samples and then run the main run loop, which must happen before anything is read back. The key
 * tests look at retain counts to see who holds a delegate. Router and interface orientation
 * outlive a single test, so state has to be undone or die with its scope.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/input/Accelerometer.h"
#include "tessera/base/Array.h"
#include "tessera/input/Accelerometer.h"
#include "tessera/input/IMERouter.h"
#include "tessera/input/KeyboardDispatcher.h"
#include "tessera/input/KeypadDelegate.h"
#include "tessera/input/KeypadDispatcher.h"
#include "tessera/platform/linux/StatusBarOrientation.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/frame/FrameTestSupport.h"

namespace {

using tessera::IMEDelegate;
using tessera::IMERouter;
using tessera::KeyboardMoveInfo;

// Holds a reference to the log, not a copy, so several fields write into one sequence and the
// vector must outlive them. The two flags are read at call time, which lets a test change a
// field's mind halfway through.
class Field : public IMEDelegate {
public:
    Field(std::string name, std::vector<std::string>& log, bool canAttach, bool canDetach)
        : name(std::move(name)), log(log), attach(canAttach), detach(canDetach) {}
    bool canAttachToTextInput() override { return attach; }
    bool canDetachFromTextInput() override { return detach; }
    void didAttachToTextInput() override { log.push_back(name + ".didAttach"); }
    void didDetachFromTextInput() override { log.push_back(name + ".didDetach"); }
    // Builds the string from pointer and length, so the log shows exactly the bytes that were
    // routed, whether or not a terminator follows them.
    void insertText(const char* text, int length) override { log.push_back(name + ".insert:" + std::string(text, length)); }
    void deleteBackward() override { log.push_back(name + ".delete"); }
    void keyboardWillShow(KeyboardMoveInfo&) override { log.push_back(name + ".willShow"); }
    std::string name;
    std::vector<std::string>& log;
    bool attach, detach;
};

class BaseField : public IMEDelegate {};

// Owns a delegate and is itself made before the router, so it is destroyed after it at exit.
struct LateOwner {
    BaseField* field = nullptr;
    ~LateOwner() {
        std::fprintf(stderr, "%s\n", IMERouter::getInstance() ? "router still there" : "router gone");
        delete field;  // unregisters from a router that no longer exists
        std::fflush(stderr);
    }
};

TEST(IMERouterTest, TheRouterIsDestroyedAtExitAndLaterDelegatesStaySafe) {
    // A fresh process (the test is run again in the child), so nothing has made the router yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child. std::exit, unlike _Exit, runs static destructors, and these
    // go in reverse order of construction: owner is complete before the router is made, so the
    // router goes first. The parent then matches the child's stderr and exit code.
    EXPECT_EXIT(
        {
            static LateOwner owner;
            owner.field = new BaseField();  // makes the router
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "router gone");
}

TEST(IMERouterTest, AttachRulesOfBothSides) {
    std::vector<std::string> log;
    BaseField plain;
    EXPECT_FALSE(plain.attachToTextInput());  // the base class refuses to attach

    Field a("A", log, true, false), b("B", log, true, true);
    ASSERT_TRUE(a.attachToTextInput());
    // B is willing, but the current holder is asked too; the refusal leaves A attached and adds
    // nothing to the log.
    EXPECT_FALSE(b.attachToTextInput());  // A refuses to detach
    EXPECT_EQ(IMERouter::getInstance()->getAttachedDelegate(), &a);
    EXPECT_EQ(log, (std::vector<std::string>{"A.didAttach"}));

    // With A now willing, the handover tells the old delegate before the new one, so A.didDetach
    // stands ahead of B.didAttach.
    a.detach = true;
    ASSERT_TRUE(b.attachToTextInput());
    EXPECT_EQ(log, (std::vector<std::string>{"A.didAttach", "A.didDetach", "B.didAttach"}));
    EXPECT_FALSE(a.detachFromTextInput());  // not attached
    ASSERT_TRUE(b.detachFromTextInput());
    EXPECT_EQ(IMERouter::getInstance()->getAttachedDelegate(), nullptr);
}

TEST(IMERouterTest, TextGoesToTheAttachedDelegateAndKeyboardMovesToAll) {
    std::vector<std::string> log;
    Field a("A", log, true, true), b("B", log, true, true);
    IMERouter* router = IMERouter::getInstance();
    ASSERT_TRUE(b.attachToTextInput());
    // The length counts bytes, not characters: one for h and two for the UTF-8 form of the
    // accented letter make 3.
    router->routeInsertText("h\xC3\xA9", 3);
    router->routeInsertText("x", 0);  // nothing for length 0
    router->routeInsertText(nullptr, 1);
    router->routeDeleteBackward();
    KeyboardMoveInfo info;
    // A never attached, yet it hears about the keyboard, and before B, which was constructed after
    // it.
    router->routeKeyboardWillShow(info);
    EXPECT_EQ(log, (std::vector<std::string>{"B.didAttach", "B.insert:h\xC3\xA9", "B.delete", "A.willShow",
                                             "B.willShow"}));
}

TEST(IMERouterTest, DestroyingTheAttachedDelegateLeavesNoneAttached) {
    // Declared outside the block because the field writes to it until its destruction. No
    // didDetach is expected: once the IMEDelegate part is being destroyed, the Field overrides can
    // no longer be reached.
    std::vector<std::string> log;
    {
        Field a("A", log, true, true);
        ASSERT_TRUE(a.attachToTextInput());
        EXPECT_TRUE(IMERouter::getInstance()->isRegistered(&a));
    }
    EXPECT_EQ(IMERouter::getInstance()->getAttachedDelegate(), nullptr);
    IMERouter::getInstance()->routeInsertText("dropped", 7);  // reaches nobody
    EXPECT_EQ(log, (std::vector<std::string>{"A.didAttach"}));
}

// x and y are the expected results after remapping; the injected sample is the same for the whole
// suite. For (0.5, 0.1), orientation 3 gives (-y, x) = (-0.1, 0.5) and orientation 4 gives (y, -x)
// = (0.1, -0.5).
struct RemapCase {
    int orientation;
    double x, y;
};

class AccelerometerRemapTest : public ::testing::TestWithParam<RemapCase> {};

TEST_P(AccelerometerRemapTest, AxesFollowTheInterfaceOrientation) {
    vorta::test::ScopedManualClock clock;
    tessera::setStatusBarOrientation(GetParam().orientation);
    tessera::Accelerometer accelerometer;
    std::vector<tessera::Acceleration> got;
    tessera::Acceleration* record = nullptr;
    accelerometer.setDelegate([&](tessera::Acceleration* a) {
        // Copies the value, since the record is reused: kept pointers would both show the second
        // sample, with timestamp 12.6.
        got.push_back(*a);
        if (record) {
            EXPECT_EQ(record, a);  // the same record for every sample
        }
        record = a;
    });
    os::input::Accelerometer::shared().inject(0.5, 0.1, -1, 12.5);
    os::input::Accelerometer::shared().inject(0.5, 0.1, -1, 12.6);
    os::RunLoop::main().runUntilIdle();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_DOUBLE_EQ(got[0].x, GetParam().x);
    EXPECT_DOUBLE_EQ(got[0].y, GetParam().y);
    EXPECT_DOUBLE_EQ(got[0].z, -1);
    EXPECT_DOUBLE_EQ(got[0].timestamp, 12.5);

    // An empty callback stops the samples; a new one starts them again.
    accelerometer.setDelegate(nullptr);
    os::input::Accelerometer::shared().inject(0, 0, 0, 13);
    os::RunLoop::main().runUntilIdle();
    EXPECT_EQ(got.size(), 2u);
    accelerometer.setDelegate([&](tessera::Acceleration* a) { got.push_back(*a); });
    os::input::Accelerometer::shared().inject(0, 0, 0, 14);
    os::RunLoop::main().runUntilIdle();
    EXPECT_EQ(got.size(), 3u);
    // The callback refers to got, which is declared after the accelerometer and so destroyed
    // before it; clearing the callback ends that use in time.
    accelerometer.setDelegate(nullptr);
    // The orientation is global, so it is put back for tests that run later.
    tessera::setStatusBarOrientation(0);
}

// Sample (0.5, 0.1, -1); upside down swaps the axes as well as negating them.
INSTANTIATE_TEST_SUITE_P(Orientations, AccelerometerRemapTest,
                         ::testing::Values(RemapCase{1, 0.5, 0.1}, RemapCase{2, -0.1, -0.5}, RemapCase{3, -0.1, 0.5},
                                           RemapCase{4, 0.1, -0.5}));

// Object supplies the retain count that the test reads; KeypadDelegate is what the dispatcher
// accepts.
class KeyHandler : public tessera::Object, public tessera::KeypadDelegate {};

TEST(KeypadDispatcherTest, KeepsRegistrationsAndRetainsDelegates) {
    vorta::test::ScopedAutoreleasePool pool;
    auto* dispatcher = new tessera::KeypadDispatcher();
    auto* a = new KeyHandler();
    auto* b = new KeyHandler();
    dispatcher->addDelegate(a);
    dispatcher->addDelegate(b);
    // A null delegate is ignored, so the count below stays at 2.
    dispatcher->addDelegate(nullptr);
    EXPECT_EQ(dispatcher->getDelegates()->count(), 2u);
    // Drained before counting, so that pending autoreleases can't blur the result: one reference
    // from new and one held through the dispatcher make 2.
    pool.drain();
    EXPECT_EQ(a->retainCount(), 2u);
    dispatcher->removeDelegate(a);
    EXPECT_EQ(dispatcher->getDelegates()->count(), 1u);
    EXPECT_EQ(a->retainCount(), 1u);
    // Releasing the dispatcher gives up its hold on b, which was never removed by hand. The
    // references from new remain and are released below.
    dispatcher->release();
    EXPECT_EQ(b->retainCount(), 1u);
    a->release();
    b->release();

    tessera::KeyboardDispatcher keyboard;
    int pressed = 0;
    keyboard.setKeyPressDelegate([&](int code) { pressed = code; });
    keyboard.getKeyPressDelegate()(65);
    EXPECT_EQ(pressed, 65);
}

}  // namespace
