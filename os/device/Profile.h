#pragma once
// The device the client pretends to be: its screen in pixels, the scale from points to pixels, the
// interface idiom, the language, the interface orientation, the system version, the model, the
// hardware model, the carrier and the cameras. They are run-time settings ("device.width",
// "device.height", "device.scale", "device.idiom", "device.language", "device.orientation",
// "device.systemVersion", "device.machine", "device.carrier", "device.camera",
// "device.photoLibrary", "device.primaryInterface"), and this is the one place that reads and
// parses them: the engine, the game and the other device modules ask the profile, never the
// settings.
#include <cstdint>
#include <optional>
#include <string>

namespace os {
class Settings;
}

namespace os::device {

inline constexpr const char* kWidthSetting = "device.width";
inline constexpr const char* kHeightSetting = "device.height";
inline constexpr const char* kScaleSetting = "device.scale";
inline constexpr const char* kIdiomSetting = "device.idiom";
inline constexpr const char* kLanguageSetting = "device.language";
inline constexpr const char* kOrientationSetting = "device.orientation";
inline constexpr const char* kSystemVersionSetting = "device.systemVersion";
inline constexpr const char* kMachineSetting = "device.machine";
inline constexpr const char* kCarrierSetting = "device.carrier";
inline constexpr const char* kCameraSetting = "device.camera";
inline constexpr const char* kPhotoLibrarySetting = "device.photoLibrary";
inline constexpr const char* kPrimaryInterfaceSetting = "device.primaryInterface";
// Fixed identifiers for tests; unset, the identifiers are made once and kept on disk.
inline constexpr const char* kVendorIdSetting = "device.vendorId";
inline constexpr const char* kAdvertisingIdSetting = "device.advertisingId";
inline constexpr const char* kSharedDeviceIdSetting = "device.sharedDeviceId";

// Every setting above (a config file may give any of them).
inline constexpr const char* kSettingKeys[] = {
    kWidthSetting,         kHeightSetting,        kScaleSetting,        kIdiomSetting,
    kLanguageSetting,      kOrientationSetting,   kSystemVersionSetting, kMachineSetting,
    kCarrierSetting,       kCameraSetting,        kPhotoLibrarySetting,  kPrimaryInterfaceSetting,
    kVendorIdSetting,      kAdvertisingIdSetting, kSharedDeviceIdSetting};

struct Profile {
  int width = 640;      // screen width in pixels
  int height = 960;     // screen height in pixels
  double scale = 2.0;   // pixels per point
  std::string idiom = "phone";  // "phone", "pad" or another
  std::string language;         // a locale code ("fr-FR"); empty: the process's locale decides
  int orientation = 1;  // interface orientation: 1 portrait, 2 upside down, 3 landscape right, 4 left
  std::string systemVersion = "7.0";
  // The hardware model identifier ("iPhone5,2"); by default this machine's own (uname's "x86_64").
  std::string machine;
  // The cellular provider's name; none without a SIM (the default).
  std::optional<std::string> carrier;
  bool camera = false;
  bool photoLibrary = true;
  // The interface the phone calls "en0"; empty: the first non-loopback IPv4 interface that is up.
  std::string primaryInterface;
  std::optional<std::string> vendorId, advertisingId, sharedDeviceId;

  bool isPad() const { return idiom == "pad"; }
  // The screen in points (pixels over scale).
  double widthInPoints() const { return width / scale; }
  double heightInPoints() const { return height / scale; }
  // The model name the system reports: "iPad" for the pad idiom, else "iPhone".
  std::string model() const { return isPad() ? "iPad" : "iPhone"; }
  // The system version read as a number, as the phone's callers compare it ("6.1.3" reads 6.1).
  double systemVersionNumber() const;

  bool operator==(const Profile&) const = default;
};

// The profile that `settings` give, with the defaults above for what is unset.
Profile load(const Settings& settings);

// The profile of the process's settings as they stand now. Read on every call, so a setting changed
// later (a config file, a test) is seen by the next caller.
Profile current();

// A number that moves when the profile `current()` gives becomes another device (a test sets
// another device, a config file replaces the profile), and only then: what is computed from the
// profile can be kept with the number it was computed at and computed again when the number
// differs. Any thread.
std::uint64_t revision();

}  // namespace os::device
