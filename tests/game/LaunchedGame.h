#pragma once
// The fixture of the game tests: the client launched in-process on the headless view under the
// manual clock (AppController, AppDelegate, the script host, the update screen as first scene),
// with the loopback patch server as its "update.server" and the server's certificate trusted.
// Tests configure the server and the stores, then call launch().
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "projects/VorTa/Classes/AppController.h"
#include "projects/VorTa/Classes/AppDelegate.h"
#include "projects/VorTa/Classes/UpdateLayer.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"
#include "tests/support/fakes/PatchServer.h"
#include "tests/support/fakes/TestCertificate.h"

namespace tessera {
class DisplayLinkDirector;
class Node;
}  // namespace tessera

namespace game_test {

// The first script's line as the bundle's "vrg-jsb.js" logs it.
inline constexpr const char* kBundleScriptLine = "vrg-jsb.js started (bundle), node tag 2013";

class LaunchedGame : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // Fresh stores and file lookup, the patch server started (its VERSION "0": nothing new).
    void SetUp() override;
    // The running scene replaced by an empty one: the update screen and its downloader go.
    void TearDown() override;

    // The launch as the platform runs it; the first scene starts running with the first frame.
    void launch();
    // The running scene replaced by an empty one and the director ended, with its caches.
    void endDirector();
    // Moves the manual clock on, one frame every 1/60 s.
    void advance(double seconds);
    void frame() { advance(1.0 / 60); }
    // The update screen of the running scene (null when another scene runs).
    vorta::UpdateLayer* updateLayer() const;
    // A tap (touch down and up) at the centre of `node`, through the touch dispatcher.
    void tap(tessera::Node* node);
    // The writable path followed by "tmpdir".
    std::string updateFolder() const;
    std::string installedVersion() const;
    // The first entry of the file lookup.
    std::string firstSearchPath() const;
    // Lines of the log that contain `fragment`.
    std::vector<std::string> linesWith(const std::string& fragment) const;
    // The patch server at "https://127.0.0.1:<port>" (0: a free port), made the client's server.
    void startServer(int port = 0);

    static vorta::test::TestCertificate certificate;

    vorta::test::ScopedManualClock clock;
    vorta::test::ScopedAppHome home;
    vorta::test::ScopedSetting headless{"gl.mode", "headless"};
    vorta::test::ScopedSetting scriptLog{"script.logToEngine", true};
    std::unique_ptr<vorta::test::PatchServer> server;
    std::optional<vorta::test::ScopedSetting> serverAddress;
    std::optional<vorta::test::ScopedSetting> caFile;
    vorta::test::ScopedLogCapture capture;
    vorta::AppDelegate app;
    vorta::AppController controller;
    tessera::DisplayLinkDirector* director = nullptr;

private:
    static vorta::test::TempDir* s_certificateDir;
};

}  // namespace game_test
