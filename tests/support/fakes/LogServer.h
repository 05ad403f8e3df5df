#pragma once
// The platform's log server (log_server.py) as a loopback child process. Its log entries hold
// "method", "path", "query", "pairs" ([key, value] in order, decoded), for "/a" the "sign" check
// {matched, lower}, for "/open" the "open" check {problems, sign} and for "/error" the "stack"
// decoded from "info".
#include "tests/support/fakes/PythonFake.h"

namespace vorta::test {

class LogServer : public PythonFake {
 public:
  // `state`: {} or {"tls": {"cert", "key"}} to serve HTTPS.
  explicit LogServer(const nlohmann::json& state = nlohmann::json::object());
  // Switch values: "status", "delay" (seconds), "drop" (close without an answer).
};

}  // namespace vorta::test
