#include "os/ui/Screen.h"

#include "os/device/Profile.h"
#include "os/ui/Application.h"

namespace os::ui {

Screen Screen::main() {
  const device::Profile p = device::current();
  return Screen{Rect(0, 0, p.widthInPoints(), p.heightInPoints()), p.scale};
}

Rect Screen::applicationFrame() {
  Rect frame = main().bounds;
  if (Application::shared().isStatusBarHidden()) return frame;
  frame.origin.y += kStatusBarHeight;
  frame.size.height -= kStatusBarHeight;
  return frame;
}

}  // namespace os::ui
