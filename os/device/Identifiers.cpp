/*
 * Hands out device identifiers from two sources: a value fixed in the current profile wins,
 * otherwise one is looked up in a shared property list and made on first use. The vendor and
 * advertising identifiers first pass a system version check, which applies even when the profile
 * fixes a value; the shared device identifier has no such check.
 */
#include "os/device/Identifiers.h"

#include <sys/random.h>

#include <cstdint>
#include <cstdio>
#include <random>

#include "os/device/Profile.h"
#include "os/device/SharedFile.h"
#include "os/foundation/Log.h"
#include "os/values/ValueConversion.h"

namespace os::device {

namespace {

// The identifier stored under `key`, made and stored first when there is none. A store that cannot
// be written still gives an identifier, a new one each time, as a phone without one would.
std::string stored(const char* key) {
  // The exclusive lock is asked for before the read because read, make and write belong together;
  // otherwise two processes could each store a different identifier.
  SharedFile file(sharedFolder() + "/identifiers.plist", SharedFile::Lock::Exclusive);
  Ref<Dictionary> ids;
  std::string bytes;
  if (file.read(bytes)) {
    ids = cast<Dictionary>(parsePlist(bytes.data(), bytes.size()));
    // Readable content that is no dictionary is set aside before the write below puts a new file
    // in its place.
    if (!ids) file.setAside("identifiers");
  }
  if (!ids) ids = Dictionary::make();
  // An empty text counts as missing and is replaced; the other keys stay in the dictionary.
  if (auto* text = as<String>(ids->object(key)); text && !text->empty()) return text->utf8();
  std::string made = makeUuid();
  ids->setText(key, made);
  auto xml = plistXml(ids.get());
  if (!xml || !file.write(*xml)) log("identifiers: cannot keep the %s identifier", key);
  return made;
}

}  // namespace

std::string makeUuid() {
  std::uint8_t b[16];
  // A failed or short read is not used in part: all 16 bytes are drawn again from random_device.
  if (::getrandom(b, sizeof b, 0) != static_cast<ssize_t>(sizeof b)) {
    std::random_device rd;
    for (auto& byte : b) byte = static_cast<std::uint8_t>(rd());
  }
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // the RFC 4122 variant
  // Room for 32 digits, 4 hyphens and the terminating NUL.
  char text[37];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0],
                b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

std::optional<std::string> vendorIdentifier() {
  Profile p = current();
  if (p.systemVersionNumber() < 6.0) return std::nullopt;
  if (p.vendorId) return p.vendorId;
  return stored("vendor");
}

std::optional<std::string> advertisingIdentifier() {
  Profile p = current();
  if (p.systemVersionNumber() < 6.0) return std::nullopt;
  if (p.advertisingId) return p.advertisingId;
  return stored("advertising");
}

std::string sharedDeviceIdentifier() {
  Profile p = current();
  if (p.sharedDeviceId) return *p.sharedDeviceId;
  return stored("sharedDevice");
}

}  // namespace os::device
