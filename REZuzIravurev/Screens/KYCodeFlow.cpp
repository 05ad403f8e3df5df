#include "REZuzIravurev/Screens/KYCodeFlow.h"

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/values/Utf16.h"

bool KYCodeFlow::offline() { return KYUtil::currentNetworkStatus() == os::net::Reachability::Status::NotReachable; }

long long KYCodeFlow::replyCode(const nlohmann::ordered_json& reply) {
  if (!reply.is_object()) return 0;
  auto it = reply.find("code");
  if (it == reply.end() || it->is_null()) return 0;
  if (it->is_number()) return it->get<long long>();
  if (it->is_string()) {
    const std::string& text = it->get_ref<const std::string&>();
    try {
      return text.empty() ? 0 : std::stoll(text);
    } catch (const std::exception&) {
      return -1;  // not a number: not the success code
    }
  }
  return -1;
}

std::optional<std::string> KYCodeFlow::replyMessage(const nlohmann::ordered_json& reply) {
  if (!reply.is_object()) return std::nullopt;
  for (const char* key : {"msg", "message"}) {
    auto it = reply.find(key);
    if (it == reply.end() || it->is_null()) continue;
    return it->is_string() ? it->get<std::string>() : it->dump();
  }
  return std::nullopt;
}

bool KYCodeFlow::addressFieldAccepts(const os::ui::TextField& field, os::Utf16Range range, const std::string& text) {
  const bool insertion = range.length == 0 && !text.empty();
  return !insertion || os::utf16Length(field.text()) < kAddressFieldLimit;
}

bool KYCodeFlow::hasReservedCharacter(const std::string& text) { return text.find_first_of("&=?") != std::string::npos; }

bool KYCodeFlow::isEmail(const std::string& text) { return KYUtil::validateEmail(text); }
bool KYCodeFlow::isPhone(const std::string& text) { return KYUtil::validateTel(text); }
