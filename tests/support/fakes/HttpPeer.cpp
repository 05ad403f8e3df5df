/*
 * Serves fixed replies and test-supplied pages from an httplib server inside the test process.
 * Both constructors end in start(), which registers the routes, binds a free port and returns once
 * the accept loop runs. Handlers run on the server's threads, so the pages, the request record and
 * the stop flag are shared under one mutex. The destructor releases waiting handlers before it
 * stops and joins the server.
 */
#include "tests/support/fakes/HttpPeer.h"

#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace vorta::test {

HttpPeer::HttpPeer() : _server(std::make_unique<httplib::Server>()) { start(); }

HttpPeer::HttpPeer(const std::string& certFile, const std::string& keyFile)
    : _server(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), _tls(true) {
    start();
}

HttpPeer::~HttpPeer() {
    {
        // Set under the mutex so that a /hang handler cannot check the flag and then miss the
        // notification. Without this release, the join below would wait for that handler without
        // end.
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _released.notify_all();
    _server->stop();
    if (_thread.joinable()) _thread.join();
}

void HttpPeer::servePage(const std::string& name, std::string html,
                         std::vector<std::pair<std::string, std::string>> headers) {
    std::lock_guard<std::mutex> lock(_mutex);
    _pages[name] = Page{std::move(html), std::move(headers)};
}

std::vector<HttpPeer::PageRequest> HttpPeer::pageRequests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _seen;
}

std::string HttpPeer::base() const {
    return std::string(_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port);
}

void HttpPeer::start() {
    httplib::Server& s = *_server;
    if (!s.is_valid()) throw std::runtime_error("http peer: the server cannot be made");
    // Runs for each response before it is sent, so a client that has its reply finds it already
    // counted.
    s.set_post_routing_handler([this](const httplib::Request&, httplib::Response&) { ++_requests; });
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_header("X-Peer", "yes");
        res.set_content("status " + std::string(req.matches[1]), "text/plain");
    });
    auto redirect = [](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect(req.get_param_value("to"), 302);
    };
    s.Get("/redirect", redirect);
    s.Post("/redirect", redirect);
    s.Delete("/redirect", redirect);
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
        nlohmann::json headers = nlohmann::json::object();
        for (const auto& [name, value] : req.headers) {
            // The name test is case-sensitive. A repeated header is joined in one string: "X-A: 1"
            // and "X-A: 2" give "1|2".
            if (name.rfind("X-", 0) == 0 || name == "Content-Length") {
                headers[name] = headers.contains(name) ? headers[name].get<std::string>() + "|" + value
                                                       : value;
            }
        }
        nlohmann::json out = {{"method", req.method},
                              {"headers", headers},
                              {"body", req.body},
                              {"length", req.body.size()}};
        res.set_content(out.dump(), "application/json");
    };
    s.Get("/echo", echo);
    s.Post("/echo", echo);
    s.Put("/echo", echo);
    s.Delete("/echo", echo);
    s.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
        // The explicit length keeps the NUL bytes; without it the string would end after "a".
        res.set_content(std::string("a\0b\0c", 5), "application/octet-stream");
    });
    s.Get("/text", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello", "text/plain");
    });
    s.Get("/data.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"a":1,"b":[1,2]})", "application/json");
    });
    s.Get("/bad.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("not json {", "application/json");
    });
    s.Get("/dup-header", [](const httplib::Request&, httplib::Response& res) {
        // The header container is a multimap, so both values go out as separate lines.
        res.headers.emplace("X-Dup", "one");
        res.headers.emplace("X-Dup", "two");
        res.set_content("dup", "text/plain");
    });

    auto page = [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(_mutex);
        std::string target = req.path;
        if (!req.params.empty()) {
            std::string query;
            // The parameters come decoded and sorted by name, so a request for "?b=2&a=1" is
            // recorded as "?a=1&b=2".
            for (const auto& [k, v] : req.params) query += (query.empty() ? "?" : "&") + k + "=" + v;
            target += query;
        }
        // Recorded before the look-up, so requests for unknown pages that end in 404 are listed
        // too.
        _seen.push_back({req.method, target, req.get_header_value("Cookie"), req.body});
        auto it = _pages.find(req.matches[1]);
        if (it == _pages.end()) {
            res.status = 404;
            res.set_content("no page", "text/plain");
            return;
        }
        for (const auto& [name, value] : it->second.headers) res.set_header(name, value);
        res.set_content(it->second.html, "text/html; charset=utf-8");
    };
    s.Get(R"(/page/([^?]+))", page);
    s.Post(R"(/page/([^?]+))", page);
    s.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
        std::unique_lock<std::mutex> lock(_mutex);
        // The wait gives up the mutex while it sleeps, so page requests are still answered
        // meanwhile.
        _released.wait(lock, [this] { return _stopping; });
        res.set_content("late", "text/plain");
    });

    _port = s.bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("http peer: no port");
    // The port is bound before the thread starts, so base() is right as soon as the constructor
    // returns.
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // Serving begins as soon as the thread enters its accept loop.
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace vorta::test
