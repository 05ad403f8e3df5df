/*
 * Runs the sign-in page script as a PythonFake, packing the two accepted client ids into its JSON
 * state.
 */
#include "tests/support/fakes/OAuthPages.h"

namespace vorta::test {

OAuthPages::OAuthPages(const std::string& qqClientId, const std::string& weiboClientId)
    : PythonFake(VORTA_OAUTH_PAGES_SCRIPT, "oauth pages",
                 nlohmann::json{{"qq_client_id", qqClientId}, {"weibo_client_id", weiboClientId}}) {}

}  // namespace vorta::test
