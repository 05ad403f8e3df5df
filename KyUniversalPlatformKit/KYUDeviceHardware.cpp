/*
 * Turns the machine identifier of the current device profile into a readable model name by an
 * exact lookup in a fixed table, with no state kept between calls.
 */
#include "KyUniversalPlatformKit/KYUDeviceHardware.h"

#include <string_view>
#include <utility>

#include "os/device/Profile.h"

std::string KYUDeviceHardware::platform() { return os::device::current().machine; }

// Reads the identifier afresh on each call, so the result follows the current device profile.
std::string KYUDeviceHardware::platformString() { return nameOfPlatform(platform()); }

std::string KYUDeviceHardware::nameOfPlatform(const std::string& identifier) {
  // Names are not unique: "iPad2,1" and "iPad2,4" both give "iPad 2 (WiFi)", so a name cannot be
  // turned back into its identifier.
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"iPhone1,1", "iPhone 1G"},
      {"iPhone1,2", "iPhone 3G"},
      {"iPhone2,1", "iPhone 3GS"},
      {"iPhone3,1", "iPhone 4"},
      {"iPhone3,3", "Verizon iPhone 4"},
      {"iPhone4,1", "iPhone 4S"},
      {"iPhone5,1", "iPhone 5 (GSM)"},
      {"iPhone5,2", "iPhone 5 (GSM+CDMA)"},
      {"iPhone5,3", "iPhone 5c (GSM)"},
      {"iPhone5,4", "iPhone 5c (Global)"},
      {"iPhone6,1", "iPhone 5s (GSM)"},
      {"iPhone6,2", "iPhone 5s (Global)"},
      {"iPod1,1", "iPod Touch 1G"},
      {"iPod2,1", "iPod Touch 2G"},
      {"iPod3,1", "iPod Touch 3G"},
      {"iPod4,1", "iPod Touch 4G"},
      {"iPod5,1", "iPod Touch 5G"},
      {"iPad1,1", "iPad"},
      {"iPad2,1", "iPad 2 (WiFi)"},
      {"iPad2,2", "iPad 2 (GSM)"},
      {"iPad2,3", "iPad 2 (CDMA)"},
      {"iPad2,4", "iPad 2 (WiFi)"},
      {"iPad2,5", "iPad Mini (WiFi)"},
      {"iPad2,6", "iPad Mini (GSM)"},
      {"iPad2,7", "iPad Mini (GSM+CDMA)"},
      {"iPad3,1", "iPad 3 (WiFi)"},
      {"iPad3,2", "iPad 3 (GSM+CDMA)"},
      {"iPad3,3", "iPad 3 (GSM)"},
      {"iPad3,4", "iPad 4 (WiFi)"},
      {"iPad3,5", "iPad 4 (GSM)"},
      {"iPad3,6", "iPad 4 (GSM+CDMA)"},
      {"iPad4,1", "iPad Air (WiFi)"},
      {"iPad4,2", "iPad Air (GSM)"},
      {"iPad4,4", "iPad Mini Retina (WiFi)"},
      {"iPad4,5", "iPad Mini Retina (GSM)"},
      {"i386", "Simulator"},
      {"x86_64", "Simulator"},
  };
  // The whole identifier must match, case included; a prefix such as "iPhone5" finds nothing.
  for (const auto& [id, name] : kNames)
    if (id == identifier) return std::string(name);
  // "iPad4,3" has no row, so it comes back as "iPad4,3"; an empty identifier comes back empty.
  return identifier;
}
