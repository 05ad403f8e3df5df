/*
 * Sends the start ping to the log server when a login begins. The parameters are gathered anew for
 * each ping and go out as one GET whose outcome is ignored. The client is made on first use from
 * the configured address and shared by later pings.
 */
#include "KyUniversalPlatformKit/KYUStatistics.h"

#include <mutex>

#include "KyUniversalPlatformKit/KYUAES.h"
#include "KyUniversalPlatformKit/KYUDeviceHelper.h"
#include "KyUniversalPlatformKit/KYUEncryptionHelper.h"
#include "KyUniversalPlatformKit/KYUPlatformHelper.h"
#include "os/foundation/Settings.h"

namespace {

// Absent and empty values are treated alike, so a device fact that cannot be read still sends its
// parameter.
std::string orUnknown(const std::optional<std::string>& value) {
  return value && !value->empty() ? *value : std::string("unknown");
}

}  // namespace

KYUStatisticsHTTPClient& KYUStatisticsHTTPClient::sharedClient() {
  static std::once_flag once;
  static KYUStatisticsHTTPClient* client = nullptr;
  // Lives for the process: pings may complete until exit.
  std::call_once(once, [] { client = new KYUStatisticsHTTPClient(os::Settings::instance().getString("platform.logServer")); });
  return *client;
}

KYUStatisticsHTTPClient::KYUStatisticsHTTPClient(std::string baseUrl) : RequestClient(std::move(baseUrl)) {
  setDefaultHeader("Accept", "application/json;");
}

os::Ref<os::Dictionary> KYUStatistics::startParameters() {
  // Time and udid are read once and reused, because the sign must be computed over the same values
  // that ltime and udid send.
  std::string time = KYUPlatformHelper::KYUPlatformCurrentTimeStamp();
  std::string udid = KYUDeviceHelper::deviceUDID();
  os::Ref<os::Dictionary> parameters = os::Dictionary::make();
  parameters->setText("appid", KYUEncryptionHelper::sharedInstance().KYUAppId());
  parameters->set("channel", os::Number::integer(9));
  parameters->setText("dt", orUnknown(KYUDeviceHelper::deviceType()));
  parameters->setText("ppi", orUnknown(KYUDeviceHelper::devicePPI()));
  parameters->setText("system", orUnknown(KYUDeviceHelper::deviceSystem()));
  parameters->setText("net", KYUStatisticsHTTPClient::sharedClient().reachabilityStatus());
  parameters->setText("isp", orUnknown(KYUDeviceHelper::deviceCarrier()));
  parameters->setText("ip", orUnknown(KYUDeviceHelper::deviceIP()));
  parameters->setText("ltime", orUnknown(time));
  parameters->setText("action", "start");
  parameters->setText("udid", orUnknown(udid));
  parameters->setText("platform", orUnknown(KYUDeviceHelper::devicePlatform()));
  // The digest covers the time directly followed by the udid, with no separator: "1.000000" and
  // "ab" give "1.000000ab". It uses the values as read, before "unknown" replaces an empty one.
  parameters->setText("sign", orUnknown(KYUAES::kyu_md5(time + udid)));
  return parameters;
}

void KYUStatistics::statisticsForStart() {
  if (KYUEncryptionHelper::sharedInstance().KYUAppId().empty()) return;
  // With null for both callbacks, neither a reply nor an error reaches the login that started the
  // ping.
  KYUStatisticsHTTPClient::sharedClient().get("open", startParameters(), nullptr, nullptr);
}
