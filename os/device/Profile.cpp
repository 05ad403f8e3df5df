#include "os/device/Profile.h"

#include <sys/utsname.h>

#include <charconv>
#include <mutex>

#include "os/foundation/Settings.h"
#include "os/foundation/SettingsRevision.h"

namespace os::device {

namespace {

std::string thisMachine() {
  struct utsname u {};
  if (::uname(&u) != 0) return "unknown";
  return u.machine;
}

// A text setting that may be absent; an empty text counts as absent (no SIM, no override).
std::optional<std::string> optionalText(const Settings& settings, const char* key) {
  std::string text = settings.getString(key);
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

// Read without the C locale's help, so a decimal comma locale still reads "6.1" as 6.1; what does
// not start with a number reads 0.
double Profile::systemVersionNumber() const {
  double value = 0;
  const char* begin = systemVersion.data();
  std::from_chars(begin, begin + systemVersion.size(), value, std::chars_format::fixed);
  return value;
}

Profile load(const Settings& settings) {
  Profile profile;
  profile.width = static_cast<int>(settings.getInt(kWidthSetting, profile.width));
  profile.height = static_cast<int>(settings.getInt(kHeightSetting, profile.height));
  profile.scale = settings.getDouble(kScaleSetting, profile.scale);
  profile.idiom = settings.getString(kIdiomSetting, profile.idiom);
  profile.language = settings.getString(kLanguageSetting);
  profile.orientation = static_cast<int>(settings.getInt(kOrientationSetting, profile.orientation));
  profile.systemVersion = settings.getString(kSystemVersionSetting, profile.systemVersion);
  profile.machine = settings.getString(kMachineSetting);
  if (profile.machine.empty()) profile.machine = thisMachine();
  profile.carrier = optionalText(settings, kCarrierSetting);
  profile.camera = settings.getBool(kCameraSetting, profile.camera);
  profile.photoLibrary = settings.getBool(kPhotoLibrarySetting, profile.photoLibrary);
  profile.primaryInterface = settings.getString(kPrimaryInterfaceSetting);
  profile.vendorId = optionalText(settings, kVendorIdSetting);
  profile.advertisingId = optionalText(settings, kAdvertisingIdSetting);
  profile.sharedDeviceId = optionalText(settings, kSharedDeviceIdSetting);
  return profile;
}

Profile current() { return load(Settings::instance()); }

std::uint64_t revision() {
  static std::mutex mutex;
  static std::optional<std::uint64_t> settingsSeen;
  static Profile profileSeen;
  static std::uint64_t number = 0;
  // The settings' own count moves with every setting; the profile is read again only then, and
  // the number moves only when that profile differs from the last one.
  const std::uint64_t settingsNow = settingsRevision();
  std::lock_guard<std::mutex> lock(mutex);
  if (settingsSeen == settingsNow) return number;
  Profile now = current();
  if (settingsSeen && !(now == profileSeen)) ++number;
  profileSeen = std::move(now);
  settingsSeen = settingsNow;
  return number;
}

}  // namespace os::device
