// The platform's loopback servers as one program, for trying the kit by hand: the account server
// (with its cashier pages), the kit server, the log server and the forum server on
// https://127.0.0.1 with a certificate made at start, one throwaway account, and the settings that
// point the client at them, printed and written to a config file. Runs until interrupted.
//
//   vorta_platform_servers
//
// The account's name and password are printed (they are made up for this run and die with it);
// the application and kit keys are made up too and go into the config file only.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/fakes/AccountServer.h"
#include "tests/support/fakes/ForumServer.h"
#include "tests/support/fakes/KitServer.h"
#include "tests/support/fakes/LogServer.h"
#include "tests/support/fakes/ServerProgram.h"
#include "tests/support/fakes/TestCertificate.h"

namespace {

constexpr const char* kAppId = "1046";
constexpr const char* kKitAppId = "4321";
constexpr const char* kAccount = "player@vorta.example";
constexpr int kUserId = 31415;

std::string randomText(std::size_t length, const std::string& alphabet) {
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string out;
    for (std::size_t i = 0; i < length; ++i) out += alphabet[pick(device)];
    return out;
}

const std::string kLettersAndDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// "https://127.0.0.1:<port>/" + path.
std::string secure(const vorta::test::PythonFake& server, const std::string& path = "") {
    return "https://127.0.0.1:" + std::to_string(server.port()) + "/" + path;
}

}  // namespace

int main(int argc, char**) {
    if (argc != 1) {
        std::fputs("usage: vorta_platform_servers\n", stderr);
        return 2;
    }
    return vorta::test::runServerProgram("platform-servers", [](const std::string& state,
                                                                const vorta::test::TestCertificate& certificate,
                                                                const std::function<void()>& wait) {
        const nlohmann::json tls = {{"cert", certificate.certFile}, {"key", certificate.keyFile}};
        const std::string appKey = randomText(32, kLettersAndDigits);
        const std::string kitKey = randomText(32, "0123456789abcdef");
        const std::string password = randomText(10, kLettersAndDigits);
        const std::string token = "tok-" + randomText(16, "0123456789abcdef");
        const nlohmann::json user = {{"user_id", kUserId}, {"token", token},   {"account", kAccount},
                                     {"password", password}, {"nick", "晨星"}, {"source", 0},
                                     {"username", "晨星"}};

        vorta::test::AccountServer account(
            {{"app_id", std::atoi(kAppId)}, {"key", appKey}, {"users", {user}}, {"cashier_form", true}, {"tls", tls}});
        vorta::test::KitServer kit({{"app_id", kKitAppId}, {"key", kitKey}, {"tls", tls}});
        vorta::test::LogServer log(nlohmann::json{{"tls", tls}});
        vorta::test::ForumServer forum({{"app_id", std::atoi(kAppId)}, {"key", appKey}, {"users", {user}}, {"tls", tls}});

        const nlohmann::ordered_json shown = {
            {"platform.accountServer", secure(account)},
            {"platform.cashierPrefix", secure(account, "cashier/")},
            {"platform.logServer", secure(log)},
            {"platform.forumEntry", secure(forum, "api/tarvo/index.php")},
            {"platform.forumRoot", secure(forum)},
            {"platform.appId", kAppId},
            {"kit.server", secure(kit, "sdkapi/")},
            {"kit.appId", kKitAppId},
            {"net.caFile", certificate.certFile},
        };
        nlohmann::ordered_json settings = shown;
        settings["platform.appKey"] = appKey;
        settings["kit.appKey"] = kitKey;
        // The config file holds the keys: only its owner reads it.
        const std::string config = state + "/client.json";
        std::ofstream(config) << settings.dump(2) << "\n";
        chmod(config.c_str(), 0600);

        std::printf("platform servers on https://127.0.0.1: account %d (cashier pages below it), kit %d, log %d, "
                    "forum %d\n",
                    account.port(), kit.port(), log.port(), forum.port());
        std::printf("account: %s  password: %s\n", kAccount, password.c_str());
        for (const auto& [key, value] : shown.items())
            std::printf("%s = %s\n", key.c_str(), value.get<std::string>().c_str());
        std::printf("platform.appKey, kit.appKey: made up for this run, in the config file\n");
        std::printf("config: %s\n", config.c_str());
        std::printf("stop it with Ctrl-C\n");
        std::fflush(stdout);
        wait();
    });
}
