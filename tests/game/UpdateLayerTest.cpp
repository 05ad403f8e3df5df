// The update screen: its pieces on screen, the first check's timing, the installed-version resets,
// the progress line and bar, the texts after each outcome, and the development skip.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "extensions/assets-manager/AssetsManager.h"
#include "tessera/base/Array.h"
#include "os/foundation/Paths.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "tessera/base/Retained.h"
#include "tessera/director/DisplayLinkDirector.h"
#include "tessera/labels/LabelTTF.h"
#include "tessera/menus/Menu.h"
#include "tessera/platform/UserDefault.h"
#include "tessera/scene/Scene.h"
#include "tessera/sprites/Sprite.h"
#include "tests/game/LaunchedGame.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ScopedSetting.h"

namespace {

using game_test::kBundleScriptLine;
using tessera::extension::AssetsManager;
using vorta::UpdateLayer;

// The bar's pieces as the image script paints them.
constexpr vorta::test::Rgba kTrough = {28, 20, 44, 255};
constexpr vorta::test::Rgba kFill = {250, 200, 40, 255};
constexpr vorta::test::Rgba kRing = {236, 190, 72, 255};

class UpdateScreen : public game_test::LaunchedGame {
protected:
    // A screen of its own, built but not running: its delegate operations work all the same.
    UpdateLayer* standaloneLayer() {
        standalone = UpdateLayer::createScene();
        return dynamic_cast<UpdateLayer*>(standalone->getChildren()->getObjectAtIndex(0));
    }
    // How many pixels of the 5 x 5 box around GL point (x, y) of the last frame are near `colour`.
    int pixelsAt(float x, float y, vorta::test::Rgba colour, int tolerance = 6) {
        std::vector<std::uint8_t> rgba = vorta::readLastFrame(controller.view());
        int row = 960 - static_cast<int>(y), column = static_cast<int>(x);
        return vorta::test::countPixelsNear(rgba, 640, column - 2, row - 2, column + 3, row + 3, colour, tolerance);
    }

    tessera::Retained<tessera::Scene> standalone;
};

TEST_F(UpdateScreen, BuiltWithBackgroundLogoEmptyBarCheckingLineAndHiddenRetry) {
    launch();
    frame();
    UpdateLayer* layer = updateLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->getStatusLabel()->getString(), UpdateLayer::kCheckingText);
    EXPECT_FLOAT_EQ(layer->getProgressBar()->getScaleX(), 0);
    EXPECT_FLOAT_EQ(layer->getProgressEnd()->getPositionX() - layer->getProgressBar()->getPositionX(), 5);
    ASSERT_NE(layer->getRetryMenu(), nullptr);
    EXPECT_FALSE(layer->getRetryMenu()->isVisible());

    // On screen (GL coordinates, 640 x 960): the trough across the bar's row, the logo's ring
    // below its centre, the background's dark top, the white status line above the bar.
    EXPECT_EQ(pixelsAt(320, 96, kTrough), 25);
    EXPECT_EQ(pixelsAt(40, 96, kTrough), 0) << "the end cap sits at the bar's left end";
    EXPECT_GT(pixelsAt(320, 850 - 89, kRing), 20);
    EXPECT_EQ(pixelsAt(4, 955, {14, 22, 58, 255}, 8), 25);
    std::vector<std::uint8_t> rgba = vorta::readLastFrame(controller.view());
    const float labelY = 90 + layer->getStatusLabel()->getContentSize().height;
    EXPECT_GT(vorta::test::countPixelsNear(rgba, 640, 200, 960 - static_cast<int>(labelY) - 14, 440,
                                           960 - static_cast<int>(labelY) + 14, {255, 255, 255, 255}, 30),
              100)
        << "the checking text in the CJK face";
}

TEST_F(UpdateScreen, FirstCheckComesHalfASecondAfterTheSceneStartsRunningNotAfterInit) {
    launch();
    tessera::Retained<tessera::Scene> later(UpdateLayer::createScene());
    advance(1.0);
    // The launch's own screen has checked by now; the one built a second ago waits for its scene.
    EXPECT_EQ(server->requests(), (std::vector<std::string>{"VERSION"}));
    server->clearRequests();
    director->replaceScene(later.get());
    advance(0.45);
    EXPECT_TRUE(server->requests().empty());
    advance(0.1);
    EXPECT_EQ(server->requests(), (std::vector<std::string>{"VERSION"}));
}

TEST_F(UpdateScreen, InstalledVersionIsResetWhenEmptyOrDottedBeforeTheDownloaderReadsIt) {
    struct Case {
        std::optional<std::string> stored;
        std::string serverVersion;
        std::string installedAfter;
    };
    // The server answers the installed text after the reset: any other text would be a download.
    for (const Case& c : {Case{std::nullopt, "0", "0"}, Case{"", "0", "0"}, Case{"1.2.0", "0", "0"},
                          Case{"abc", "abc", "abc"}, Case{"7", "7", "7"}}) {
        SCOPED_TRACE(c.stored.value_or("(none)"));
        if (c.stored) tessera::UserDefault::getInstance()->setStringForKey(AssetsManager::kInstalledVersionKey, *c.stored);
        server->setVersion(c.serverVersion);
        server->clearRequests();
        capture.clear();
        if (!director) {
            launch();
        } else {
            director->replaceScene(UpdateLayer::createScene());
        }
        advance(0.6);
        EXPECT_EQ(installedVersion(), c.installedAfter);
        EXPECT_EQ(server->requests(), (std::vector<std::string>{"VERSION"}));
        EXPECT_EQ(linesWith(kBundleScriptLine).size(), 1u) << capture.text();
        // The storage folder was known before the downloader copied it.
        EXPECT_FALSE(linesWith(updateFolder() + ",---").empty()) << capture.text();
        EXPECT_EQ(firstSearchPath(), updateFolder() + "/");
    }
}

