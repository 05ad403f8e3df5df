#pragma once
// The game's HTTP peer as a loopback fake: a cpp-httplib server on 127.0.0.1 (plain, or TLS with
// a certificate made at test start) running in the test process on its own thread.
//
// Routes:
//   /status/<n>          answers status n with the body "status <n>" and the header "X-Peer: yes"
//   /redirect?to=<url>   302 to <url> (any method)
//   /echo                any method: JSON {"method", "headers" (X-* and Content-Length), "body",
//                        "length"} of the request
//   /bytes               the 5 bytes "a\0b\0c"
//   /text                "hello"
//   /data.json           {"a":1,"b":[1,2]}; /bad.json "not json {"
//   /dup-header          "X-Dup: one" and "X-Dup: two"
//   /page/<name>         a page the test serves (servePage), any method; each request is recorded
//   /hang                answers only when the peer is destroyed (a load that never ends)
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace vorta::test {

class HttpPeer {
public:
    // Plain HTTP.
    HttpPeer();
    // HTTPS with the given PEM certificate and key.
    HttpPeer(const std::string& certFile, const std::string& keyFile);
    ~HttpPeer();
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    int port() const { return _port; }
    // "http://127.0.0.1:<port>" (https for TLS).
    std::string base() const;
    // Requests answered so far.
    int requestCount() const { return _requests.load(); }

    // "/page/<name>" answers `html` as text/html with the extra response headers.
    void servePage(const std::string& name, std::string html,
                   std::vector<std::pair<std::string, std::string>> headers = {});
    // A request to a page: its method, path with query, "Cookie" header and body.
    struct PageRequest {
        std::string method, target, cookie, body;
    };
    std::vector<PageRequest> pageRequests() const;

private:
    void start();

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    bool _tls = false;
    std::atomic<int> _requests{0};
    struct Page {
        std::string html;
        std::vector<std::pair<std::string, std::string>> headers;
    };
    mutable std::mutex _mutex;
    std::condition_variable _released;
    bool _stopping = false;
    std::map<std::string, Page> _pages;
    std::vector<PageRequest> _seen;
};

}  // namespace vorta::test
