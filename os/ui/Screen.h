#pragma once
// The main screen: its bounds in points and its scale, from the device profile.
#include "os/ui/Geometry.h"

namespace os::ui {

struct Screen {
  Rect bounds;         // points
  double scale = 1;    // pixels per point
  static Screen main();
};

}  // namespace os::ui
