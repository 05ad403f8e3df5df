/*
 * Forwards analytics calls to one shared statistics client, which receives the settings, the
 * events and the session start.
 */
#include "plugin/plugins/AnalyticsBaidu.h"

#include "os/services/StatisticsClient.h"

namespace tessera::plugin {

namespace {
os::services::StatisticsClient& statistics() { return os::services::StatisticsClient::shared(); }
}  // namespace

// Configures the client before starting it. The resume interval is set to 60 here, so a value
// given earlier through setSessionContinueMillis is overwritten; call that method after this one.
void AnalyticsBaidu::startSession(const std::string& appKey) {
  auto& client = statistics();
  client.setEnableExceptionLog(true);
  client.setLogStrategy(2);
  client.setLogSendInterval(1);
  client.setLogSendWifiOnly(true);
  client.setSessionResumeInterval(60);
  client.setEnableDebug(false);
  client.startWithAppKey(appKey);
}

void AnalyticsBaidu::setSessionContinueMillis(long long millis) { statistics().setSessionResumeInterval(millis); }

void AnalyticsBaidu::setCaptureUncaughtException(bool) { statistics().setEnableExceptionLog(true); }

void AnalyticsBaidu::logEvent(const std::string& eventId) { statistics().logEvent(eventId, ""); }

// Null params still log the event, with an empty label and a duration of 0.
void AnalyticsBaidu::logEventWithParam(const std::string& eventId, const os::Ref<os::Dictionary>& params) {
  std::string label;
  long long duration = 0;
  if (params) {
    label = os::stringOf(params->object("eventLabel"));
    duration = os::integerValue(params->object("duration"));
  }
  statistics().logEventWithDuration(eventId, label, duration);
}

// Begin and end both pass an empty label, so the event id alone tells timed events apart.
void AnalyticsBaidu::logTimedEventBegin(const std::string& eventId) { statistics().eventStart(eventId, ""); }

void AnalyticsBaidu::logTimedEventEnd(const std::string& eventId) { statistics().eventEnd(eventId, ""); }

void AnalyticsBaidu::setChannle(const std::string& channel) { statistics().setChannelId(channel); }

}  // namespace tessera::plugin
