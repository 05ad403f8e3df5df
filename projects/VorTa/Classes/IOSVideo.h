#pragma once
// The movie interface over the platform's movie player: the player's view covers the key window's
// width at 4:3, centred, without controls; OverOC observes the player's end and tears playback
// down. The state is the process's: one movie at a time.
#include "VideoFather.h"

class IOSVideo : public VideoFather {
public:
    IOSVideo() = default;
    ~IOSVideo() override;
    void playVideo(tessera::Object* owner, const char* fileName) override;
    void releaseVideo() override;
};
