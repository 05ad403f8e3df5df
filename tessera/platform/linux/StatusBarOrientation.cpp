#include "tessera/platform/linux/StatusBarOrientation.h"

#include "os/foundation/Settings.h"

namespace tessera {

namespace {
int g_orientation = 0;
}

int getStatusBarOrientation() {
    if (g_orientation != 0) return g_orientation;
    return static_cast<int>(os::Settings::instance().getInt("device.orientation", kInterfaceOrientationPortrait));
}

void setStatusBarOrientation(int orientation) { g_orientation = orientation; }

}  // namespace tessera
