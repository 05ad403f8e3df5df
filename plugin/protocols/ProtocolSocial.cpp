/*
 * Turns score, leaderboard and achievement requests into calls on the native plugin, with the
 * arguments boxed as native objects. Three of them first ask for a plugin that adopts the
 * interface and send nothing when that yields null; showAchievements goes by method name alone.
 * Results don't come back through these methods.
 */
#include "plugin/protocols/ProtocolSocial.h"

#include "plugin/protocols/PluginUtilsIOS.h"

namespace tessera::plugin {

namespace {
constexpr const char* kInterfaceSocial = "InterfaceSocial";
}

void ProtocolSocial::configDeveloperInfo(const StringMap& devInfo) {
  PluginUtilsIOS::configDeveloperInfo(this, kInterfaceSocial, devInfo);
}

void ProtocolSocial::submitScore(const char* leaderboardId, long score) {
  if (os::Object* native = PluginUtilsIOS::nativeAdopting(this, kInterfaceSocial))
    os::runtime::perform(native, "submitScore:withScore:", os::String::make(leaderboardId ? leaderboardId : ""),
                         os::Number::integer(score));
}

void ProtocolSocial::showLeaderboard(const char* leaderboardId) {
  if (os::Object* native = PluginUtilsIOS::nativeAdopting(this, kInterfaceSocial))
    os::runtime::perform(native, "showLeaderboard:", os::String::make(leaderboardId ? leaderboardId : ""));
}

void ProtocolSocial::unlockAchievement(const StringMap& achInfo) {
  if (achInfo.empty()) {
    // Only the log tells of this: the listener isn't called, unlike for empty info in payments and
    // shares.
    PluginUtilsIOS::pluginLog("The achievement info is empty!");
    return;
  }
  if (os::Object* native = PluginUtilsIOS::nativeAdopting(this, kInterfaceSocial))
    os::runtime::perform(native, "unlockAchievement:", PluginUtilsIOS::stringMapToNativeDictionary(achInfo));
}

void ProtocolSocial::showAchievements() { PluginUtilsIOS::invokeByName(this, "showAchievements"); }

}  // namespace tessera::plugin
