#pragma once
// The kit's start ping: before every login, one plain GET "open" on the log server (the setting
// "platform.logServer") with the device's facts and a sign, fire and forget.
#include "os/net/RequestClient.h"

// The log server's client: the Accept header "application/json;", form parameters, and the
// network's reachability as it goes. Made once per process.
class KYUStatisticsHTTPClient : public os::net::RequestClient {
 public:
  static KYUStatisticsHTTPClient& sharedClient();
  explicit KYUStatisticsHTTPClient(std::string baseUrl);
};

class KYUStatistics {
 public:
  // Nothing without a kit application id.
  static void statisticsForStart();
  // The ping's parameters in their order.
  static os::Ref<os::Dictionary> startParameters();
};