TEST_F(UpdateScreen, ProgressShowsSixTenthsOfTheBytesAndStretchesTheBar) {
    struct Case {
        int downloaded, total;
        std::string text;
        std::string logged;
        float scale;
    };
    const std::string prefix = "资源下载中,请耐心等待：";
    launch();
    for (const Case& c : {Case{10000000, 20000000, prefix + "6.00M/12.00M", "6000000, 12000000, 50", 29},
                          Case{0, 0, prefix + "0.00M/0.00M", "0, 0, 0", 0},
                          Case{1000, 0, prefix + "0.00M/0.00M", "600, 0, 0", 0},
                          // 49 bytes at most: the second number is cut.
                          Case{2000000000, 2000000000, prefix + "1200.00M/1200.0", "1200000000, 1200000000, 100", 58}}) {
        SCOPED_TRACE(c.logged);
        UpdateLayer* layer = standaloneLayer();
        const float left = layer->getProgressBar()->getPositionX();
        const float y = layer->getProgressEnd()->getPositionY();
        capture.clear();
        layer->onProgress(c.downloaded, c.total);
        EXPECT_EQ(layer->getStatusLabel()->getString(), c.text);
        EXPECT_EQ(linesWith(c.logged).size(), 1u) << capture.text();
        EXPECT_FLOAT_EQ(layer->getProgressBar()->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(layer->getProgressEnd()->getPositionX() - left, c.scale * 10);
        EXPECT_FLOAT_EQ(layer->getProgressEnd()->getPositionY(), y);
    }
}

TEST_F(UpdateScreen, HalfwayBarIsDrawnToTheMiddleOfTheTrough) {
    launch();
    frame();
    updateLayer()->onProgress(10000000, 20000000);
    frame();
    // The slice runs from 22 to 312, the cap to 332; the trough shows beyond.
    EXPECT_EQ(pixelsAt(100, 96, kFill), 25);
    EXPECT_EQ(pixelsAt(300, 96, kFill), 25);
    EXPECT_EQ(pixelsAt(322, 96, kFill), 25);
    EXPECT_EQ(pixelsAt(345, 96, kTrough), 25);
}

TEST_F(UpdateScreen, EachOutcomeShowsItsTextAndOnlyFailuresTheRetryButton) {
    struct Case {
        const char* name;
        std::function<void(UpdateLayer*)> outcome;
        const char* text;
        bool retryShown;
        bool scriptsStarted;
        const char* logged;
    };
    const Case cases[] = {
        {"file cannot be made", [](UpdateLayer* l) { l->onError(AssetsManager::CREATE_FILE); },
         UpdateLayer::kUnpackErrorText, true, false, nullptr},
        {"network", [](UpdateLayer* l) { l->onError(AssetsManager::NETWORK); }, UpdateLayer::kNetworkErrorText, true,
         false, "网络链接错误"},
        {"no new version", [](UpdateLayer* l) { l->onError(AssetsManager::NO_NEW_VERSION); },
         UpdateLayer::kCheckingText, false, true, nullptr},
        {"unpacking", [](UpdateLayer* l) { l->onError(AssetsManager::UNCOMPRESS); }, UpdateLayer::kUnpackErrorText,
         true, false, nullptr},
        {"downloaded", [](UpdateLayer* l) { l->onDownloadFinished(); }, UpdateLayer::kUnpackingText, false, false,
         "finish.........."},
        {"success", [](UpdateLayer* l) { l->onSuccess(); }, UpdateLayer::kFinishedText, false, true,
         "finish.........."},
    };
    launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateLayer* layer = standaloneLayer();
        capture.clear();
        c.outcome(layer);
        EXPECT_STREQ(layer->getStatusLabel()->getString(), c.text);
        EXPECT_EQ(layer->getRetryMenu()->isVisible(), c.retryShown);
        EXPECT_EQ(capture.contains(kBundleScriptLine), c.scriptsStarted) << capture.text();
        if (c.logged) {
            EXPECT_EQ(linesWith(c.logged).size(), 1u) << capture.text();
        }
    }
}

TEST_F(UpdateScreen, SkipSettingPutsTheUpdateFolderFirstAndStartsTheScriptsWithoutTheServer) {
    vorta::test::ScopedSetting skip("update.skip", true);
    launch();
    // A script the update folder already holds wins over the bundle's.
    ASSERT_TRUE(tessera::extension::makeUpdateDirectory(updateFolder()));
    const std::string script = "log('vrg-jsb.js started (update folder)');";
    ASSERT_TRUE(os::writeFileAtomically(updateFolder() + "/vrg-jsb.js", script.data(), script.size()));
    advance(0.45);
    EXPECT_FALSE(capture.contains("vrg-jsb.js started")) << capture.text();
    advance(0.1);
    EXPECT_EQ(linesWith("update check skipped").size(), 1u) << capture.text();
    EXPECT_EQ(linesWith("vrg-jsb.js started").size(), 1u) << capture.text();
    EXPECT_TRUE(capture.contains("vrg-jsb.js started (update folder)")) << capture.text();
    EXPECT_EQ(firstSearchPath(), updateFolder() + "/");
    EXPECT_TRUE(server->requests().empty());
    EXPECT_STREQ(updateLayer()->getStatusLabel()->getString(), UpdateLayer::kCheckingText);
}

}  // namespace
