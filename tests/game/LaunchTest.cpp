// The application launch: design-resolution policy, the launch registrations, languages, screen
// density, the engine log's cut, the first script, and the life-cycle hand-offs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "os/foundation/Lifecycle.h"
#include "os/foundation/UserDefaults.h"
#include "projects/VorTa/Classes/AppDelegate.h"
#include "projects/VorTa/Classes/LaunchRegistrations.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "tessera/base/Log.h"
#include "tessera/director/DisplayLinkDirector.h"
#include "tessera/platform/linux/EGLView.h"
#include "tessera/platform/linux/ScreenDPI.h"
#include "tests/game/LaunchedGame.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

namespace {

using tessera::DesignScalePolicy;
using vorta::AppDelegate;

// An engine view with nothing behind it: only the design-resolution arithmetic runs.
class FrameOnlyView : public tessera::EGLViewProtocol {
public:
    void end() override {}
    bool isContextReady() override { return true; }
    void swapBuffers() override {}
    void setTextInputKeyboardShown(bool) override {}
};

// Each row works the fit out by hand. At 640x1136 the width ratio is 1 and the height ratio about
// 1.18, so matching the width keeps scale 1 and the design height grows to 1136. At 768x1024
// matching the height gives scale 1024/960, about 1.067, and the design width becomes 768/1.067 =
// 720.
TEST(Launch, DesignResolutionPolicyFollowsTheScreensAspect) {
    struct Case {
        float w, h;
        DesignScalePolicy policy;
        float designW, designH, scale;
    };
    for (const Case& c : {Case{640, 960, DesignScalePolicy::Cover, 640, 960, 1},
                          Case{640, 1136, DesignScalePolicy::MatchWidth, 640, 1136, 1},
                          Case{768, 1024, DesignScalePolicy::MatchHeight, 720, 960, 1024.0f / 960}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(AppDelegate::designPolicyFor(c.w, c.h), c.policy);
        FrameOnlyView view;
        view.setScreenFrameSize(c.w, c.h);
        view.setDesignResolutionSize(640, 960, AppDelegate::designPolicyFor(c.w, c.h));
        EXPECT_FLOAT_EQ(view.getDesignSize().width, c.designW);
        EXPECT_FLOAT_EQ(view.getDesignSize().height, c.designH);
        EXPECT_FLOAT_EQ(view.getScaleX(), c.scale);
    }
}

// The vectors compare by length and then entry by entry, so a registration that is added, dropped
// or moved in launchRegistrations() fails here until this list is changed to match.
TEST(Launch, ThirteenRegistrationsInLaunchOrder) {
    const std::vector<RegistrationFunction> expected = {
        vorta::registerEngineClassBindings,   vorta::registerExtensionClassBindings,
        vorta::registerExtensionDelegateBindings, vorta::register_tessera_specifics,
        vorta::registerSceneReaderBindings,   vorta::registerPhysicsBindings,
        vorta::registerLocalStorageBindings,  vorta::registerGLBindings,
        vorta::registerXMLHttpRequestClass,   vorta::registerWebSocketClass,
        vorta::registerPluginProtocolBindings, vorta::registerPluginExtraBindings,
        vorta::registerVideoBindings};
    EXPECT_EQ(vorta::launchRegistrations(), expected);
}

TEST(Launch, LanguagesFromThePreferredLanguage) {
    struct Case {
        const char* preferred;
        tessera::LanguageType language;
    };
    // The rows cover a script or region suffix after a hyphen (zh-Hans, pt-PT), a POSIX locale
    // name with an underscore and a charset (nb_NO.UTF-8), and a code that falls back to English
    // (sv).
    for (const Case& c : {Case{"zh-Hans", tessera::LanguageType::CHINESE}, Case{"pt-PT", tessera::LanguageType::PORTUGUESE},
                          Case{"sv", tessera::LanguageType::ENGLISH}, Case{"en-GB", tessera::LanguageType::ENGLISH},
                          Case{"nb_NO.UTF-8", tessera::LanguageType::NORWEGIAN},
                          Case{"pl", tessera::LanguageType::POLISH}, Case{"ja", tessera::LanguageType::JAPANESE}}) {
        EXPECT_EQ(tessera::Application::languageFromCode(c.preferred), c.language) << c.preferred;
    }
    vorta::test::ScopedAppHome home;
    os::UserDefaults::resetStandard();
    AppDelegate app;
    {
        // With no AppleLanguages entry stored yet, the language comes from the device setting, and
        // fr-FR gives French.
        vorta::test::ScopedSetting language("device.language", "fr-FR");
        EXPECT_EQ(app.getCurrentLanguage(), tessera::LanguageType::FRENCH);
        os::UserDefaults::standard().setObject(
            "AppleLanguages", os::PlistValue::array({os::PlistValue::string("ko-KR"), os::PlistValue::string("en")}));
        // The setting still says fr-FR here, so Korean shows that the stored list takes precedence
        // over it and that its first entry decides, not the "en" after it.
        EXPECT_EQ(app.getCurrentLanguage(), tessera::LanguageType::KOREAN);
    }
    EXPECT_EQ(app.getTargetPlatform(), tessera::TargetPlatform::kTargetIphone);
    // This override lasts to the end of the test. The same AppDelegate now answers iPad, so the
    // platform is worked out again on each call instead of being kept from the first one.
    vorta::test::ScopedSetting pad("device.idiom", "pad");
    EXPECT_EQ(app.getTargetPlatform(), tessera::TargetPlatform::kTargetIpad);
    os::UserDefaults::resetStandard();
}

// computeScreenDPI() is checked directly with its arguments: going from pad to phone at scale 2
// changes 264 to 326. getScreenDPI() keeps its first result for the whole process, so the order of
// calls matters. If an earlier test in the same process asks for the density under other settings,
// the first 326 below no longer holds.
TEST(Launch, ScreenDensityIsComputedOnce) {
    EXPECT_EQ(tessera::computeScreenDPI(2, "pad"), 264);
    EXPECT_EQ(tessera::computeScreenDPI(2, "phone"), 326);
    EXPECT_EQ(tessera::computeScreenDPI(1, "tv"), 160);
    {
        vorta::test::ScopedSetting scale("device.scale", 2.0);
        vorta::test::ScopedSetting idiom("device.idiom", "phone");
        EXPECT_EQ(tessera::getScreenDPI(), 326);
    }
    vorta::test::ScopedSetting idiom("device.idiom", "pad");
    // The idiom is now pad, for which a new computation would not give the phone's value. Getting
    // 326 again shows that the stored result is returned.
    EXPECT_EQ(tessera::getScreenDPI(), 326);
}

// The limit applies to the message without its "Tessera: " prefix: of 20000 characters 16383 are
// kept, and the captured line is longer by the prefix. Exactly two captured lines also show that
// the 3617 characters cut off are dropped and not carried over to a line of their own.
TEST(Launch, LogCutsLongMessagesTo16383Characters) {
    vorta::test::ScopedLogCapture capture;
    tessera::log("%s", std::string(20000, 'a').c_str());
    tessera::log("short %d", 7);
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Tessera: " + std::string(16383, 'a'));
    EXPECT_EQ(lines[1], "Tessera: short 7");
}

// Launched with the update check skipped: the tests here need the script host, not the server.
class LaunchedClient : public game_test::LaunchedGame {
protected:
    // The base set-up comes first because it resets the stores and sets the certificate and server
    // address that a launch may read. The skip setting is a member, so it is already in force when
    // launch() runs.
    void SetUp() override {
        LaunchedGame::SetUp();
        launch();
    }
    // The script host is given a path, so the code goes through a file in the test's temporary
    // folder. Globals that a script declares outlive the call, which is how the plugin object
    // below is still there when the life-cycle events fire. A failed assertion here ends only this
    // helper, not the test that called it.
    void runScript(const std::string& code) {
        std::string path = dir.write("probe.js", code);
        ASSERT_TRUE(ScriptingCore::getInstance()->evaluateFile(path.c_str()));
    }

    vorta::test::ScopedSetting skip{"update.skip", true};
    vorta::test::TempDir dir;
};

TEST_F(LaunchedClient, StartsTheScriptHostAndShowsTheUpdateScreenFirst) {
    tessera::EGLView* view = tessera::EGLView::getInstance();
    EXPECT_EQ(view->getResolutionPolicy(), DesignScalePolicy::Cover);
    EXPECT_FLOAT_EQ(view->getDesignSize().width, 640);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    // updateLayer() looks at the running scene, and the director switches to a newly started scene
    // during a pass, so one frame has to run before the check.
    frame();
    EXPECT_NE(updateLayer(), nullptr);
    // The registrations ran, yet no script of the game did.
    EXPECT_FALSE(capture.contains("vrg-jsb.js started")) << capture.text();
    // Four bindings are probed in one line: constructors report "function" and the storage object
    // "object". A binding that was not registered would read "undefined" or raise an error, and
    // the expected text would not appear.
    runScript("log('probe ' + typeof cc.Node + ' ' + typeof sys.localStorage + ' ' + typeof XMLHttpRequest + ' ' +"
              " typeof WebSocket);");
    EXPECT_TRUE(capture.contains("probe function object function function")) << capture.text();
}

TEST_F(LaunchedClient, BackgroundAndForegroundReachThePluginHooks) {
    // Without a `plugin` object only the engine reacts.
    os::fireLifecycle(os::LifecycleEvent::DidEnterBackground);
    // Two separate states are checked: going to the background stops the director's animation,
    // while resigning active pauses it. Each is undone by its own counterpart event before the
    // next pair starts.
    EXPECT_TRUE(director->isAnimationStopped());
    os::fireLifecycle(os::LifecycleEvent::WillEnterForeground);
    EXPECT_FALSE(director->isAnimationStopped());
    os::fireLifecycle(os::LifecycleEvent::WillResignActive);
    EXPECT_TRUE(director->isPaused());
    os::fireLifecycle(os::LifecycleEvent::DidBecomeActive);
    EXPECT_FALSE(director->isPaused());
    EXPECT_FALSE(capture.contains("hook"));

    // A missing hook is skipped; the others run in order.
    runScript(
        "var plugin = {"
        " onApplicationDidEnterBackground: function () { log('hook bg 1'); },"
        " onNd91ApplicationWillEnterBackground: function () { log('hook bg 3'); },"
        " onApplicationWillEnterForeground: function () { log('hook fg 1'); },"
        " onUmengApplicationWillEnterForeground: function () { log('hook fg 2'); },"
        " onNd91ApplicationWillEnterForeground: function () { log('hook fg 3'); } };");
    // Clearing the capture leaves only what the next two events log, so the list compared below
    // holds nothing from the earlier events.
    capture.clear();
    os::fireLifecycle(os::LifecycleEvent::DidEnterBackground);
    os::fireLifecycle(os::LifecycleEvent::WillEnterForeground);
    std::vector<std::string> hooks;
    for (const std::string& line : capture.lines())
        if (line.find("hook") != std::string::npos) hooks.push_back(line.substr(line.find("hook")));
    // The script defines no second background hook, so the list goes from bg 1 straight to bg 3.
    // The prefix of each log line was cut off above by starting at the word "hook".
    EXPECT_EQ(hooks, (std::vector<std::string>{"hook bg 1", "hook bg 3", "hook fg 1", "hook fg 2", "hook fg 3"}));
}

}  // namespace
