#pragma once
// The platform's account server (account_server.py) as a child process on 127.0.0.1, run by
// Debian's python3, with its state written to a file for it. Stopped by its pid. Its control
// paths switch replies per path, read the recorded requests and reset it.
#include <sys/types.h>

#include <string>

#include <nlohmann/json.hpp>

namespace vorta::test {

class AccountServer {
 public:
  // `state`: {"app_id", "key", "users": [{"user_id", "token"}]}.
  explicit AccountServer(const nlohmann::json& state);
  ~AccountServer();
  AccountServer(const AccountServer&) = delete;
  AccountServer& operator=(const AccountServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>/" + path (the base ends with "/", as the account server's does).
  std::string url(const std::string& path = "") const;

  // How the next `count` requests to `path` (all of them when count < 0) are answered: "status",
  // "body" (sent as it is), "json", "delay" (seconds), "drop" (close without an answer).
  void setSwitch(const std::string& path, const nlohmann::json& value, int count = -1);
  // The recorded requests, oldest first.
  nlohmann::json log() const;
  void reset();

 private:
  std::string stateFile_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace vorta::test
