/*
 * Starts the WebSocket peer script with pipes on its stdin and stdout, and learns its ports from
 * the first line it prints. The constructor blocks until that line arrives or the output ends. The
 * stdin pipe stays open for the life of the object, and the destructor closes it, then signals the
 * child and waits for it.
 */
#include "tests/support/fakes/WsPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace vorta::test {

WsPeer::WsPeer() : WsPeer(std::string(), std::string()) {}

WsPeer::WsPeer(const std::string& certFile, const std::string& keyFile) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("ws peer: no pipes");
    _pid = fork();
    if (_pid < 0) throw std::runtime_error("ws peer: no process");
    if (_pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        // An empty certificate path, as the default constructor passes, starts the script without
        // TLS arguments.
        if (certFile.empty()) {
            execlp("python3", "python3", VORTA_WS_PEER_SCRIPT, static_cast<char*>(nullptr));
        } else {
            execlp("python3", "python3", VORTA_WS_PEER_SCRIPT, certFile.c_str(), keyFile.c_str(),
                   static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    _stdin = in[1];
    FILE* output = fdopen(out[0], "r");
    // Three numbers are required even without TLS, in the order echo, silent, TLS.
    if (output == nullptr || std::fscanf(output, "PORT %d %d %d", &_echoPort, &_silentPort, &_tlsPort) != 3) {
        if (output) std::fclose(output);
        throw std::runtime_error("ws peer: it did not start");
    }
    std::fclose(output);
}

WsPeer::~WsPeer() {
    if (_stdin >= 0) close(_stdin);
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
}

std::string WsPeer::url(const std::string& path) const {
    return "ws://127.0.0.1:" + std::to_string(_echoPort) + path;
}

int closedLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 in the zeroed address lets the system pick a free port, which getsockname then reads
    // back; listen is never called.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace vorta::test
