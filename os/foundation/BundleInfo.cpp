#include "os/foundation/BundleInfo.h"

#include <nlohmann/json.hpp>

#include "os/foundation/Settings.h"

namespace os {

const nlohmann::ordered_json& mainBundleInfo() {
  // A function-local static is made once, also when threads ask at the same time.
  static const nlohmann::ordered_json info = [] {
    const Settings& settings = Settings::instance();
    nlohmann::ordered_json dictionary = nlohmann::ordered_json::object();
    dictionary["CFBundleShortVersionString"] = settings.getString("app.shortVersion");
    dictionary["CFBundleVersion"] = settings.getString("app.version");
    dictionary["CFBundleIdentifier"] = settings.getString("app.bundleId");
    return dictionary;
  }();
  return info;
}

}  // namespace os
