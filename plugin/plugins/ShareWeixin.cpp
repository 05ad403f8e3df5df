/*
 * Both sharing calls end in one helper, which fills a text-only WeChat request and hands it to the
 * shared client; they differ in the scene and in where the text is found.
 */
#include "plugin/plugins/ShareWeixin.h"

#include "os/foundation/Log.h"

namespace tessera::plugin {

namespace {

// Scenes as WeChat's client numbers them.
constexpr int kSceneChat = 0;
constexpr int kSceneTimeline = 1;

void sendText(std::string text, int scene) {
  os::services::WeChatMessageRequest request;
  request.text = std::move(text);
  request.textOnly = true;
  request.scene = scene;
  os::services::WeChatClient::shared().sendReq(request);
}

}  // namespace

void ShareWeixin::share(const os::Ref<os::Dictionary>& info) {
  if (debug_) os::log("share invoked (%s)", info ? info->description().c_str() : "(null)");
  // A null dictionary does not stop the share: an empty text is still sent to the timeline.
  sendText(info ? os::stringOf(info->object("SharedText")) : std::string(), kSceneTimeline);
}

void ShareWeixin::shareText(const std::string& text) {
  if (debug_) os::log("shareText invoked (%s)", text.c_str());
  sendText(text, kSceneChat);
}

os::Ref<os::Number> ShareWeixin::isWXAppInstalled() {
  return os::Number::boolean(os::services::WeChatClient::shared().isWXAppInstalled());
}

}  // namespace tessera::plugin
