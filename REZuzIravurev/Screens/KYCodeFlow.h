#pragma once
// What the pages that send, check and use verification codes share: the network check that stops
// a submission, the reading of a code or reset reply (its "code", its "msg" or else "message"), the
// rule of the address fields (an insertion is refused once the field holds 50 UTF-16 units;
// replacing and deleting always pass), the rule of the registration fields (no "&", "=" or "?"),
// and what kind of address a text is.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

#include "os/ui/TextField.h"

class KYCodeFlow {
 public:
  static constexpr std::size_t kAddressFieldLimit = 50;

  // True, after the system's toast, when there is no network.
  static bool offline();
  // The reply's "code" as a number (a missing one is 0, a text is read as digits).
  static long long replyCode(const nlohmann::ordered_json& reply);
  // The reply's "msg", or its "message" when it has none.
  static std::optional<std::string> replyMessage(const nlohmann::ordered_json& reply);

  static bool addressFieldAccepts(const os::ui::TextField& field, os::Utf16Range range, const std::string& text);
  static bool hasReservedCharacter(const std::string& text);

  static bool isEmail(const std::string& text);
  static bool isPhone(const std::string& text);
};
