#pragma once
// Full-screen movies from the application bundle: one movie at a time over the game view, its
// end reported to the object that started it. VideoFather is the movie interface; the platform's
// implementation plays through the platform's movie player.
namespace tessera {
class Object;
}
namespace os::media {
class MoviePlayer;
}

class VideoFather {
public:
    virtual ~VideoFather();
    // Starts `fileName` (relative to the bundle's resources) for `owner`, to whom the end goes.
    virtual void playVideo(tessera::Object* owner, const char* fileName) = 0;
    // Ends the movie now, with the end report.
    virtual void releaseVideo() = 0;
};

namespace vorta {

// A new movie object, kept as the current one. A movie still playing is torn down first (its end
// reported), so every started movie reports its end exactly once; a movie that end report starts
// is torn down too, its end reported on the next pass of the run loop. A movie object whose movie
// cannot start is deleted by playVideo.
VideoFather* createVideo();
// The object the end goes to is being destroyed: the end of its movie then goes to nobody.
void forgetMovieOwner(tessera::Object* owner);
// Who hears of a movie's end: called after the tear-down with the owner (null once forgotten).
using MovieEndReport = void (*)(tessera::Object* owner);
void setMovieEndReport(MovieEndReport report);
// The movie object of the current movie (made by createVideo and not yet torn down), else null.
VideoFather* currentVideo();
// The player of the current movie (its view is over the game), else null.
os::media::MoviePlayer* currentMoviePlayer();

}  // namespace vorta
