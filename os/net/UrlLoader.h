#pragma once
// URL loading on libcurl. Asynchronous transfers are started and run on the main thread: one
// libcurl multi handle whose sockets and timer the main run loop waits on in its own wait, so that
// a reply is read, and its events run, in the pass that the loop wakes for (no thread and no
// queue between the socket and the events). Their events come in this order: the response, the data chunks, the offer to cache
// (always refused), then finish or fail; none runs inside start(). cancel() on the main thread
// means no later event, and so does the loader's destructor for every transfer it started.
// Neither waits for a name lookup still running. Synchronous loads block the calling thread (a
// worker: the main thread would stall) and report a transport failure as no result.
// A request is refused before any of it is sent when its address is no http(s) URL (kBadUrl) or
// a header would not stand on its line as it is (kUnsafeHeader: a name that is no token, a value
// with a control character other than a tab).
// Connections are kept alive and reused: the multi handle keeps those of asynchronous transfers,
// and synchronous loads take a handle that kept its connections from the loads before (of any
// thread, one at a time).
// Every load delivers at most its request's body limit (Request::maxBodyBytes): a reply that
// announces more fails before its body is read, one that passes the limit while arriving (no
// length, or a compressed body that inflates) stops there; both fail with kReplyTooLarge.
// No log line carries an address's query, a header value or a body.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/net/Request.h"

namespace os::net {

struct TransferEvents {
  std::function<void(const Response&)> response;
  std::function<void(std::string_view chunk)> data;
  // Told that the response could be cached; the loader never caches.
  std::function<void(const Response&)> willCache;
  // Transfers that do not follow redirects are offered each hop: true goes on to `next`, false
  // (or no handler) ends the transfer with the redirect response itself.
  std::function<bool(const Request& next, const Response& redirect)> redirect;
  std::function<void()> finish;
  std::function<void(const Ref<Error>&)> fail;
};

class Transfer;
class UrlLoader;

struct LoadResult {
  Response response;
  std::string body;
};

class UrlLoader {
 public:
  static UrlLoader& shared();
  UrlLoader();
  ~UrlLoader();
  UrlLoader(const UrlLoader&) = delete;
  UrlLoader& operator=(const UrlLoader&) = delete;

  // Main thread (from another, the transfer is handed to the main thread first). An address that
  // is no valid http(s) URL fails with kBadUrl on the next pass.
  std::shared_ptr<Transfer> start(Request request, TransferEvents events);

  // Any thread (blocks it). No result on a transport failure; `error`, when given, says why.
  static std::optional<LoadResult> load(const Request& request, Ref<Error>* error = nullptr);

  // Test control: the next transfer (either form) fails with `code` instead of being sent.
  void failNext(std::int64_t code);

 private:
  friend class Transfer;
  struct Event;
  struct Job;
  class Driver;
  std::optional<std::int64_t> takeFailure();

  // Its transfers hold it weakly: once the loader is gone, none of them has an event.
  std::shared_ptr<Driver> driver_;
  std::atomic<std::int64_t> failNext_{0};
};

// One asynchronous transfer; the loader keeps it while it runs.
class Transfer : public std::enable_shared_from_this<Transfer> {
 public:
  // Main thread: no event after it returns.
  void cancel();
  // Main thread: neither ended, nor cancelled, nor left by its loader.
  bool active() const { return !done_ && !cancelled_ && !driver_.expired(); }
  // The request of the current hop.
  const Request& request() const { return request_; }

 private:
  friend class UrlLoader;
  friend struct UrlLoader::Job;
  friend class UrlLoader::Driver;
  Transfer(std::weak_ptr<UrlLoader::Driver> driver, Request request, TransferEvents events)
      : driver_(std::move(driver)), request_(std::move(request)), events_(std::move(events)) {}
  // Main thread: runs the event, unless the transfer ended or its loader went first.
  void run(const UrlLoader::Event& e);
  void fail(const Ref<Error>& error);
  // Any thread: fails the transfer with `code` on the main thread's next pass (no event runs
  // inside start()).
  void failLater(std::int64_t code);
  // Offers a redirect hop to the handler: followed, or the transfer's answer.
  void offer(const Request& next, const Response& redirect, const std::string& body);

  std::weak_ptr<UrlLoader::Driver> driver_;
  Request request_;
  TransferEvents events_;
  std::atomic<bool> cancelled_{false};
  bool done_ = false;  // main thread
  int hops_ = 0;
};

}  // namespace os::net
