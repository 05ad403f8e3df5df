// The loopback patch server as a program, for trying the client's update by hand: serves the files
// of a folder as the full package of a version on https://127.0.0.1, with a certificate made at
// start, and prints the settings that point the client at it. Runs until interrupted.
//
//   vorta_patch_server --folder DIR --version N [--port P]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/fakes/PatchServer.h"
#include "tests/support/fakes/ServerProgram.h"
#include "tests/support/fakes/TestCertificate.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage = "usage: vorta_patch_server --folder DIR --version N [--port P]\n";

bool isDecimal(const std::string& text) {
    return !text.empty() && text.size() < 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The folder's files and sub-folders as zip entries, named relative to it, in name order.
std::vector<std::pair<std::string, std::string>> folderEntries(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = fs::relative(entry.path(), folder).generic_string();
        if (entry.is_directory()) {
            entries.emplace_back(name + "/", "");
        } else if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            entries.emplace_back(name, bytes.str());
        }
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder, version;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 < argc && a == "--folder") {
            folder = argv[++i];
        } else if (i + 1 < argc && a == "--version") {
            version = argv[++i];
        } else if (i + 1 < argc && a == "--port") {
            std::string text = argv[++i];
            port = isDecimal(text) ? std::atoi(text.c_str()) : 0;
            if (port < 1 || port > 65535) {
                std::fprintf(stderr, "vorta_patch_server: the port is from 1 to 65535, not \"%s\"\n%s", text.c_str(),
                             kUsage);
                return 2;
            }
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) {
        std::fprintf(stderr, "vorta_patch_server: %s is not a folder\n%s", folder.c_str(), kUsage);
        return 2;
    }
    if (!isDecimal(version)) {
        std::fprintf(stderr, "vorta_patch_server: the version is a whole number, not \"%s\"\n%s", version.c_str(),
                     kUsage);
        return 2;
    }
    return vorta::test::runServerProgram(
        "patch-server", [&](const std::string& state, const vorta::test::TestCertificate& certificate,
                            const std::function<void()>& wait) {
            const std::string package = vorta::test::buildZip(folderEntries(folder));
            vorta::test::PatchServer server(certificate.certFile, certificate.keyFile, port);
            server.setVersion(version + "\n");
            // A client with nothing installed asks for the full package, one a version behind for
            // the step from it: both are the folder.
            const std::string full = version + "_0.zip";
            server.setFile(full, package);
            const long number = std::atol(version.c_str());
            if (number >= 2) server.setFile(version + "_" + std::to_string(number - 1) + ".zip", package);

            const std::string config = state + "/client.json";
            std::ofstream(config) << "{\"update\": {\"server\": \"" << server.address()
                                  << "\", \"skip\": false}, \"net\": {\"caFile\": \"" << certificate.certFile
                                  << "\"}}\n";
            std::printf("patch server: %s serves version %s (%s, %zu bytes from %s)\n", server.address().c_str(),
                        version.c_str(), full.c_str(), package.size(), fs::absolute(folder).c_str());
            std::printf("update.server = %s\n", server.address().c_str());
            std::printf("net.caFile = %s\n", certificate.certFile.c_str());
            std::printf("update.skip = false\n");
            std::printf("config: %s\n", config.c_str());
            std::printf("stop it with Ctrl-C\n");
            std::fflush(stdout);
            wait();
        });
}
