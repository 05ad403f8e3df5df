#pragma once
// A loopback HTTP peer whose replies never end, in the test process on a thread of its own, for
// the limits of the engine's HTTP client and XMLHttpRequest. One connection at a time.
//
// Routes (GET):
//   /endless          200 without a length, bytes until the client hangs up (or `cap` bytes)
//   /chunked          the same, chunked
//   /announced/<n>    200 with "Content-Length: <n>", then no body until the client hangs up
// Anything else answers 404.
//
// Also the process's resident memory, as tests of those limits measure it.
#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

namespace vorta::test {

class FloodPeer {
public:
    explicit FloodPeer(size_t cap = size_t(1) << 30);
    ~FloodPeer();
    FloodPeer(const FloodPeer&) = delete;
    FloodPeer& operator=(const FloodPeer&) = delete;

    int port() const { return _port; }
    // "http://127.0.0.1:<port>".
    std::string base() const;
    // Body bytes written to clients so far, and the requests answered.
    size_t bytesSent() const { return _sent.load(); }
    int requestCount() const { return _requests.load(); }

private:
    void serve();
    void answer(int fd);

    int _listener = -1;
    int _port = 0;
    size_t _cap;
    std::atomic<bool> _stopping{false};
    std::atomic<size_t> _sent{0};
    std::atomic<int> _requests{0};
    std::thread _thread;
};

// The process's resident bytes now, and the most it has had since the last reset (the peak is
// reset to the current size when `resetPeak` is given and the kernel allows it).
struct ResidentMemory {
    size_t now = 0;
    size_t peak = 0;
};
ResidentMemory residentMemory(bool resetPeak = false);

}  // namespace vorta::test
