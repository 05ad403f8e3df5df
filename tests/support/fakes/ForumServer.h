#pragma once
// The platform's forum server (forum_server.py) as a loopback child process.
#include <string>

#include "tests/support/fakes/PythonFake.h"

namespace vorta::test {

class ForumServer : public PythonFake {
 public:
  // `state`: {"app_id", "key", "users": [{"user_id", "token", "username"}]} and the optional
  // forum contents the script names.
  explicit ForumServer(const nlohmann::json& state);
  // The forum's entry point and its root address (attachments lie below it).
  std::string entry() const { return url("api/tarvo/index.php"); }
  std::string root() const { return url(); }
  // The favourites the fake still holds.
  nlohmann::json favourites() const { return control("favourites"); }
  // Switches are named after the module ("login", "forumdisplay", ...); see the script for the
  // values they may hold besides the generic ones.
};

}  // namespace vorta::test
