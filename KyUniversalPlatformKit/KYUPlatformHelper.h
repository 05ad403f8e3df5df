#pragma once
// Small facts of the host for the kit: its short version and the current time as the kit writes it.
#include <string>

class KYUPlatformHelper {
 public:
  // The main bundle's "CFBundleShortVersionString", read once and kept.
  static std::string KYUPlatformVersion();
  // Seconds since 1970 with six decimals ("%f").
  static std::string KYUPlatformCurrentTimeStamp();
};
