/*
 * Answers from two sources: the installed setting, read anew for each check, and one scripted
 * response. scriptResponse() has to come before handleOpenURL(), which uses the response up.
 * sendReq() records the request and reports the setting, but queues no response.
 */
#include "os/services/WeChatClient.h"

#include "os/foundation/Settings.h"

namespace os::services {

WeChatClient& WeChatClient::shared() {
  static WeChatClient* client = new WeChatClient();
  return *client;
}

bool WeChatClient::installed() const { return Settings::instance().getBool("services.wechatInstalled", false); }

bool WeChatClient::registerApp(std::string_view appId, const std::string& description) {
  record_.record("registerApp", {secretMark(appId), description});
  return true;
}

bool WeChatClient::handleOpenURL(std::string_view url, WeChatDelegate* delegate) {
  record_.record("handleOpenURL", {addressMark(url)});
  std::optional<WeChatResponse> response;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The response is taken out under the lock and delivered after its release, so onResp() may
    // itself call scriptResponse() without a deadlock.
    response = std::exchange(scripted_, std::nullopt);
  }
  if (!response) return false;
  // With a null delegate the response is still used up and the result is true.
  if (delegate) delegate->onResp(*response);
  return true;
}

bool WeChatClient::isWXAppInstalled() {
  bool on = installed();
  record_.record("isWXAppInstalled", {on ? "YES" : "NO"});
  return on;
}

bool WeChatClient::sendReq(const WeChatMessageRequest& request) {
  record_.record("sendReq", {request.text, request.textOnly ? "textOnly" : "media", std::to_string(request.scene)});
  return installed();
}

void WeChatClient::scriptResponse(WeChatResponse response) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A second response scripted before the next link replaces the first; they do not queue.
  scripted_ = std::move(response);
}

void WeChatClient::reset() {
  record_.clear();
  std::lock_guard<std::mutex> lock(mutex_);
  scripted_.reset();
}

}  // namespace os::services
