#pragma once
// The main bundle's information dictionary: "CFBundleShortVersionString", "CFBundleVersion" and
// "CFBundleIdentifier", taken from the settings "app.shortVersion", "app.version" and
// "app.bundleId" on the first call and kept for the rest of the process. Any thread.
#include <nlohmann/json_fwd.hpp>

namespace os {

const nlohmann::ordered_json& mainBundleInfo();

}  // namespace os
