#pragma once
// The device facts of the kit's start ping.
#include <optional>
#include <string>

class KYUDeviceHelper {
 public:
  // The cellular provider's name; none without a SIM.
  static std::optional<std::string> deviceCarrier();
  static std::string deviceType();
  // "<short side>X<long side>" in pixels, the same in either orientation ("640X1136").
  static std::string devicePPI();
  static std::string deviceSystem();
  // The last IPv4 address of the interface the phone calls "en0"; "error" when the list cannot be
  // read or holds none.
  static std::string deviceIP();
  static std::string deviceUDID();
  static std::string devicePlatform() { return "ios"; }
};
