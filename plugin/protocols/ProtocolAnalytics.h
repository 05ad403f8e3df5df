#pragma once
// The statistics protocol ("InterfaceAnalytics"): sessions, errors, events and timed events.
#include "plugin/protocols/PluginParam.h"
#include "plugin/protocols/PluginProtocol.h"

namespace tessera::plugin {

class ProtocolAnalytics : public PluginProtocol {
 public:
  ~ProtocolAnalytics() override;

  void startSession(const char* appKey);
  void stopSession();
  void setSessionContinueMillis(long millis);
  void logError(const char* errorId, const char* message);
  // Always the plugin's logEvent:withParam:; no map gives no dictionary.
  void logEvent(const char* eventId, const StringMap* params = nullptr);
  void logTimedEventBegin(const char* eventId);
  void logTimedEventEnd(const char* eventId);
  void setCaptureUncaughtException(bool capture);
};

}  // namespace tessera::plugin
