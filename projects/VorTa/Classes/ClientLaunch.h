#pragma once
// What the client needs to draw its scene through the director: the platform GL view, the
// engine's GL view on the director, the scene and the display link.
#include <cstdint>
#include <vector>

namespace tessera {
class CCEAGLView;
class Scene;
}  // namespace tessera

namespace vorta {

// The bundle image the client's scene shows: 160 x 160 pixels in four opaque quadrants, (32, 64,
// 128) top left, (224, 128, 32) top right, (64, 160, 64) bottom left, (240, 240, 240) bottom right.
inline constexpr const char* kClientEmblem = "images/emblem.png";

// The scene the client shows for now: the emblem sprite at the middle of the window, on the
// director's black.
tessera::Scene* createClientScene();

// Opens the platform GL view for the device of the settings (device.width and device.height in
// pixels, device.scale), puts it in the window, gives the engine's GL view to the director at
// 1/60 s a frame, then runs the scene `createScene` makes (once the window size is known) and
// starts the display link on the main run loop. The caller owns the returned view (null when no
// view could be made) and runs the loop.
tessera::CCEAGLView* launchEngine(tessera::Scene* (*createScene)() = createClientScene);

// The last frame the view drew: RGBA, top row first.
std::vector<std::uint8_t> readLastFrame(tessera::CCEAGLView* view);

}  // namespace vorta
