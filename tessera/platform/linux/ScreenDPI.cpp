#include "tessera/platform/linux/ScreenDPI.h"

#include <nlohmann/json.hpp>

#include "os/foundation/Settings.h"

namespace tessera {

int computeScreenDPI(double scale, const std::string& idiom) {
    double base = idiom == "pad" ? 132 : idiom == "phone" ? 163 : 160;
    return static_cast<int>(scale * base);
}

int getScreenDPI() {
    static int dpi = -1;
    if (dpi == -1) {
        const auto& settings = os::Settings::instance();
        dpi = computeScreenDPI(settings.getDouble("device.scale", 2.0), settings.getString("device.idiom", "phone"));
    }
    return dpi;
}

}  // namespace tessera
