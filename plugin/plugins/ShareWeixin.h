#pragma once
// The game's sharing plugin: text-only messages through the WeChat client, to the timeline
// (share:) or a chat (shareText:). Outcomes are never reported back. It is also the delegate the
// application hands WeChat's answers to, which it ignores.
#include <string>

#include "os/services/WeChatClient.h"
#include "os/values/Value.h"

namespace tessera::plugin {

class ShareWeixin : public os::Object, public os::services::WeChatDelegate {
 public:
  void configDeveloperInfo(const os::Ref<os::Dictionary>&) {}
  void share(const os::Ref<os::Dictionary>& info);
  void shareText(const std::string& text);
  os::Ref<os::Number> isWXAppInstalled();
  void setDebugMode(bool debug) { debug_ = debug; }
  std::string getSDKVersion() { return "1.4.2"; }
  std::string getPluginVersion() { return "1.0"; }

  void onReq(const os::Ref<os::Dictionary>&) override {}
  void onResp(const os::services::WeChatResponse&) override {}

  bool debug() const { return debug_; }
  void setDebug(bool debug) { debug_ = debug; }

 private:
  bool debug_ = false;
};

}  // namespace tessera::plugin
