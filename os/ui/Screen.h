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
  // The bounds less the status bar's 20 points at the top while the bar shows; like the bounds,
  // in portrait terms whatever the interface's orientation.
  static Rect applicationFrame();
};

}  // namespace os::ui
