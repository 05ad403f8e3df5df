/*
 * Shows the update screen, has the downloader bring the game's files up to date and then starts
 * the first script. init() builds the screen and schedules check(), which makes the update folder
 * and either skips the update or calls update() on the shared AssetsManager. The downloader
 * answers through the delegate methods: onProgress moves the bar, onDownloadFinished changes the
 * status text, and onSuccess or onError decides what follows. startGame() is reached after a
 * skipped check, a finished update or the answer that nothing newer exists; other errors show the
 * retry item, which calls update() again.
 */
#include "projects/VorTa/Classes/UpdateLayer.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "os/foundation/Paths.h"
#include "os/foundation/Settings.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/jsc_container.h"
#include "tessera/base/Log.h"
#include "tessera/base/Retained.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tessera/director/Director.h"
#include "tessera/labels/LabelTTF.h"
#include "tessera/menus/Menu.h"
#include "tessera/menus/MenuItemFont.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/platform/UserDefault.h"
#include "tessera/scene/Scene.h"
#include "tessera/sprites/Sprite.h"

namespace vorta {

using tessera::extension::AssetsManager;

namespace {

constexpr const char* kBackgroundImage = "img/upgrade/bg.jpg";
constexpr const char* kLogoImage = "img/upgrade/logo.png";
constexpr const char* kBarBackgroundImage = "img/upgrade/progress_bg.png";
constexpr const char* kBarFillImage = "img/upgrade/progress_fg.png";
constexpr float kFontSize = 28;
constexpr float kFirstCheckDelay = 0.5f;
constexpr int kConnectTimeoutSeconds = 30;
// The screen shows this share of the byte counts.
constexpr double kByteFactor = 0.6;
// The status line is formatted into a buffer of this size; longer text is cut.
constexpr size_t kProgressTextSize = 50;
constexpr const char* kServerSetting = "update.server";
constexpr const char* kSkipSetting = "update.skip";

// One downloader serves the process; the layer that is its delegate deletes it.
AssetsManager* s_assetsManager = nullptr;

}  // namespace

tessera::Scene* UpdateLayer::createScene() {
    tessera::Scene* scene = tessera::Scene::create();
    if (!scene) return nullptr;
    tessera::Retained<UpdateLayer> layer = tessera::adoptRetained(new UpdateLayer());
    scene->addChild(layer.get());
    // Built after it joined the scene, so its first check waits for the scene to start running.
    layer->init();
    return scene;
}

// The downloader has this layer as its delegate, so it must not outlive it. The null lets a later
// layer's getAssetsManager() make a new one.
UpdateLayer::~UpdateLayer() {
    delete s_assetsManager;
    s_assetsManager = nullptr;
}

bool UpdateLayer::init() {
    tessera::Layer::init();
    const tessera::Size& win = tessera::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;

    // Every piece is optional: a missing image leaves its place empty and the rest works.
    float backgroundY = 0, backgroundHeight = 0;
    if (tessera::Sprite* background = tessera::Sprite::create(kBackgroundImage)) {
        const tessera::Size& size = background->getContentSize();
        background->setAnchorPoint(tessera::Point(0, 0));
        // Centred by its bottom-left corner, so an image taller than the window starts below it:
        // height 1136 in a window of 960 gives y = (960 - 1136) / 2 = -88.
        background->setPosition(tessera::Point((w - size.width) / 2, (h - size.height) / 2));
        backgroundY = background->getPositionY();
        backgroundHeight = size.height;
        addChild(background, 0);
    }
    if (tessera::Sprite* logo = tessera::Sprite::create(kLogoImage)) {
        logo->setAnchorPoint(tessera::Point(0.5f, 0.5f));
        // Puts the logo's top edge on the background's top edge.
        logo->setPosition(
            tessera::Point(w / 2, backgroundY + backgroundHeight - logo->getContentSize().height / 2));
        addChild(logo, 0);
    }
    // The bar, the status text and the retry item take their heights from this value, so they move
    // together with the background.
    float barY = backgroundY + 90;
    if (tessera::Sprite* barBackground = tessera::Sprite::create(kBarBackgroundImage)) {
        barBackground->setAnchorPoint(tessera::Point(0.5f, 0.5f));
        barBackground->setPosition(tessera::Point(w / 2, barY));
        addChild(barBackground, 0);
    }
    const float fillY = barY + 6.5f;
    // A strip 10 wide cut from the fill image; onProgress() stretches it sideways to the length
    // needed.
    _progressBar = tessera::Sprite::create(kBarFillImage, tessera::Rect(70, 0, 10, 21));
    if (_progressBar) {
        // Anchored at its left edge, so scaling makes the strip grow to the right only.
        _progressBar->setAnchorPoint(tessera::Point(0, 0.5f));
        _progressBar->setPosition(tessera::Point(w / 2 - 298, fillY));
        addChild(_progressBar, 0);
    }
    // The end piece is never scaled; it is moved along to sit at the strip's right end.
    _progressEnd = tessera::Sprite::create(kBarFillImage, tessera::Rect(225, 0, 20, 21));
    if (_progressEnd) {
        _progressEnd->setAnchorPoint(tessera::Point(0, 0.5f));
        addChild(_progressEnd, 0);
    }
    if (_progressBar && _progressEnd) {
        // Nothing of the strip shows yet. The end piece waits half a strip, 0.5 * 10 = 5, right of
        // the bar's start until the first onProgress() places it.
        _progressBar->setScaleX(0);
        _progressEnd->setPosition(
            tessera::Point(_progressBar->getPositionX() + 0.5f * _progressBar->getContentSize().width, fillY));
    }

    _statusLabel = tessera::LabelTTF::create(kCheckingText, kFontFile, kFontSize);
    if (_statusLabel) {
        _statusLabel->setColor(tessera::Color3B(255, 255, 255));
        _statusLabel->setPosition(tessera::Point(w / 2, barY + _statusLabel->getContentSize().height));
        addChild(_statusLabel, 0);
    }

    // The defaults hold for every font item made from now on.
    tessera::MenuItemFont::setFontName(kFontFile);
    tessera::MenuItemFont::setFontSize(static_cast<uint32_t>(kFontSize));
    tessera::MenuItemFont* retryItem =
        tessera::MenuItemFont::create(kRetryText, [this](tessera::Object* sender) { retry(sender); });
    // The null ends the variable list of items.
    _retryMenu = retryItem ? tessera::Menu::create(retryItem, nullptr) : nullptr;
    if (_retryMenu) {
        _retryMenu->setPosition(tessera::Point(w / 2 + 170, barY + 30));
        // Hidden until showFailure() shows it.
        _retryMenu->setVisible(false);
        addChild(_retryMenu, 0);
    }

    scheduleOnce(schedule_selector(UpdateLayer::check), kFirstCheckDelay);
    return true;
}

// Makes the downloader on the first call and returns the same one afterwards. makeUpdateFolder()
// must have run before, as the folder is handed over only at creation.
AssetsManager* UpdateLayer::getAssetsManager() {
    tessera::log("%s,---", _updateFolder.c_str());
    if (s_assetsManager) return s_assetsManager;

    tessera::UserDefault* defaults = tessera::UserDefault::getInstance();
    std::string installed = defaults->getStringForKey(AssetsManager::kInstalledVersionKey);
    // A missing version or one with a dot is stored as "0" before the downloader is made: "1.2.0"
    // becomes "0", while "57" stays.
    if (installed.empty() || installed.find('.') != std::string::npos)
        defaults->setStringForKey(AssetsManager::kInstalledVersionKey, "0");

    // The parts are joined without separators, so the server setting and kPackagePath have to
    // bring the slashes they need.
    std::string packageBase = os::Settings::instance().getString(kServerSetting) + kPackagePath;
    tessera::log("%s", packageBase.c_str());
    std::string versionUrl = packageBase + "VERSION";
    s_assetsManager = new AssetsManager(packageBase.c_str(), versionUrl.c_str(), _updateFolder.c_str());
    s_assetsManager->setDelegate(this);
    s_assetsManager->setConnectionTimeout(kConnectTimeoutSeconds);
    return s_assetsManager;
}

void UpdateLayer::check(float) {
    makeUpdateFolder();
    if (os::Settings::instance().getBool(kSkipSetting, false)) {
        // Development runs without a patch server: what is in the update folder still wins.
        tessera::FileUtils* files = tessera::FileUtils::getInstance();
        std::vector<std::string> paths = files->getSearchPaths();
        // First place in the list makes a file in the update folder win over one of the same name
        // elsewhere.
        paths.insert(paths.begin(), _updateFolder + "/");
        files->setSearchPaths(paths);
        tessera::log("update check skipped (update.skip is on); %s comes first in the file lookup",
                     _updateFolder.c_str());
        startGame();
        return;
    }
    // The outcome comes through the delegate methods below, not as a result here.
    getAssetsManager()->update();
}

// The status line keeps the failure text until the downloader reports again. The skip setting is
// not read here.
void UpdateLayer::retry(tessera::Object*) {
    if (_retryMenu) _retryMenu->setVisible(false);
    makeUpdateFolder();
    getAssetsManager()->update();
}

void UpdateLayer::makeUpdateFolder() {
    // Stored without a closing slash; check() adds one for the search path.
    _updateFolder = tessera::FileUtils::getInstance()->getWritablePath() + AssetsManager::kStorageFolderName;
    // Its files run before the bundle's: only this user may write there.
    tessera::extension::makeUpdateDirectory(_updateFolder);
}

void UpdateLayer::startGame() {
    // Without a first script nothing would ever start, and nothing would say why.
    tessera::FileUtils* files = tessera::FileUtils::getInstance();
    const std::string source = files->fullPathForFilename(kFirstScript);
    const std::string precompiled = files->fullPathForFilename(jsc_name_for_path(kFirstScript).c_str());
    // Either form of the script is enough; only when both are missing does the start stop, with
    // the update screen left up.
    if (!files->isFileExist(source) && !files->isFileExist(precompiled)) {
        // A relative search path lies in the bundle.
        std::string bundle = os::Paths::instance().bundleRoot();
        if (!bundle.empty() && bundle.back() != '/') bundle += '/';
        std::string searched;
        for (const std::string& folder : files->getSearchPaths())
            searched += (searched.empty() ? "" : ", ") + (files->isAbsolutePath(folder) ? folder : bundle + folder);
        tessera::log("the first script %s is in none of the folders searched: %s", kFirstScript, searched.c_str());
        return;
    }
    ScriptingCore* host = ScriptingCore::getInstance();
    // Set before the script runs, so native code that asks the manager for an engine meanwhile
    // finds it.
    tessera::ScriptEngineManager::getInstance()->setScriptEngine(host);
    host->evaluateFile(kFirstScript);
}

void UpdateLayer::showFailure(const char* text) {
    if (_statusLabel) _statusLabel->setString(text);
    if (_retryMenu) _retryMenu->setVisible(true);
}

// Having no new version is reported as an error code but is the normal way into the game. Codes
// other than that and NETWORK show the unpack text.
void UpdateLayer::onError(int code) {
    switch (code) {
        case AssetsManager::NETWORK:
            tessera::log("网络链接错误");
            showFailure(kNetworkErrorText);
            break;
        case AssetsManager::NO_NEW_VERSION: startGame(); break;
        default: showFailure(kUnpackErrorText); break;
    }
}

void UpdateLayer::onProgress(int downloaded, int total) {
    const int d = static_cast<int>(downloaded * kByteFactor);
    const int t = static_cast<int>(total * kByteFactor);
    char text[kProgressTextSize];
    // In UTF-8 the fixed words take 34 of the 49 usable bytes, so 100.00M/200.00M, 15 bytes, just
    // fits.
    std::snprintf(text, sizeof text, "资源下载中,请耐心等待：%.2fM/%.2fM", static_cast<double>(d / 1000.0f / 1000.0f),
                  static_cast<double>(t / 1000.0f / 1000.0f));
    if (_statusLabel) _statusLabel->setString(text);
    const float ratio = t == 0 ? 0.0f : static_cast<float>(d) / static_cast<float>(t);
    // The percentage is worked out in double, as d * 100 would overflow an int from about 21.5
    // million on.
    tessera::log("%d, %d, %d", d, t, t == 0 ? 0 : static_cast<int>(static_cast<double>(d) * 100 / t));
    if (!_progressBar || !_progressEnd) return;
    // Divided by the strip's width of 10, so the scaled strip is ratio * kFullBarWidth long.
    const float scale = ratio * kFullBarWidth / 10;
    _progressBar->setScaleX(scale);
    _progressEnd->setPosition(tessera::Point(_progressBar->getPositionX() + scale * _progressBar->getContentSize().width,
                                             _progressEnd->getPositionY()));
}

void UpdateLayer::onSuccess() {
    tessera::log("finish..........");
    if (_statusLabel) _statusLabel->setString(kFinishedText);
    startGame();
}

// Changes only the text: the game must wait for onSuccess(), as the files are not unpacked yet.
void UpdateLayer::onDownloadFinished() {
    tessera::log("finish..........");
    if (_statusLabel) _statusLabel->setString(kUnpackingText);
}

}  // namespace vorta
