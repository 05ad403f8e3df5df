/*
 * Starts the account script as a child process and hands it files to serve over its HTTP control
 * route.
 */
#include "tests/support/fakes/AccountServer.h"

#include <stdexcept>

#include <httplib.h>

namespace vorta::test {

AccountServer::AccountServer(const nlohmann::json& state)
    : PythonFake(VORTA_ACCOUNT_SERVER_SCRIPT, "account server", state) {}

void AccountServer::serveFile(const std::string& path, const std::string& bytes, const std::string& contentType) {
  httplib::Client client("127.0.0.1", port());
  client.set_connection_timeout(5);
  auto result = client.Post("/__fake__/file", httplib::Headers{{"X-Fake-Path", path}}, bytes, contentType);
  // An empty result means no reply came, so `!result` must be tested before the status is read.
  if (!result || result->status != 200) throw std::runtime_error("account server: the file was not taken");
}

}  // namespace vorta::test
