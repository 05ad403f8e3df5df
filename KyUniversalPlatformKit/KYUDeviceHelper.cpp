/*
 * Gathers facts about the device as texts, from its carrier and pixel size to its address. It
 * keeps no state of its own: each method asks the device layer when called.
 */
#include "KyUniversalPlatformKit/KYUDeviceHelper.h"

#include <algorithm>
#include <cmath>

#include "KyUniversalPlatformKit/KYUDeviceHardware.h"
#include "os/device/Identifiers.h"
#include "os/device/Interfaces.h"
#include "os/device/Profile.h"
#include "os/foundation/Log.h"

std::optional<std::string> KYUDeviceHelper::deviceCarrier() { return os::device::current().carrier; }

std::string KYUDeviceHelper::deviceType() { return KYUDeviceHardware::platformString(); }

std::string KYUDeviceHelper::devicePPI() {
  os::device::Profile profile = os::device::current();
  // A scale of zero or less counts as 1, so the size in points then stands for pixels.
  double scale = profile.scale > 0 ? profile.scale : 1.0;
  int width = static_cast<int>(std::lround(profile.widthInPoints() * scale));
  int height = static_cast<int>(std::lround(profile.heightInPoints() * scale));
  // A screen of 320 by 568 points at scale 2 gives "640X1136"; sorting the sides keeps the text
  // the same when the device is turned.
  return os::format("%dX%d", std::min(width, height), std::max(width, height));
}

std::string KYUDeviceHelper::deviceSystem() { return os::device::current().systemVersion; }

std::string KYUDeviceHelper::deviceIP() {
  os::device::InterfaceList list = os::device::ipv4Interfaces();
  std::string primary = os::device::primaryInterface();
  if (list.failure != os::device::InterfaceList::Failure::None || primary.empty()) return "error";
  std::string address = "error";
  // There is no early exit: with two entries of the primary interface the later address wins, and
  // with none the result stays "error".
  for (const os::device::Ipv4Interface& entry : list.interfaces)
    if (entry.name == primary) address = entry.address;
  return address;
}

std::string KYUDeviceHelper::deviceUDID() { return os::device::sharedDeviceIdentifier(); }
