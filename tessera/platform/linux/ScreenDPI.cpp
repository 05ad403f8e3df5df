/*
 * Derives the screen density from the device profile once and caches it, with -1 marking a value
 * not yet computed.
 */
#include "tessera/platform/linux/ScreenDPI.h"

#include "os/device/Profile.h"

namespace tessera {

int computeScreenDPI(double scale, const std::string& idiom) {
    double base = idiom == "pad" ? 132 : idiom == "phone" ? 163 : 160;
    // Scale 2 gives 326 on a phone.
    return static_cast<int>(scale * base);
}

int getScreenDPI() {
    static int dpi = -1;
    if (dpi == -1) {
        const os::device::Profile device = os::device::current();
        dpi = computeScreenDPI(device.scale, device.idiom);
    }
    return dpi;
}

}  // namespace tessera
