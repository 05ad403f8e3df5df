#pragma once
// Stand-in of the push-notification service client: it records the calls (the device token only
// as its length and digest) and answers tag and alias calls on the main run loop with a result
// code a test can script (0 by default).
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "os/services/CallRecord.h"
#include "os/values/Value.h"

namespace os::services {

class PushClient {
 public:
  using TagsAliasCompletion =
      std::function<void(int code, const std::vector<std::string>& tags, const std::string& alias)>;

  static PushClient& shared();

  // Badge 1, sound 2, alert 4.
  void registerForRemoteNotificationTypes(int types);
  // Launch options are recorded by their keys.
  void setupWithOptions(const Ref<Dictionary>& launchOptions);
  void registerDeviceToken(std::string_view token);
  // Recorded by the notification's keys.
  void handleRemoteNotification(const Ref<Dictionary>& userInfo);
  // The completion runs on the main run loop with the scripted code, the tags and the alias.
  void setTags(std::vector<std::string> tags, TagsAliasCompletion completion);
  void setAlias(std::string alias, TagsAliasCompletion completion);

  // Test control.
  CallRecord& record() { return record_; }
  void setNextResultCode(int code);
  void reset();

 private:
  PushClient() : record_("push") {}
  int takeResultCode();

  CallRecord record_;
  std::mutex mutex_;
  int nextCode_ = 0;
};

}  // namespace os::services
