/*
 * Runs the kit script as a PythonFake seeded with the test's state.
 */
#include "tests/support/fakes/KitServer.h"

namespace vorta::test {

KitServer::KitServer(const nlohmann::json& state) : PythonFake(VORTA_KIT_SERVER_SCRIPT, "kit server", state) {}

}  // namespace vorta::test
