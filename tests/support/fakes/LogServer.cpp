/*
 * Runs the log script as a PythonFake with the given state.
 */
#include "tests/support/fakes/LogServer.h"

namespace vorta::test {

LogServer::LogServer(const nlohmann::json& state) : PythonFake(VORTA_LOG_SERVER_SCRIPT, "log server", state) {}

}  // namespace vorta::test
