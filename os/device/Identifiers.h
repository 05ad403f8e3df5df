#pragma once
// The device's identifiers: the vendor identifier and the advertising identifier (offered from
// system version 6 on, none before) and the shared device identifier that the apps of one maker on
// a device share. Each is a UUID text made on first use and kept in <device root>/Shared/, so
// every app and every later run reads the same one; the settings "device.vendorId",
// "device.advertisingId" and "device.sharedDeviceId" fix them instead. Any thread.
#include <optional>
#include <string>

namespace os::device {

std::optional<std::string> vendorIdentifier();
std::optional<std::string> advertisingIdentifier();
std::string sharedDeviceIdentifier();

// A new random (version 4) UUID in the phone's upper-case form, "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
std::string makeUuid();

}  // namespace os::device
