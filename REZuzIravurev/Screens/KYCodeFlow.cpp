/*
 * Answers the code pages' questions without keeping any state: whether there is a network, what a
 * reply says and what may be typed. failureText builds on replyMessage, so even a reply that is no
 * object yields a text to show.
 */
#include "REZuzIravurev/Screens/KYCodeFlow.h"

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/KYReplyVerdict.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/values/Utf16.h"

bool KYCodeFlow::offline() { return KYUtil::currentNetworkStatus() == os::net::Reachability::Status::NotReachable; }

bool KYCodeFlow::replySucceeded(const nlohmann::ordered_json& reply) {
  return KYReplyVerdict::isSuccess(KYReplyVerdict::of(reply));
}

std::optional<std::string> KYCodeFlow::replyMessage(const nlohmann::ordered_json& reply) {
  if (!reply.is_object()) return std::nullopt;
  // A missing or null "msg" leads on to "message", but an empty "msg" ends the search. A value
  // that is no string comes back as JSON, so 42 reads "42".
  for (const char* key : {"msg", "message"}) {
    auto it = reply.find(key);
    if (it == reply.end() || it->is_null()) continue;
    return it->is_string() ? it->get<std::string>() : it->dump();
  }
  return std::nullopt;
}

std::string KYCodeFlow::failureText(const nlohmann::ordered_json& reply) {
  std::optional<std::string> message = replyMessage(reply);
  return message && !message->empty() ? *message : std::string("请求失败，请重试");
}

bool KYCodeFlow::addressFieldAccepts(const os::ui::TextField& field, os::Utf16Range range, const std::string& text) {
  // The length counted is the one before the edit: typing at 49 units passes, at 50 it is refused.
  const bool insertion = range.length == 0 && !text.empty();
  return !insertion || os::utf16Length(field.text()) < kAddressFieldLimit;
}

bool KYCodeFlow::hasReservedCharacter(const std::string& text) { return text.find_first_of("&=?") != std::string::npos; }

bool KYCodeFlow::isEmail(const std::string& text) { return KYUtil::validateEmail(text); }
bool KYCodeFlow::isPhone(const std::string& text) { return KYUtil::validateTel(text); }
