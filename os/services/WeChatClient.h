#pragma once
// Stand-in of the WeChat client: registration, links handed back to the application, the
// installed check (setting "services.wechatInstalled", default false) and message requests,
// recorded in order (the application id only as set or unset, links without their query).
// A response reaches a delegate only when a test scripted one for the next handed-back link.
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "os/services/CallRecord.h"
#include "os/values/Value.h"

namespace os::services {

struct WeChatMessageRequest {
  std::string text;
  bool textOnly = true;
  int scene = 0;  // 0 a chat, 1 the timeline
};

struct WeChatResponse {
  int errorCode = 0;
  std::string errorText;
};

class WeChatDelegate {
 public:
  virtual ~WeChatDelegate() = default;
  virtual void onReq(const Ref<Dictionary>& request) = 0;
  virtual void onResp(const WeChatResponse& response) = 0;
};

class WeChatClient {
 public:
  static WeChatClient& shared();

  bool registerApp(std::string_view appId, const std::string& description);
  // True, after the delegate's onResp, when a response was scripted; false otherwise.
  bool handleOpenURL(std::string_view url, WeChatDelegate* delegate);
  bool isWXAppInstalled();
  // Sent (true) only when WeChat counts as installed.
  bool sendReq(const WeChatMessageRequest& request);

  CallRecord& record() { return record_; }
  void scriptResponse(WeChatResponse response);
  void reset();

 private:
  WeChatClient() : record_("wechat") {}
  bool installed() const;

  CallRecord record_;
  std::mutex mutex_;
  std::optional<WeChatResponse> scripted_;
};

}  // namespace os::services
