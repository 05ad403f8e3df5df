#include "tessera/platform/linux/StatusBarOrientation.h"

#include "os/device/Profile.h"

namespace tessera {

namespace {
int g_orientation = 0;
}

int getStatusBarOrientation() {
    if (g_orientation != 0) return g_orientation;
    return os::device::current().orientation;
}

void setStatusBarOrientation(int orientation) { g_orientation = orientation; }

}  // namespace tessera
