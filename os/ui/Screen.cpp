#include "os/ui/Screen.h"

#include "os/device/Profile.h"

namespace os::ui {

Screen Screen::main() {
  const device::Profile p = device::current();
  return Screen{Rect(0, 0, p.widthInPoints(), p.heightInPoints()), p.scale};
}

}  // namespace os::ui
