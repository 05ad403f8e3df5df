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

// The client's bitmap font (written by resources/fonts/make_pixel_font.py): 5 x 7 dots of 4 pixels.
inline constexpr const char* kClientBitmapFont = "fonts/pixel.fnt";
// The colours of the scene: the background layer, the system-font title and the bitmap-font line.
inline constexpr unsigned char kClientBackground[3] = {24, 40, 72};
inline constexpr unsigned char kClientTitleColour[3] = {255, 255, 255};
inline constexpr unsigned char kClientLineColour[3] = {255, 208, 64};
// Tags of the scene's children.
enum ClientSceneTag { kClientBackgroundTag = 1, kClientEmblemTag, kClientTitleTag, kClientLineTag };

// The scene the client shows for now: a full-window colour layer, the emblem sprite at the middle,
// a system-font title above it and a bitmap-font line below it.
tessera::Scene* createClientScene();

// Makes the platform GL view (RGBA8, the launch depth format) for the screen of the device profile
// (width and height in pixels over its scale), in no window yet. The caller owns it; null when no
// view could be made.
tessera::CCEAGLView* createClientView();
// The same view put in a window of its own.
tessera::CCEAGLView* openClientView();

// Opens the platform GL view for the screen of the device profile, puts it in the window, gives the
// engine's GL view to the director at 1/60 s a frame, then runs the scene `createScene` makes (once
// the window size is known) and starts the display link on the main run loop. The caller owns the returned view (null when no
// view could be made) and runs the loop.
tessera::CCEAGLView* launchEngine(tessera::Scene* (*createScene)() = createClientScene);

// The last frame the view drew: RGBA, top row first.
std::vector<std::uint8_t> readLastFrame(tessera::CCEAGLView* view);

}  // namespace vorta
