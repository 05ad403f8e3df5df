/*
 * Launches the forum script through PythonFake with the state given by the test.
 */
#include "tests/support/fakes/ForumServer.h"

namespace vorta::test {

ForumServer::ForumServer(const nlohmann::json& state) : PythonFake(VORTA_FORUM_SERVER_SCRIPT, "forum server", state) {}

}  // namespace vorta::test
