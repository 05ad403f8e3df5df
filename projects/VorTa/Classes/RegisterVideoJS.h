#pragma once
// The script class "BindingVideo" in the namespace object "videospace": full-screen movies for
// game scripts, the end of each reported to the object that started it as a call of its script
// function "callback".
#include <jsapi.h>

#include "tessera/base/Object.h"

class VideoFather;

namespace videospace {

class BindingVideo : public tessera::Object {
public:
    BindingVideo() = default;
    ~BindingVideo() override;
    // Starts `fileName` from the bundle's resources; true.
    bool playMovie(const char* fileName);
};

}  // namespace videospace

void register_vorta_video(JSContext* cx, JS::Handle<JSObject*> global);
