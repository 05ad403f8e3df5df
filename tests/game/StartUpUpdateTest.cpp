// The client's start against the loopback patch server, end to end in-process: a newer full
// package downloaded with progress, unpacked and its first script run; nothing new and the
// bundle's script run; the server down, the retry button, and a retry once it is back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/assets-manager/AssetsManager.h"
#include "tessera/base/Array.h"
#include "os/foundation/Paths.h"
#include "tessera/director/DisplayLinkDirector.h"
#include "tessera/labels/LabelTTF.h"
#include "tessera/menus/Menu.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/base/Retained.h"
#include "tests/game/LaunchedGame.h"
#include "tests/support/fakes/PatchServer.h"

namespace {

using game_test::kBundleScriptLine;
using vorta::UpdateLayer;

constexpr const char* kPackageScriptLine = "vrg-jsb.js started (package 5), node tag 5";

// A full package of version 5: its own first script and a file beside it.
std::string packageFive() {
    return vorta::test::buildZip(
        {{"vrg-jsb.js", "var n = new cc.Node(); n.setTag(5); log('vrg-jsb.js started (package 5), node tag ' + "
                        "n.getTag());"},
         {"img/", ""},
         {"img/note.txt", std::string(64 * 1024, 'v')}});
}

class StartUpUpdate : public game_test::LaunchedGame {
protected:
    void serveVersionFive() {
        server->setVersion("5\n");
        server->setFile("5_0.zip", package);
        server->setBody("5_0.zip", vorta::test::PatchServer::Body::Chunks);
    }
    // After a check started a download: waits for the worker, then shows its messages one frame
    // each, recording the status line after every frame until the scripts have started.
    std::vector<std::string> statusLinesUntilTheScriptsStart() {
        UpdateLayer* layer = updateLayer();
        layer->getAssetsManager()->waitForWorker();
        std::vector<std::string> lines;
        for (int i = 0; i < 10 && !capture.contains("vrg-jsb.js started"); ++i) {
            frame();
            lines.push_back(layer->getStatusLabel()->getString());
        }
        return lines;
    }
    std::string progressLine() const {
        char text[64];
        double shown = static_cast<int>(package.size() * 0.6) / 1000.0f / 1000.0f;
        std::snprintf(text, sizeof text, "资源下载中,请耐心等待：%.2fM/%.2fM", shown, shown);
        return text;
    }

    const std::string package = packageFive();
};

TEST_F(StartUpUpdate, NewerFullPackageIsDownloadedUnpackedAndItsScriptRunsInsteadOfTheBundles) {
    serveVersionFive();
    // A full package replaces whatever the folder held.
    ASSERT_TRUE(tessera::extension::makeUpdateDirectory(updateFolder()));
    ASSERT_TRUE(os::writeFileAtomically(updateFolder() + "/stale.txt", "old", 3));
    launch();
    // Frame by frame up to the check: the worker's first messages wait for the next frame.
    for (int i = 0; i < 60 && server->requests().empty(); ++i) frame();
    ASSERT_NE(updateLayer(), nullptr);
    EXPECT_STREQ(updateLayer()->getStatusLabel()->getString(), UpdateLayer::kCheckingText);

    std::vector<std::string> lines = statusLinesUntilTheScriptsStart();
    EXPECT_EQ(lines, (std::vector<std::string>{progressLine(), UpdateLayer::kUnpackingText, UpdateLayer::kFinishedText}));
    EXPECT_FLOAT_EQ(updateLayer()->getProgressBar()->getScaleX(), 58) << "the bar is full";
    EXPECT_EQ(server->requests(), (std::vector<std::string>{"VERSION", "5_0.zip"}));
    EXPECT_EQ(linesWith("vrg-jsb.js started"), (std::vector<std::string>{"Tessera: " + std::string(kPackageScriptLine)}))
        << capture.text();
    EXPECT_EQ(firstSearchPath(), updateFolder() + "/");
    EXPECT_EQ(installedVersion(), "5");
    EXPECT_TRUE(os::fileExists(updateFolder() + "/img/note.txt"));
    EXPECT_FALSE(os::fileExists(updateFolder() + "/stale.txt"));
    EXPECT_FALSE(os::fileExists(updateFolder() + "/" + tessera::extension::AssetsManager::kTemporaryPackage));
}

TEST_F(StartUpUpdate, NothingNewWithAnEmptyUpdateFolderRunsTheBundlesScript) {
    launch();
    frame();
    // The bundle's script shows a scene of its own: the screen is held to be read afterwards.
    tessera::Retained<UpdateLayer> layer(updateLayer());
    ASSERT_NE(layer, nullptr);
    advance(0.55);
    EXPECT_EQ(server->requests(), (std::vector<std::string>{"VERSION"}));
    EXPECT_EQ(linesWith("vrg-jsb.js started").size(), 1u) << capture.text();
    EXPECT_TRUE(capture.contains(kBundleScriptLine)) << capture.text();
    EXPECT_EQ(firstSearchPath(), updateFolder() + "/");
    EXPECT_STREQ(layer->getStatusLabel()->getString(), UpdateLayer::kCheckingText);
    EXPECT_FALSE(layer->getRetryMenu()->isVisible());
}

TEST_F(StartUpUpdate, AMissingFirstScriptNamesTheFoldersSearched) {
    vorta::test::TempDir emptyBundle;
    vorta::test::ScopedSetting bundle("paths.bundle", emptyBundle.path());
    launch();
    advance(0.55);
    const std::vector<std::string> lines = linesWith("first script");
    ASSERT_EQ(lines.size(), 1u) << capture.text();
    EXPECT_EQ(lines[0].rfind("Tessera: the first script vrg-jsb.js is in none of the folders searched: " +
                                 updateFolder() + "/, ",
                             0),
              0u)
        << lines[0];
    EXPECT_NE(lines[0].find(emptyBundle.path()), std::string::npos) << lines[0];
}

TEST_F(StartUpUpdate, ServerDownShowsTheNetworkTextAndARetryOnceItIsBackSucceeds) {
    const int port = vorta::test::closedPort();
    server.reset();
    serverAddress.emplace("update.server", "https://127.0.0.1:" + std::to_string(port));
    launch();
    advance(0.55);
    UpdateLayer* layer = updateLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->getStatusLabel()->getString(), UpdateLayer::kNetworkErrorText);
    ASSERT_TRUE(layer->getRetryMenu()->isVisible());
    EXPECT_FALSE(capture.contains("vrg-jsb.js started")) << capture.text();

    startServer(port);
    serveVersionFive();
    ASSERT_EQ(layer->getRetryMenu()->getChildren()->count(), 1u);
    auto* item = static_cast<tessera::Node*>(layer->getRetryMenu()->getChildren()->getObjectAtIndex(0));
    tap(item);
    // Hidden at once; a second tap reaches nothing until the next failure shows it again.
    EXPECT_FALSE(layer->getRetryMenu()->isVisible());
    tap(item);
    std::vector<std::string> lines = statusLinesUntilTheScriptsStart();
    EXPECT_EQ(lines.back(), UpdateLayer::kFinishedText);
    EXPECT_EQ(server->requests(), (std::vector<std::string>{"VERSION", "5_0.zip"}));
    EXPECT_TRUE(capture.contains(kPackageScriptLine)) << capture.text();
    EXPECT_FALSE(capture.contains(kBundleScriptLine));
}

}  // namespace
