#pragma once
// The game's WebSocket peer (ws_peer.py) as a child process on 127.0.0.1: an echo port and a
// port that accepts connections but never answers the handshake. Stopped by its pid.
#include <string>
#include <sys/types.h>

namespace vorta::test {

class WsPeer {
public:
    WsPeer();
    // Also serves the echo behind TLS with the given PEM certificate and key.
    WsPeer(const std::string& certFile, const std::string& keyFile);
    ~WsPeer();
    WsPeer(const WsPeer&) = delete;
    WsPeer& operator=(const WsPeer&) = delete;

    int echoPort() const { return _echoPort; }
    int silentPort() const { return _silentPort; }
    int tlsPort() const { return _tlsPort; }
    // "ws://127.0.0.1:<echo port>" + path.
    std::string url(const std::string& path = "/echo") const;

private:
    pid_t _pid = -1;
    int _stdin = -1;
    int _echoPort = 0;
    int _silentPort = 0;
    int _tlsPort = 0;
};

// A loopback port that nothing listens on (bound once, then closed).
int closedLoopbackPort();

}  // namespace vorta::test
