/*
 * Sets the touch scaling, attaches the keyboard to SDL and registers one listener that offers each
 * window event to the touch source first and to the keyboard only when that declines it.
 */
#include "os/input/WindowInput.h"

#include <SDL2/SDL.h>

#include "os/gl/Context.h"
#include "os/input/Keyboard.h"
#include "os/input/TouchSource.h"

namespace os::input {

Registration attachWindowInput(float width, float height, int screenWidth, int screenHeight) {
  TouchSource::shared().setWindowSize(width, height, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  Keyboard::shared().attachToSDL();
  return gl::addWindowEventListener([](const void* event) {
    const auto& e = *static_cast<const SDL_Event*>(event);
    if (!TouchSource::shared().handleSDLEvent(e)) Keyboard::shared().handleSDLEvent(e);
  });
}

}  // namespace os::input
