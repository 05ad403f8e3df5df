#pragma once
// The device's hardware model identifier ("iPhone5,2") and its name from the kit's table; an
// identifier the table does not list is its own name.
#include <string>

class KYUDeviceHardware {
 public:
  static std::string platform();
  static std::string platformString();
  // The table's name of an identifier (the identifier itself when unlisted).
  static std::string nameOfPlatform(const std::string& identifier);
};
