#pragma once
// The main screen: its bounds in points and its scale, from the device profile, and the
// application frame, the part of the bounds the status bar leaves to the application.
#include "os/ui/Geometry.h"

namespace os::ui {

struct Screen {
  static constexpr double kStatusBarHeight = 20;

  Rect bounds;         // points
  double scale = 1;    // pixels per point
  static Screen main();
  // The bounds less the status bar's 20 points along the edge the bar lies on while it shows; like
  // the bounds, in portrait terms whatever the interface's orientation: 320 x 460 in portrait and
  // upside down, 300 x 480 in landscape on a 320 x 480 point screen.
  static Rect applicationFrame();
};

}  // namespace os::ui
