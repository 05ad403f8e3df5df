#include "tests/support/fakes/AccountServer.h"

namespace vorta::test {

AccountServer::AccountServer(const nlohmann::json& state)
    : PythonFake(VORTA_ACCOUNT_SERVER_SCRIPT, "account server", state) {}

}  // namespace vorta::test
