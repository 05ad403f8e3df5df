#include "IOSVideo.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "os/foundation/NotificationCenter.h"
#include "os/foundation/Paths.h"
#include "os/foundation/RunLoop.h"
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

bool moviePlaying() { return s_moviePlayer || s_finishObserver || s_currentVideo; }

// When a torn-down movie's end is told: at once, or on the next pass of the run loop (for a
// movie that was started from another's end report and replaced before it could play, so that a
// script which starts a movie from every end cannot keep a replacement going for ever).
enum class Report { now, nextPass };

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

    // The whole state is taken out before anything is torn down or reported, so an end report
    // that starts the next movie starts it on a clean state and nothing of it is cleared here.
    static void releaseVideo(Report when = Report::now) {
        os::Ref<os::media::MoviePlayer> player = std::move(s_moviePlayer);
        os::Ref<OverOC> observer = std::move(s_finishObserver);
        IOSVideo* video = std::exchange(s_currentVideo, nullptr);
        tessera::Object* owner = std::exchange(s_movieOwner, nullptr);
        if (player) {
            player->stop();
            player->view()->removeFromSuperview();
        }
        delete video;
        if (observer) observer->stopObserving();
        if (!s_endReport) return;
        if (when == Report::now) {
            s_endReport(owner);
            return;
        }
        // The owner may go before the next pass: it is told only if it is still the one a
        // forgetMovieOwner would have cleared, which a pending list tracks.
        s_pendingOwners.push_back(owner);
        os::RunLoop::main().post([] {
            if (s_pendingOwners.empty()) return;
            tessera::Object* pending = s_pendingOwners.front();
            s_pendingOwners.erase(s_pendingOwners.begin());
            if (s_endReport) s_endReport(pending);
        });
    }

    static inline std::vector<tessera::Object*> s_pendingOwners;

private:
    os::Subscription _subscription;
};

}  // namespace

VideoFather::~VideoFather() { std::printf("~VideoFather\n"); }

IOSVideo::~IOSVideo() {
    std::printf("~PlayVideo\n");
    if (s_currentVideo == this) s_currentVideo = nullptr;
    if (s_moviePlayer) s_moviePlayer = nullptr;
}

void IOSVideo::playVideo(tessera::Object* owner, const char* fileName) {
    s_movieOwner = owner;
    std::string resources = os::Paths::instance().bundleRoot();
    os::Ref<os::media::MoviePlayer> player;
    char url[4096] = "";
    if (!resources.empty() && fileName) {
        std::snprintf(url, sizeof url, "%s/%s", resources.c_str(), fileName);
        player = os::media::MoviePlayer::make(url);
    }
    if (!player) {
        // Nothing plays and no end is reported; the movie object made for it goes now, as no
        // tear-down will come for it.
        s_movieOwner = nullptr;
        if (s_currentVideo == this && !s_moviePlayer) delete this;
        return;
    }
    s_moviePlayer = player;
    os::ui::Window* window = os::ui::Application::shared().keyWindow();
    double W = window ? window->bounds().size.width : 0, H = window ? window->bounds().size.height : 0;
    player->setContentURL(url);
    float h = static_cast<float>(W * 480 / 640);
    os::ui::View* view = player->view();
    view->setFrame(window ? os::ui::Rect(0, (H - h) / 2, W, h) : os::ui::Rect());
    view->setBackgroundColor(os::ui::Color::rgba(0, 0, 0));
    player->setFullscreen(true);
    player->setControlStyle(os::media::kMovieControlStyleNone);
    player->setScalingMode(os::media::kMovieScalingModeFill);
    s_finishObserver = os::make<OverOC>();
    s_finishObserver->observe(player.get());
    if (window) window->addSubview(os::Ref<os::ui::View>(view));
    player->play();
}

void IOSVideo::releaseVideo() {
    if (s_finishObserver) OverOC::releaseVideo();
}

namespace vorta {

VideoFather* createVideo() {
    // A movie still playing ends first, with its own end report. A movie that report started is
    // replaced in turn; its end is told on the next pass.
    if (moviePlaying()) OverOC::releaseVideo();
    if (moviePlaying()) OverOC::releaseVideo(Report::nextPass);
    auto* video = new IOSVideo();
    s_currentVideo = video;
    return video;
}

void forgetMovieOwner(tessera::Object* owner) {
    if (s_movieOwner == owner) s_movieOwner = nullptr;
    for (tessera::Object*& pending : OverOC::s_pendingOwners)
        if (pending == owner) pending = nullptr;
}

void setMovieEndReport(MovieEndReport report) { s_endReport = report; }

os::media::MoviePlayer* currentMoviePlayer() { return s_moviePlayer.get(); }

VideoFather* currentVideo() { return s_currentVideo; }

}  // namespace vorta
