#pragma once
// The social protocol ("InterfaceSocial": scores, leaderboards, achievements). The factory never
// wraps a plugin in it; it exists for native code and the script class of the same name.
#include <cstdint>

#include "plugin/protocols/PluginParam.h"
#include "plugin/protocols/PluginProtocol.h"

namespace tessera::plugin {

class SocialListener {
 public:
  virtual void onSocialResult(std::int32_t code, const char* msg) = 0;

 protected:
  ~SocialListener() = default;
};

class ProtocolSocial : public PluginProtocol {
 public:
  ~ProtocolSocial() override = default;

  void configDeveloperInfo(const StringMap& devInfo);
  void submitScore(const char* leaderboardId, long score);
  void showLeaderboard(const char* leaderboardId);
  void unlockAchievement(const StringMap& achInfo);
  void showAchievements();
  // Not owned.
  void setListener(SocialListener* listener) { listener_ = listener; }
  SocialListener* getListener() const { return listener_; }

 private:
  SocialListener* listener_ = nullptr;
};

}  // namespace tessera::plugin
