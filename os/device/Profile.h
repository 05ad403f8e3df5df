#pragma once
// The device the client pretends to be: its screen in pixels, the scale from points to pixels, the
// interface idiom, the language and the interface orientation. They are run-time settings
// ("device.width", "device.height", "device.scale", "device.idiom", "device.language",
// "device.orientation"), and this is the one place that reads and parses them: the engine and the
// game ask the profile, never the settings.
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

struct Profile {
  int width = 640;      // screen width in pixels
  int height = 960;     // screen height in pixels
  double scale = 2.0;   // pixels per point
  std::string idiom = "phone";  // "phone", "pad" or another
  std::string language;         // a locale code ("fr-FR"); empty: the process's locale decides
  int orientation = 1;  // interface orientation: 1 portrait, 2 upside down, 3 landscape right, 4 left

  bool isPad() const { return idiom == "pad"; }
  // The screen in points (pixels over scale).
  double widthInPoints() const { return width / scale; }
  double heightInPoints() const { return height / scale; }
};

// The profile that `settings` give, with the defaults above for what is unset.
Profile load(const Settings& settings);

// The profile of the process's settings as they stand now. Read on every call, so a setting changed
// later (a config file, a test) is seen by the next caller.
Profile current();

}  // namespace os::device
