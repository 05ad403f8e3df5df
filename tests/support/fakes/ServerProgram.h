#pragma once
// The frame of the loopback server programs (scripts/patch-server.sh, scripts/platform-servers.sh):
// a private folder under /tmp named after the program, a certificate for 127.0.0.1 made in it, the
// program's servers started and what the client needs printed by `serve`, which then calls the
// wait it is given: that returns on Ctrl-C (or SIGTERM, SIGHUP). The folder goes at the end.
#include <functional>
#include <string>

#include "tests/support/fakes/TestCertificate.h"

namespace vorta::test {

using ServeUntilStopped =
    std::function<void(const std::string& folder, const TestCertificate& certificate, const std::function<void()>& wait)>;

// The program's exit code: 0, or 1 with the reason on stderr when the folder, the certificate or a
// server could not be made.
int runServerProgram(const std::string& name, const ServeUntilStopped& serve);

}  // namespace vorta::test
