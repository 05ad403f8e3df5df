/*
 * Answers one client at a time on a background thread, with replies that run on or never deliver
 * their body. serve() accepts and hands each socket to answer(), which parses the request line and
 * picks the reply. The waits poll the stop flag through waitFor(), so that the destructor can end
 * the thread; the counters are atomic because tests read them meanwhile.
 */
#include "tests/support/fakes/FloodPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace vorta::test {

namespace {

// Waits for `events` on `fd` in short steps, so that a stopping peer is seen; false when stopping.
bool waitFor(int fd, short events, const std::atomic<bool>& stopping) {
    pollfd p{fd, events, 0};
    while (!stopping) {
        int n = poll(&p, 1, 50);
        if (n > 0) return true;
        // A signal only interrupts the poll, so it is retried; other errors end the wait as
        // stopping does.
        if (n < 0 && errno != EINTR) return false;
    }
    return false;
}

bool sendAll(int fd, const char* data, size_t length, const std::atomic<bool>& stopping) {
    while (length > 0) {
        if (!waitFor(fd, POLLOUT, stopping)) return false;
        // send() may take only part of the data, hence the loop; MSG_NOSIGNAL turns a client's
        // hang-up into an error return instead of a SIGPIPE that would kill the process.
        ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FloodPeer::FloodPeer(size_t cap) : _cap(cap) {
    _listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 lets the kernel choose a free one, which getsockname() then reports.
    if (_listener < 0 || bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(_listener, 16) != 0 || getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("flood peer: no port");
    }
    _port = ntohs(address.sin_port);
    _thread = std::thread([this] { serve(); });
}

FloodPeer::~FloodPeer() {
    _stopping = true;
    // Joined before the listener is closed, since serve() still polls it.
    if (_thread.joinable()) _thread.join();
    close(_listener);
}

std::string FloodPeer::base() const { return "http://127.0.0.1:" + std::to_string(_port); }

void FloodPeer::serve() {
    while (waitFor(_listener, POLLIN, _stopping)) {
        int fd = accept(_listener, nullptr, nullptr);
        if (fd < 0) continue;
        answer(fd);
        close(fd);
    }
}

void FloodPeer::answer(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (!waitFor(fd, POLLIN, _stopping)) return;
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    ++_requests;
    size_t space = request.find(' ');
    // For "GET /endless?x=1 HTTP/1.1" the text between the two spaces is "/endless?x=1", and the
    // next line cuts it to "/endless".
    std::string path = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
    path = path.substr(0, path.find('?'));
    const std::string announced = "/announced/";
    if (path.rfind(announced, 0) == 0) {
        std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                           path.substr(announced.size()) + "\r\n\r\n";
        if (!sendAll(fd, head.data(), head.size(), _stopping)) return;
        // No body: a client that waited for it would wait until its time-out.
        while (waitFor(fd, POLLIN, _stopping)) {
            if (recv(fd, buffer, sizeof buffer, 0) <= 0) return;
        }
        return;
    }
    bool chunked = path == "/chunked";
    if (path != "/endless" && !chunked) {
        const char notFound[] = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        // The minus one leaves out the array's closing NUL.
        sendAll(fd, notFound, sizeof notFound - 1, _stopping);
        return;
    }
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
    head += chunked ? "Transfer-Encoding: chunked\r\n\r\n" : "Connection: close\r\n\r\n";
    if (!sendAll(fd, head.data(), head.size(), _stopping)) return;
    std::vector<char> block(64 * 1024, 'x');
    char chunkHead[32];
    int chunkHeadLength = std::snprintf(chunkHead, sizeof chunkHead, "%zx\r\n", block.size());
    // The cap is checked before each block, so the total rounds up to whole 65536-byte blocks: a
    // cap of 100000 sends two, 131072 bytes. In chunked form each block is preceded by
    // "10000\r\n", its size in hex.
    for (size_t sent = 0; sent < _cap; sent += block.size()) {
        if (chunked && !sendAll(fd, chunkHead, static_cast<size_t>(chunkHeadLength), _stopping)) return;
        if (!sendAll(fd, block.data(), block.size(), _stopping)) return;
        if (chunked && !sendAll(fd, "\r\n", 2, _stopping)) return;
        _sent += block.size();
    }
    if (chunked) sendAll(fd, "0\r\n\r\n", 5, _stopping);
}

ResidentMemory residentMemory(bool resetPeak) {
    // Writing 5 resets the peak (VmHWM); the temporary stream is flushed and closed at the end of
    // this statement, before the status is read.
    if (resetPeak) std::ofstream("/proc/self/clear_refs") << "5";
    ResidentMemory memory;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        size_t kib = 0;
        if (std::sscanf(line.c_str(), "VmRSS: %zu kB", &kib) == 1) memory.now = kib * 1024;
        if (std::sscanf(line.c_str(), "VmHWM: %zu kB", &kib) == 1) memory.peak = kib * 1024;
    }
    return memory;
}

}  // namespace vorta::test
