#include "IOSVideo.h"

#include <cstdio>
#include <string>

#include "os/foundation/NotificationCenter.h"
#include "os/foundation/Paths.h"
#include "os/media/MoviePlayer.h"
#include "os/ui/Application.h"
#include "os/ui/Window.h"

namespace {

class OverOC;

// Held for the process and never destroyed: a movie still playing at exit must not be torn down
// after the run loop it plays on.
os::Ref<os::media::MoviePlayer>& s_moviePlayer = *new os::Ref<os::media::MoviePlayer>();
os::Ref<OverOC>& s_finishObserver = *new os::Ref<OverOC>();
IOSVideo* s_currentVideo = nullptr;
tessera::Object* s_movieOwner = nullptr;
vorta::MovieEndReport s_endReport = nullptr;

// Observes the end of the current player's playback and tears playback down.
class OverOC final : public os::Object {
public:
    void observe(const os::media::MoviePlayer* player) {
        _subscription = os::NotificationCenter::defaultCenter().observe(
            os::media::kMoviePlayerPlaybackDidFinishNotification, player,
            [this](const os::Notification& n) { movieFinish(n); });
    }
    void stopObserving() { _subscription.reset(); }

    void movieFinish(const os::Notification&) {
        os::Ref<os::Object> keep(this);
        stopObserving();
        releaseVideo();
    }

    static void releaseVideo() {
        if (os::Ref<os::media::MoviePlayer> player = std::move(s_moviePlayer)) {
            player->stop();
            player->view()->removeFromSuperview();
        }
        if (IOSVideo* video = s_currentVideo) {
            s_currentVideo = nullptr;
            delete video;
        }
        if (os::Ref<OverOC> observer = std::move(s_finishObserver)) observer->stopObserving();
        if (s_endReport) s_endReport(s_movieOwner);
    }

private:
    os::Subscription _subscription;
};

}  // namespace

VideoFather::~VideoFather() { std::printf("~VideoFather\n"); }

IOSVideo::~IOSVideo() {
    std::printf("~PlayVideo\n");
    if (s_moviePlayer) s_moviePlayer = nullptr;
}

void IOSVideo::playVideo(tessera::Object* owner, const char* fileName) {
    s_movieOwner = owner;
    std::string resources = os::Paths::instance().bundleRoot();
    if (resources.empty() || !fileName) return;
    char url[4096];
    std::snprintf(url, sizeof url, "%s/%s", resources.c_str(), fileName);
    s_moviePlayer = os::media::MoviePlayer::make(url);
    if (!s_moviePlayer) return;
    os::ui::Window* window = os::ui::Application::shared().keyWindow();
    double W = window ? window->bounds().size.width : 0, H = window ? window->bounds().size.height : 0;
    s_moviePlayer->setContentURL(url);
    float h = static_cast<float>(W * 480 / 640);
    os::ui::View* view = s_moviePlayer->view();
    view->setFrame(window ? os::ui::Rect(0, (H - h) / 2, W, h) : os::ui::Rect());
    view->setBackgroundColor(os::ui::Color::rgba(0, 0, 0));
    s_moviePlayer->setFullscreen(true);
    s_moviePlayer->setControlStyle(os::media::kMovieControlStyleNone);
    s_moviePlayer->setScalingMode(os::media::kMovieScalingModeFill);
    s_finishObserver = os::make<OverOC>();
    s_finishObserver->observe(s_moviePlayer.get());
    if (window) window->addSubview(os::Ref<os::ui::View>(view));
    s_moviePlayer->play();
}

void IOSVideo::releaseVideo() {
    if (s_finishObserver) OverOC::releaseVideo();
}

namespace vorta {

VideoFather* createVideo() {
    // A movie still playing ends first, with its own end report.
    if (s_finishObserver) OverOC::releaseVideo();
    auto* video = new IOSVideo();
    s_currentVideo = video;
    return video;
}

void forgetMovieOwner(tessera::Object* owner) {
    if (s_movieOwner == owner) s_movieOwner = nullptr;
}

void setMovieEndReport(MovieEndReport report) { s_endReport = report; }

os::media::MoviePlayer* currentMoviePlayer() { return s_moviePlayer.get(); }

}  // namespace vorta
