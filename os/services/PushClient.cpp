/*
 * Records each push call and answers only setTags() and setAlias(), by posting their completion to
 * the main run loop. The result code is taken when the call is made, not when the completion runs,
 * so a code scripted later cannot change an answer already queued.
 */
#include "os/services/PushClient.h"

#include "os/foundation/RunLoop.h"

namespace os::services {

namespace {

std::string keysOf(const Ref<Dictionary>& d) {
  std::string out = "{";
  // A null dictionary gives "{}" like an empty one. The text starts with the brace, so a size
  // above 1 means a key is already there and a comma is due: "{a,b}".
  if (d)
    for (const auto& key : d->keys()) out += (out.size() > 1 ? "," : "") + key;
  return out + "}";
}

std::string joined(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out + "]";
}

}  // namespace

PushClient& PushClient::shared() {
  static PushClient* client = new PushClient();
  return *client;
}

void PushClient::registerForRemoteNotificationTypes(int types) {
  record_.record("registerForRemoteNotificationTypes", {std::to_string(types)});
}

void PushClient::setupWithOptions(const Ref<Dictionary>& launchOptions) {
  record_.record("setupWithOptions", {keysOf(launchOptions)});
}

void PushClient::registerDeviceToken(std::string_view token) {
  record_.record("registerDeviceToken", {digestMark(token)});
}

void PushClient::handleRemoteNotification(const Ref<Dictionary>& userInfo) {
  record_.record("handleRemoteNotification", {keysOf(userInfo)});
}

void PushClient::setTags(std::vector<std::string> tags, TagsAliasCompletion completion) {
  record_.record("setTags", {joined(tags)});
  // Taken even without a completion, so a scripted code is used up by the next tag or alias call
  // in any case.
  int code = takeResultCode();
  if (completion)
    RunLoop::main().post([completion = std::move(completion), code, tags = std::move(tags)] { completion(code, tags, ""); });
}

void PushClient::setAlias(std::string alias, TagsAliasCompletion completion) {
  record_.record("setAlias", {alias});
  int code = takeResultCode();
  if (completion)
    RunLoop::main().post([completion = std::move(completion), code, alias = std::move(alias)] { completion(code, {}, alias); });
}

void PushClient::setNextResultCode(int code) {
  std::lock_guard<std::mutex> lock(mutex_);
  nextCode_ = code;
}

int PushClient::takeResultCode() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Reading and resetting under one lock gives a scripted code to a single call; the calls after
  // it get 0 again.
  return std::exchange(nextCode_, 0);
}

void PushClient::reset() {
  record_.clear();
  setNextResultCode(0);
}

}  // namespace os::services
