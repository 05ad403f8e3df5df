#pragma once
// Windowed mode: the window's mouse and finger events become touches of TouchSource (for a view
// of `width` x `height` points shown in a window of `screenWidth` x `screenHeight` screen pixels)
// and its text and key events go to the Keyboard, while the returned handle lives. The GL view
// attaches through this call and never sees a window event.
#include "os/foundation/Registration.h"

namespace os::input {

[[nodiscard]] Registration attachWindowInput(float width, float height, int screenWidth, int screenHeight);

}  // namespace os::input
