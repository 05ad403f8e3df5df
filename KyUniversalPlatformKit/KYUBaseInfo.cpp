/*
 * Reads the kit server's replies into plain records and carries the kit user through
 * notifications. The reply constructors take their texts through textIn, so a missing dictionary,
 * a missing key and a JSON null come out alike as no value.
 */
#include "KyUniversalPlatformKit/KYUBaseInfo.h"

#include <nlohmann/json.hpp>

std::optional<std::string> KYUBaseInfo::textIn(const os::Dictionary* json, const char* key) {
  if (!json) return std::nullopt;
  os::Ref<os::Object> value = json->object(key);
  if (!value || os::as<os::Null>(value)) return std::nullopt;
  return os::textOf(value);
}

KYUUserInfo::KYUUserInfo(const os::Dictionary* json) : userId_(textIn(json, "uid")), token_(textIn(json, "token")) {}

void KYUUserInfo::setupWithUserInfo(const KYUUserInfo& other) {
  userId_ = other.userId_;
  token_ = other.token_;
}

void KYUUserInfo::resetUserInfo() {
  userId_.reset();
  token_.reset();
}

// The keys differ from the server's: "uid" in a reply becomes "userId" here, so this JSON is read
// back with fromJson and not with the dictionary constructor.
nlohmann::ordered_json KYUUserInfo::toJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["userId"] = userId_ ? nlohmann::ordered_json(*userId_) : nlohmann::ordered_json();
  json["token"] = token_ ? nlohmann::ordered_json(*token_) : nlohmann::ordered_json();
  return json;
}

KYUUserInfo KYUUserInfo::fromJson(const nlohmann::ordered_json& json) {
  KYUUserInfo user;
  if (!json.is_object()) return user;
  // toJson writes a missing id as null, which is no string, so it comes back as missing.
  if (auto it = json.find("userId"); it != json.end() && it->is_string()) user.userId_ = it->get<std::string>();
  if (auto it = json.find("token"); it != json.end() && it->is_string()) user.token_ = it->get<std::string>();
  return user;
}

KYUNetworkMessage::KYUNetworkMessage(const os::Dictionary* json)
    : code_(KYReplyVerdict::of(json)), message_(textIn(json, "msg")) {}

KYUOrderNetworkMessage::KYUOrderNetworkMessage(const os::Dictionary* json)
    : KYUNetworkMessage(json), universalOrderId_(textIn(json, "orderId")) {}
