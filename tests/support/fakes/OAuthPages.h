#pragma once
// The outside sign-in pages (oauth_pages.py) as a loopback child process: QQ's "oauth/show" and
// Weibo's "oauth2/authorize", each a sign-in form whose submit goes back to the redirect address
// with a code. A start page checks its redirect address (the account server's handler of the page
// with the login, binding or completion hand-over) and records it as it came and decoded.
#include <string>

#include "tests/support/fakes/PythonFake.h"

namespace vorta::test {

class OAuthPages : public PythonFake {
 public:
  // The client ids the two pages accept.
  OAuthPages(const std::string& qqClientId, const std::string& weiboClientId);
  // Switch values on "oauth/submit": "no_redirect", "delay" (seconds).
};

}  // namespace vorta::test
