#pragma once
// Stand-in of the mobile-statistics service client: an ordered record of its settings and events
// (the application key only as set or unset). Nothing is sent anywhere.
#include <string>
#include <string_view>

#include "os/services/CallRecord.h"

namespace os::services {

class StatisticsClient {
 public:
  static StatisticsClient& shared();

  void setChannelId(const std::string& channel);
  void setEnableExceptionLog(bool on);
  void setLogStrategy(int strategy);
  void setLogSendInterval(int interval);
  void setLogSendWifiOnly(bool on);
  void setSessionResumeInterval(long long interval);
  void setEnableDebug(bool on);
  void startWithAppKey(std::string_view appKey);
  void logEvent(const std::string& eventId, const std::string& label);
  void logEventWithDuration(const std::string& eventId, const std::string& label, long long duration);
  void eventStart(const std::string& eventId, const std::string& label);
  void eventEnd(const std::string& eventId, const std::string& label);

  CallRecord& record() { return record_; }
  void reset() { record_.clear(); }

 private:
  StatisticsClient() : record_("statistics") {}
  CallRecord record_;
};

}  // namespace os::services
