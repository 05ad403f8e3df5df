#pragma once
// What the pages that send, check and use verification codes share: the network check that stops
// a submission, the reading of a code or reset reply (its "code", its "msg" or else "message"), the
// rule of the address fields (an insertion is refused once the field holds 50 UTF-16 units;
// replacing and deleting always pass), the rule of the registration fields (no "&", "=" or "?"),
// and what kind of address a text is.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "os/ui/TextField.h"

class KYCodeFlow {
 public:
  static constexpr std::size_t kAddressFieldLimit = 50;

  // True, after the system's toast, when there is no network.
  static bool offline();
  // Whether the reply confirms its request: a verdict of 0 (a reply without one confirms nothing).
  static bool replySucceeded(const nlohmann::ordered_json& reply);
  // The reply's "msg", or its "message" when it has none.
  static std::optional<std::string> replyMessage(const nlohmann::ordered_json& reply);
  // What a page shows for a reply that did not confirm its request: its message, or a fixed text
  // when it carries none (a reply without a verdict need not carry one either).
  static std::string failureText(const nlohmann::ordered_json& reply);

  static bool addressFieldAccepts(const os::ui::TextField& field, os::Utf16Range range, const std::string& text);
  static bool hasReservedCharacter(const std::string& text);

  static bool isEmail(const std::string& text);
  static bool isPhone(const std::string& text);
};
