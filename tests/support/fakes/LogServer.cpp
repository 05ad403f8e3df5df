#include "tests/support/fakes/LogServer.h"

namespace vorta::test {

LogServer::LogServer() : PythonFake(VORTA_LOG_SERVER_SCRIPT, "log server", nlohmann::json::object()) {}

}  // namespace vorta::test
