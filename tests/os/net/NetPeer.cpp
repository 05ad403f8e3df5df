/*
 * Runs an HTTP server on a loopback port for as long as the object lives. The constructor
 * registers a handler for each path, binds, starts the serving thread and returns once the server
 * runs, so a test can connect at once. The handlers build their replies from the request; what
 * they share with the owner is stopping_, which the destructor sets so that the handlers that may
 * run long give up early.
 */
#include "tests/os/net/NetPeer.h"

#include <httplib.h>
#include <zlib.h>

#include <algorithm>

#include <cctype>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>

NetPeer::NetPeer() : server_(std::make_unique<httplib::Server>()) {
  auto& s = *server_;
  // One request per connection: the loader's pooled connections would hold the peer's stop up
  // for its keep-alive time.
  s.set_keep_alive_max_count(1);
  auto echo = [](const httplib::Request& req, httplib::Response& res) {
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : req.headers) {
      std::string key = name;
      // tolower needs an unsigned char value: a negative char would be undefined behaviour.
      // "X-Kit" is reported as "x-kit".
      for (auto& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // httplib adds these four to the headers itself, so they are not something the client sent.
      if (key == "remote_addr" || key == "remote_port" || key == "local_addr" || key == "local_port") continue;
      // A name received twice keeps one value, since the JSON object has one entry per name.
      headers[key] = value;
    }
    res.set_content(nlohmann::json{{"method", req.method}, {"headers", headers}, {"body", req.body}}.dump(),
                    "application/json");
  };
  s.Get("/echo", echo);
  s.Post("/echo", echo);
  s.Put("/echo", echo);
  s.Get("/sleep", [this](const httplib::Request& req, httplib::Response& res) {
    // The end is fixed once and the wait is cut into 10 ms naps, so a stopping peer is noticed
    // within about one nap instead of after the full time.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::stoi(req.get_param_value("ms")));
    while (!stopping_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    res.set_content("late", "text/plain");
  });
  s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.matches[1]);
    // HTTP allows no body with a 204.
    if (res.status != 204) res.set_content("status " + std::string(req.matches[1]), "text/plain");
  });
  s.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    int n = std::stoi(req.matches[1]);
    if (n == 0) {
      res.set_content("arrived", "text/plain");
    } else {
      // /hop/2 leads to /hop/1 and then /hop/0: two redirects, three requests.
      res.set_redirect("/hop/" + std::to_string(n - 1), 302);
      res.set_content("moved", "text/plain");
    }
  });
  s.Get("/cookie", [](const httplib::Request& req, httplib::Response& res) {
    std::string line = "session=" + req.get_param_value("set") + "; Path=/";
    if (req.has_param("domain")) line += "; Domain=" + req.get_param_value("domain");
    res.set_header("Set-Cookie", line);
    res.set_content("cookie", "text/plain");
  });
  s.Get("/chunks", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
      static const char* parts[] = {"one", "two", "three"};
      // The offset counts the bytes written so far: 0 picks "one", 3 picks "two", 6 picks "three".
      std::size_t index = offset == 0 ? 0 : offset == 3 ? 1 : 2;
      sink.write(parts[index], std::strlen(parts[index]));
      if (index == 2) sink.done();
      return true;
    });
  });
  s.Get("/sized", [](const httplib::Request& req, httplib::Response& res) {
    auto n = static_cast<std::size_t>(std::stoull(req.get_param_value("n")));
    if (req.get_param_value("length") == "1") {
      res.set_content(std::string(n, 'x'), "application/octet-stream");
      return;
    }
    res.set_chunked_content_provider("application/octet-stream", [n](size_t offset, httplib::DataSink& sink) {
      // For n = 100000 the chunks are 65536 and 34464 bytes; for n = 0 the write is skipped and
      // the reply ends at once.
      std::string chunk(std::min<std::size_t>(n - offset, 64 * 1024), 'x');
      if (!chunk.empty() && !sink.write(chunk.data(), chunk.size())) return false;
      if (offset + chunk.size() >= n) sink.done();
      return true;
    });
  });
  s.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
    // This provider never calls done(): the reply ends when it returns false, on stopping or on a
    // failed write.
    res.set_chunked_content_provider("image/png", [this](size_t, httplib::DataSink& sink) {
      static const std::string chunk(64 * 1024, 'x');
      return !stopping_ && sink.write(chunk.data(), chunk.size());
    });
  });
  s.Get("/gzip", [](const httplib::Request& req, httplib::Response& res) {
    std::string plain(static_cast<std::size_t>(std::stoull(req.get_param_value("n"))), '\0');
    z_stream z{};
    // 15 is the largest window, and adding 16 asks zlib for a gzip wrapper instead of its own.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream. It gives room for the worst case, so the single
    // deflate call with Z_FINISH can complete.
    std::string packed(deflateBound(&z, plain.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(plain.data());
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = static_cast<uInt>(packed.size());
    deflate(&z, Z_FINISH);
    // Cut to the bytes really produced, or the unused rest of the buffer would be sent too.
    packed.resize(z.total_out);
    deflateEnd(&z);
    res.set_header("Content-Encoding", "gzip");
    res.set_content(packed, "application/json");
  });
  // Bound before the thread starts, so port_ is settled before base() can be called.
  port_ = s.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

NetPeer::~NetPeer() {
  // The flag goes first: stop() ends the listening, but join() returns only when the running
  // handlers have left their loops.
  stopping_ = true;
  server_->stop();
  thread_.join();
}
