#pragma once
// The web views' browser engine: WebKitGTK in an offscreen window per web view. install() makes
// it the engine of the web views made after it; it needs a display (DISPLAY), without one web
// views fail their loads. Main thread.
namespace os::web {

// Returns whether pages can be shown (a display was found).
bool install();
// Whether a display was found (false before install()).
bool available();

}  // namespace os::web
