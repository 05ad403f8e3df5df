// The bundle's demo screen, drawn by its first script through the script API once the update
// screen hands over: frames read back from the headless view under the manual clock, the menu
// item's callback answered by the script, and a first script that fails to start.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "extensions/assets-manager/AssetsManager.h"
#include "os/foundation/Paths.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "tessera/base/Array.h"
#include "tessera/director/DisplayLinkDirector.h"
#include "tessera/menus/Menu.h"
#include "tessera/scene/Scene.h"
#include "tests/game/LaunchedGame.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kRootTag = 2013;  // the script's root node

class DemoScreen : public game_test::LaunchedGame {
protected:
    // The demo's root in the running scene, or null while another scene runs.
    tessera::Node* demoRoot() const {
        tessera::Scene* scene = director ? director->getRunningScene() : nullptr;
        return scene ? scene->getChildByTag(kRootTag) : nullptr;
    }
    // Launches, lets the update screen hand over, and runs frames until the demo's first one.
    void startDemo() {
        launch();
        advance(0.55);
        ASSERT_EQ(linesWith(game_test::kBundleScriptLine).size(), 1u) << capture.text();
        for (int i = 0; i < 5 && demoRoot() == nullptr; ++i) frame();
        ASSERT_NE(demoRoot(), nullptr) << capture.text();
    }
    std::vector<std::uint8_t> pixels() const { return vorta::readLastFrame(controller.view()); }
    // The pixels of a box (points = pixels here, origin bottom-left) whose colours differ.
    static int differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int x0, int y0,
                         int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                size_t i = (static_cast<size_t>(959 - y) * 640 + x) * 4;
                if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) n++;
            }
        return n;
    }
    static ::testing::AssertionResult near(const std::vector<std::uint8_t>& rgba, int x, int y,
                                           vorta::test::Rgba colour, int tolerance) {
        return vorta::test::pixelNear(rgba, 640, 960, x, 959 - y, colour, tolerance);
    }
    // A first script of the update folder that fails: the launch runs it.
    void startFailing(const char* source) {
        launch();
        ASSERT_TRUE(tessera::extension::makeUpdateDirectory(updateFolder()));
        ASSERT_TRUE(os::writeFileAtomically(updateFolder() + "/vrg-jsb.js", source, std::strlen(source)));
        advance(0.55);
        for (int i = 0; i < 30; ++i) frame();
    }
    void probe(const std::string& code) {
        std::string path = dir.write("probe.js", code);
        ASSERT_TRUE(ScriptingCore::getInstance()->evaluateFile(path.c_str()));
    }

    vorta::test::ScopedSetting skip{"update.skip", true};
    vorta::test::TempDir dir;
};

TEST_F(DemoScreen, FramesTenAndSixtyDifferWhereTheScriptAnimatesAndMatchElsewhere) {
    startDemo();
    std::vector<std::uint8_t> first, tenth, sixtieth;
    for (int n = 1; n <= 60; ++n) {
        if (n > 1) frame();
        if (n == 1) first = pixels();
        if (n == 10) tenth = pixels();
        if (n == 60) sixtieth = pixels();
    }
    ASSERT_EQ(tenth.size(), 640u * 960 * 4);
    // What the script built: the gradient's dark top and teal bottom, the three gems of the sheet
    // in their batch, the title's white ink.
    EXPECT_TRUE(near(tenth, 4, 955, {16, 24, 64, 255}, 8));
    EXPECT_TRUE(near(tenth, 4, 4, {20, 120, 120, 255}, 8));
    EXPECT_TRUE(near(tenth, 160, 640, {220, 40, 40, 255}, 4));
    EXPECT_TRUE(near(tenth, 320, 640, {40, 200, 70, 255}, 4));
    EXPECT_TRUE(near(tenth, 480, 640, {50, 90, 230, 255}, 4));
    EXPECT_GT(vorta::test::countPixelsNear(tenth, 640, 200, 50, 440, 130, {255, 255, 255, 255}, 30), 200);
    // The spinner turns, the green gem slides along its track, the counter counts frames.
    EXPECT_GT(differing(tenth, sixtieth, 200, 380, 440, 560), 500) << "spinner";
    EXPECT_GT(differing(tenth, sixtieth, 40, 340, 600, 420), 500) << "sliding gem";
    EXPECT_GT(differing(tenth, sixtieth, 260, 280, 380, 320), 50) << "frame counter";
    EXPECT_GT(differing(first, tenth, 200, 380, 440, 560), 0);
    // Nothing else moves: title, status line, gems, menu and the background around them.
    EXPECT_EQ(differing(tenth, sixtieth, 0, 580, 640, 960), 0) << "above the spinner";
    EXPECT_EQ(differing(tenth, sixtieth, 0, 0, 640, 270), 0) << "below the counter";
    EXPECT_EQ(differing(tenth, sixtieth, 0, 430, 180, 580), 0) << "left of the spinner";
}

TEST_F(DemoScreen, TheMenuItemsCallbackIsTheScripts) {
    startDemo();
    tessera::Menu* menu = nullptr;
    tessera::Array* children = demoRoot()->getChildren();
    for (unsigned int i = 0; children && i < children->count() && !menu; ++i)
        menu = dynamic_cast<tessera::Menu*>(children->getObjectAtIndex(i));
    ASSERT_NE(menu, nullptr);
    auto* play = static_cast<tessera::Node*>(menu->getChildren()->getObjectAtIndex(0));
    tap(play);
    tap(play);
    frame();
    probe("log('demo ' + vrg.plays + ' ' + vrg.status.getString());");
    EXPECT_EQ(linesWith("demo 2 PLAYED 2").size(), 1u) << capture.text();
}

// A first script that cannot start: the error is logged with the file and line, and the update
// screen stays the running scene while frames go on.
TEST_F(DemoScreen, AFirstScriptWithASyntaxErrorIsLoggedAndTheUpdateScreenGoesOn) {
    startFailing("var ok = 1;\nvar broken = ;\n");
    EXPECT_EQ(linesWith("vrg-jsb.js:2:SyntaxError").size(), 1u) << capture.text();
    EXPECT_NE(updateLayer(), nullptr);
    EXPECT_EQ(demoRoot(), nullptr);
}

TEST_F(DemoScreen, AFirstScriptThatThrowsAtStartIsLoggedAndTheUpdateScreenGoesOn) {
    startFailing("log('vrg-jsb.js started (failing)');\nvar n = new cc.Node();\nn.noSuchMethod();\n");
    EXPECT_EQ(linesWith("vrg-jsb.js started (failing)").size(), 1u) << capture.text();
    EXPECT_EQ(linesWith("vrg-jsb.js:3:TypeError").size(), 1u) << capture.text();
    EXPECT_NE(updateLayer(), nullptr);
    EXPECT_EQ(demoRoot(), nullptr);
}

}  // namespace
