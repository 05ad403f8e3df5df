#pragma once
// The web views' browser engine: WebKitGTK in an offscreen window per web view. install() makes
// it the engine of the web views made after it; it needs a display (DISPLAY), without one web
// views fail their loads. Main thread.
namespace os::web {

// Returns whether there is a display to show pages on. GTK starts with the first web view.
bool install();
// Whether GTK started on the display (false before the first web view).
bool available();

}  // namespace os::web
