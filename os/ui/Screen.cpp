#include "os/ui/Screen.h"

#include "os/device/Profile.h"
#include "os/ui/Application.h"
#include "os/ui/ViewController.h"

namespace os::ui {

Screen Screen::main() {
  const device::Profile p = device::current();
  return Screen{Rect(0, 0, p.widthInPoints(), p.heightInPoints()), p.scale};
}

Rect Screen::applicationFrame() {
  Rect frame = main().bounds;
  if (Application::shared().isStatusBarHidden()) return frame;
  // The bar lies along the turned interface's top edge: the screen's top in portrait, its bottom
  // upside down, its right edge with the home button on the right (3) and its left edge with the
  // home button on the left (4), where the keyboard rises from the opposite edge.
  switch (Application::shared().statusBarOrientation()) {
    case kOrientationPortraitUpsideDown:
      frame.size.height -= kStatusBarHeight;
      break;
    case kOrientationLandscapeRight:
      frame.size.width -= kStatusBarHeight;
      break;
    case kOrientationLandscapeLeft:
      frame.origin.x += kStatusBarHeight;
      frame.size.width -= kStatusBarHeight;
      break;
    default:
      frame.origin.y += kStatusBarHeight;
      frame.size.height -= kStatusBarHeight;
      break;
  }
  return frame;
}

}  // namespace os::ui
