#pragma once
// The game's statistics plugin: the analytics interface over the mobile-statistics client.
#include <string>

#include "os/values/Value.h"

namespace tessera::plugin {

class AnalyticsBaidu : public os::Object {
 public:
  void startSession(const std::string& appKey);
  void stopSession() {}
  void setSessionContinueMillis(long long millis);
  // The client's exception log goes on whatever the flag says.
  void setCaptureUncaughtException(bool capture);
  void setDebugMode(bool) {}
  void logError(const std::string&, const std::string&) {}
  void logEvent(const std::string& eventId);
  // A duration event: the label under "eventLabel", the duration under "duration".
  void logEventWithParam(const std::string& eventId, const os::Ref<os::Dictionary>& params);
  void logTimedEventBegin(const std::string& eventId);
  void logTimedEventEnd(const std::string& eventId);
  void setChannle(const std::string& channel);
  std::string getSDKVersion() { return "v3.2"; }
  std::string getPluginVersion() { return "v1.0"; }

  bool debug() const { return debug_; }
  void setDebug(bool debug) { debug_ = debug; }

 private:
  bool debug_ = false;
};

}  // namespace tessera::plugin
