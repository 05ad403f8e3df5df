/*
 * Turns each setting and event into one entry of the call record, with all arguments as text:
 * flags as on or off, numbers in decimal, event ids and labels as given. No state is kept beside
 * that record, so a setting does not affect later calls and eventStart() is not matched with
 * eventEnd(). Locking is left to the record.
 */
#include "os/services/StatisticsClient.h"

namespace os::services {

namespace {
std::string flag(bool on) { return on ? "on" : "off"; }
}  // namespace

StatisticsClient& StatisticsClient::shared() {
  // The language runs this initialiser once even when threads race to it. The object is never
  // deleted, so code that runs at exit can still use it.
  static StatisticsClient* client = new StatisticsClient();
  return *client;
}

void StatisticsClient::setChannelId(const std::string& channel) { record_.record("setChannelId", {channel}); }
void StatisticsClient::setEnableExceptionLog(bool on) { record_.record("setEnableExceptionLog", {flag(on)}); }
void StatisticsClient::setLogStrategy(int strategy) { record_.record("setLogStrategy", {std::to_string(strategy)}); }
void StatisticsClient::setLogSendInterval(int interval) {
  record_.record("setLogSendInterval", {std::to_string(interval)});
}
void StatisticsClient::setLogSendWifiOnly(bool on) { record_.record("setLogSendWifiOnly", {flag(on)}); }
void StatisticsClient::setSessionResumeInterval(long long interval) {
  record_.record("setSessionResumeInterval", {std::to_string(interval)});
}
void StatisticsClient::setEnableDebug(bool on) { record_.record("setEnableDebug", {flag(on)}); }
void StatisticsClient::startWithAppKey(std::string_view appKey) {
  record_.record("startWithAppKey", {secretMark(appKey)});
}
void StatisticsClient::logEvent(const std::string& eventId, const std::string& label) {
  // An empty label keeps its place as the second argument: event "e" without a label reads
  // "logEvent(e, )".
  record_.record("logEvent", {eventId, label});
}
void StatisticsClient::logEventWithDuration(const std::string& eventId, const std::string& label, long long duration) {
  // The duration is recorded as a bare number, without a unit.
  record_.record("logEventWithDuration", {eventId, label, std::to_string(duration)});
}
void StatisticsClient::eventStart(const std::string& eventId, const std::string& label) {
  record_.record("eventStart", {eventId, label});
}
void StatisticsClient::eventEnd(const std::string& eventId, const std::string& label) {
  record_.record("eventEnd", {eventId, label});
}

}  // namespace os::services
