/*
 * Reads the host's short version and formats the current time as text for the kit.
 */
#include "KyUniversalPlatformKit/KYUPlatformHelper.h"

#include <nlohmann/json.hpp>

#include "os/foundation/BundleInfo.h"
#include "os/foundation/Clock.h"
#include "os/foundation/Log.h"

std::string KYUPlatformHelper::KYUPlatformVersion() {
  static const std::string version = [] {
    const nlohmann::ordered_json& info = os::mainBundleInfo();
    auto it = info.find("CFBundleShortVersionString");
    // A missing or non-string entry gives an empty string, which is then kept for the process.
    return it != info.end() && it->is_string() ? it->get<std::string>() : std::string();
  }();
  return version;
}

std::string KYUPlatformHelper::KYUPlatformCurrentTimeStamp() { return os::format("%f", os::clock().unixTime()); }
