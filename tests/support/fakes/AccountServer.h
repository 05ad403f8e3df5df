#pragma once
// The platform's account server (account_server.py) as a loopback child process.
#include <string>

#include "tests/support/fakes/PythonFake.h"

namespace vorta::test {

class AccountServer : public PythonFake {
 public:
  // `state`: {"app_id", "key", "users": [{"user_id", "token", ...}]}; see the script for the rest.
  explicit AccountServer(const nlohmann::json& state);
  // The verification codes "sent", by address: {"code", "checked"}.
  nlohmann::json outbox() const { return control("outbox"); }
  // From now on a GET of `path` (any query) answers these bytes.
  void serveFile(const std::string& path, const std::string& bytes, const std::string& contentType = "image/png");
  // The charges accepted and the cashier forms sent: {"orders": [..], "submitted": [..]}.
  nlohmann::json orders() const { return control("orders"); }
  // Switch values: "status", "body" (sent as it is), "json", "delay" (seconds), "drop" (close
  // without an answer); also "code", "no_msg", "no_token" and "remind" on the login family's own
  // replies, "no_info" on getUserInfo and "result" on a refused myOrder. The state's "images"
  // {path: [r, g, b]} are served as PNGs; see the script for the user centre's user fields.
  // "m/home" switches the landing of the outside-account hand-overs (login, binding, completion):
  // "error", "msg", "no_msg", "flag", "nickname", "no_names", "other_host".
};

}  // namespace vorta::test
