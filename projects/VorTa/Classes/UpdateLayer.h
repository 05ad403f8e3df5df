#pragma once
// The start-up update screen, the only layer of the first scene: background, logo, progress bar,
// one status line and a retry button. Half a second after its scene starts running it asks the
// resource downloader whether the patch server has a newer package, shows the download, and on
// success (or when there is nothing new) hands the process to the game scripts: the script host
// becomes the engine's script engine and runs "vrg-jsb.js", looked up in the update folder first.
// No script runs before that.
//
// Settings: "update.server" is the patch server's address (packages under
// "<address>/srvn/pesko/v1.2.1/"); "update.skip" (development) leaves the downloader out: the
// check only puts the update folder first in the lookup and starts the scripts.
#include <string>

#include "extensions/assets-manager/AssetsManager.h"
#include "tessera/layers/Layer.h"

namespace tessera {
class LabelTTF;
class Menu;
class Scene;
class Sprite;
}  // namespace tessera

namespace vorta {

class UpdateLayer : public tessera::Layer, public tessera::extension::AssetsManagerDelegateProtocol {
public:
    // The fixed texts of the screen.
    static constexpr const char* kCheckingText = "正在检查更新...";
    static constexpr const char* kRetryText = "点击重试";
    static constexpr const char* kNetworkErrorText = "无法链接到网络!";
    static constexpr const char* kUnpackErrorText = "解压失败!";
    static constexpr const char* kUnpackingText = "正在解压...";
    static constexpr const char* kFinishedText = "更新完成,进入游戏中...";
    static constexpr const char* kFontFile = "img/font/ttf/STXinwei.ttf";
    static constexpr const char* kFirstScript = "vrg-jsb.js";
    // The patch server's folder for this client version, after its address.
    static constexpr const char* kPackagePath = "/srvn/pesko/v1.2.1/";
    // Bar geometry in points: a full bar is the 10-point middle slice scaled to this width.
    static constexpr float kFullBarWidth = 580;

    // The first scene: a new scene holding a new update layer, built and scheduled (its check
    // counts from when the scene starts running). Null when no director exists.
    static tessera::Scene* createScene();

    UpdateLayer() = default;
    // Deletes the process-wide downloader (waiting for a running worker) when one was made.
    ~UpdateLayer() override;

    // Builds the screen and schedules the first check 0.5 s after the scene starts running.
    bool init() override;

    // The process-wide downloader, made on first use (after resetting an empty or dotted
    // installed version to "0"), with this layer as its delegate.
    tessera::extension::AssetsManager* getAssetsManager();
    // The scheduled first check, and the retry button's action (which hides the button first).
    void check(float dt);
    void retry(tessera::Object* sender);
    // The writable path followed by "tmpdir", made when nothing is there.
    void makeUpdateFolder();
    // Installs the script host as the engine's script engine and runs the first script.
    void startGame();

    void onError(int code) override;
    void onProgress(int downloaded, int total) override;
    void onSuccess() override;
    void onDownloadFinished() override;

    tessera::LabelTTF* getStatusLabel() const { return _statusLabel; }
    tessera::Sprite* getProgressBar() const { return _progressBar; }
    tessera::Sprite* getProgressEnd() const { return _progressEnd; }
    tessera::Menu* getRetryMenu() const { return _retryMenu; }
    const std::string& getUpdateFolder() const { return _updateFolder; }

private:
    void showFailure(const char* text);

    // Not owned: each is also a child of the layer.
    tessera::LabelTTF* _statusLabel = nullptr;
    std::string _updateFolder;
    tessera::Sprite* _progressBar = nullptr;
    tessera::Sprite* _progressEnd = nullptr;
    tessera::Menu* _retryMenu = nullptr;
};

}  // namespace vorta
