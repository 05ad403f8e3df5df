#pragma once
// The universal kit's server (kit_server.py) as a loopback child process. Its log entries hold
// "method", "path", "query", "headers", "body" (the decrypted JSON, null when it did not decrypt)
// and "problems" (what the fake found wrong with the headers or the fields; empty when none).
#include "tests/support/fakes/PythonFake.h"

namespace vorta::test {

class KitServer : public PythonFake {
 public:
  // `state`: {"app_id", "key", "users": [{"user_id", "token"}], "strict"}; see the script.
  explicit KitServer(const nlohmann::json& state);
  // The kit API's base address ("http://127.0.0.1:<port>/sdkapi/").
  std::string api() const { return url("sdkapi/"); }
  // Switch values (paths such as "sdkapi/user/login"): "code", "undecodable" ("base64" or "key"),
  // "no_order_id", "no_uid", "no_token", "hold" (until release), "status", "delay" (seconds), "drop".
};

}  // namespace vorta::test
