#include "tests/support/fakes/ServerProgram.h"

#include <pthread.h>
#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <exception>
#include <filesystem>

namespace vorta::test {

int runServerProgram(const std::string& name, const ServeUntilStopped& serve) {
    std::string folder = "/tmp/vorta-" + name + ".XXXXXX";
    if (!mkdtemp(folder.data())) {
        std::perror(("vorta_" + name + ": mkdtemp").c_str());
        return 1;
    }
    int rc = 0;
    try {
        const TestCertificate certificate = makeTestCertificate(folder, name, "IP:127.0.0.1");
        serve(folder, certificate, [] {
            // Blocked only now, so that the servers end in order: child processes made before
            // would inherit the blocked mask and not end on their own signal.
            sigset_t stop;
            sigemptyset(&stop);
            sigaddset(&stop, SIGINT);
            sigaddset(&stop, SIGTERM);
            sigaddset(&stop, SIGHUP);
            pthread_sigmask(SIG_BLOCK, &stop, nullptr);
            int signal = 0;
            sigwait(&stop, &signal);
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vorta_%s: %s\n", name.c_str(), e.what());
        rc = 1;
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return rc;
}

}  // namespace vorta::test
