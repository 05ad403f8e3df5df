#pragma once
// A loopback HTTP peer for the URL-loading tests (cpp-httplib on 127.0.0.1, its own thread):
//   /echo          any method: the method, every request header (names lower-cased) and the body as JSON
//   /sleep?ms=N    answers "late" after N ms (cut short when the peer stops)
//   /status/N      status N, body "status N"
//   /hop/N         302 to /hop/N-1; /hop/0 answers "arrived"
//   /cookie?set=v[&domain=d]  sets the cookie "session=v" (with "Domain=d")
//   /chunks        "one", "two", "three" written separately
//   /sized?n=N&length=0|1  N bytes of "x", with a Content-Length (1) or chunked without one (0)
//   /endless       chunks of "x" without end (until the client goes or the peer stops)
//   /gzip?n=N      N zero bytes gzip-compressed, sent as Content-Encoding gzip with its length
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

class NetPeer {
 public:
  NetPeer();
  ~NetPeer();
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
};
