#include "os/device/Profile.h"

#include "os/foundation/Settings.h"

namespace os::device {

Profile load(const Settings& settings) {
  Profile profile;
  profile.width = static_cast<int>(settings.getInt(kWidthSetting, profile.width));
  profile.height = static_cast<int>(settings.getInt(kHeightSetting, profile.height));
  profile.scale = settings.getDouble(kScaleSetting, profile.scale);
  profile.idiom = settings.getString(kIdiomSetting, profile.idiom);
  profile.language = settings.getString(kLanguageSetting);
  profile.orientation = static_cast<int>(settings.getInt(kOrientationSetting, profile.orientation));
  return profile;
}

Profile current() { return load(Settings::instance()); }

}  // namespace os::device
