/*
 * Runs a complete application launch inside a test, with a local patch server standing ready for
 * the update check. The suite makes one certificate for its tests, and each test then gets fresh
 * stores, a server and the settings that point the client at it. launch() fills in the director,
 * which tap() needs and updateLayer() can do without. Tear-down undoes this in turn: application,
 * director, then stores, so that the next test starts from nothing.
 */
#include "tests/game/LaunchedGame.h"

#include <nlohmann/json.hpp>

#include "os/foundation/RunLoop.h"
#include "os/foundation/UserDefaults.h"
#include "os/ui/Application.h"
#include "extensions/assets-manager/AssetsManager.h"
#include "tessera/base/Array.h"
#include "tessera/base/Retained.h"
#include "tessera/base/Set.h"
#include "tessera/director/DisplayLinkDirector.h"
#include "tessera/input/Touch.h"
#include "tessera/input/TouchDispatcher.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/platform/UserDefault.h"
#include "tessera/scene/Scene.h"

namespace game_test {

vorta::test::TestCertificate LaunchedGame::certificate;
vorta::test::TempDir* LaunchedGame::s_certificateDir = nullptr;

namespace {

void freshStores() {
    os::UserDefaults::resetStandard();
    tessera::UserDefault::destroyInstance();
    tessera::FileUtils::destroyInstance();
}

}  // namespace

void LaunchedGame::SetUpTestSuite() {
    // The statics are shared by fixtures derived from this class. Each suite makes its own folder
    // and certificate, issued for the loopback address.
    s_certificateDir = new vorta::test::TempDir();
    certificate = vorta::test::makeTestCertificate(s_certificateDir->path(), "patch", "IP:127.0.0.1");
}

void LaunchedGame::TearDownTestSuite() {
    delete s_certificateDir;
    s_certificateDir = nullptr;
}

void LaunchedGame::SetUp() {
    freshStores();
    // The server's own certificate serves as the client's trusted root.
    caFile.emplace("net.caFile", certificate.certFile);
    startServer();
}

// A test may call this again to replace the server. The old address setting is lifted before the
// new one is made, so the two never overlap.
void LaunchedGame::startServer(int port) {
    server = std::make_unique<vorta::test::PatchServer>(certificate.certFile, certificate.keyFile, port);
    server->setVersion("0");
    serverAddress.reset();
    serverAddress.emplace("update.server", server->address());
}

void LaunchedGame::TearDown() {
    os::ui::Application::shared().reset();
    endDirector();
    freshStores();
}

// Restarts the animation in case a test left it stopped, then swaps in an empty scene so the old
// one is left during a normal frame. Clearing the pointer makes a second call do nothing, as when
// a test ends the director itself before tear-down.
void LaunchedGame::endDirector() {
    if (director) {
        director->startAnimation();
        director->replaceScene(tessera::Scene::create());
        frame();
        // The director's caches (textures, shaders, fonts) hold objects of this launch's GL
        // context, and the next launch draws in a context of its own: the director ends here,
        // and the next launch makes a new one. (Its next pass ends it: called here, as a paused
        // director's display link comes later.)
        director->end();
        director->mainLoop();
        director = nullptr;
    }
}

void LaunchedGame::launch() {
    ASSERT_TRUE(os::ui::Application::shared().launch(&controller));
    director = dynamic_cast<tessera::DisplayLinkDirector*>(tessera::Director::getInstance());
    ASSERT_NE(director, nullptr);
}

void LaunchedGame::advance(double seconds) { os::RunLoop::main().advance(seconds); }

// Null means that something other than the update screen is running: no director or scene yet, a
// scene without exactly one child, or a child of another type.
vorta::UpdateLayer* LaunchedGame::updateLayer() const {
    tessera::Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene || !scene->getChildren() || scene->getChildren()->count() != 1) return nullptr;
    return dynamic_cast<vorta::UpdateLayer*>(scene->getChildren()->getObjectAtIndex(0));
}

void LaunchedGame::tap(tessera::Node* node) {
    const tessera::Size& size = node->getContentSize();
    tessera::Point at = node->convertToWorldSpace(tessera::Point(size.width / 2, size.height / 2));
    const tessera::Size& win = director->getWinSize();
    tessera::Retained<tessera::Touch> touch = tessera::adoptRetained(new tessera::Touch());
    // World points count y from the bottom and touches from the top. In a window 960 high, a
    // centre at y 100 is sent as 860.
    touch->setTouchInfo(0, at.x, win.height - at.y);
    // Both phases carry the same touch object, so whoever claimed it on begin recognises it on
    // end.
    for (auto phase : {&tessera::TouchDispatcher::touchesBegan, &tessera::TouchDispatcher::touchesEnded}) {
        tessera::Set* touches = tessera::Set::create();
        touches->addObject(touch.get());
        (director->getTouchDispatcher()->*phase)(touches, nullptr);
    }
}

std::string LaunchedGame::updateFolder() const {
    return tessera::FileUtils::getInstance()->getWritablePath() + tessera::extension::AssetsManager::kStorageFolderName;
}

std::string LaunchedGame::installedVersion() const {
    return tessera::UserDefault::getInstance()->getStringForKey(
        tessera::extension::AssetsManager::kInstalledVersionKey);
}

std::string LaunchedGame::firstSearchPath() const {
    const std::vector<std::string>& paths = tessera::FileUtils::getInstance()->getSearchPaths();
    return paths.empty() ? std::string() : paths.front();
}

// Matches substrings and keeps log order and repeats, so callers can count how often a message
// appeared.
std::vector<std::string> LaunchedGame::linesWith(const std::string& fragment) const {
    std::vector<std::string> found;
    for (const std::string& line : capture.lines())
        if (line.find(fragment) != std::string::npos) found.push_back(line);
    return found;
}

}  // namespace game_test
