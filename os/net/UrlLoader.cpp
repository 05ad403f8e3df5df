#include "os/net/UrlLoader.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

#include "os/foundation/Log.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "os/net/CookieJar.h"
#include "os/net/Trust.h"

namespace os::net {

namespace {

constexpr int kMaxRedirects = 16;

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::int64_t errorCodeOf(CURLcode c) {
  switch (c) {
    case CURLE_OPERATION_TIMEDOUT:
      return kTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return kCannotFindHost;
    case CURLE_COULDNT_CONNECT:
      return kCannotConnectToHost;
    case CURLE_URL_MALFORMAT:
      return kBadUrl;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return kUnsupportedUrl;
    case CURLE_TOO_MANY_REDIRECTS:
      return kTooManyRedirects;
    case CURLE_PEER_FAILED_VERIFICATION:
      return kServerCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
      return kSecureConnectionFailed;
    case CURLE_FILESIZE_EXCEEDED:
      return kReplyTooLarge;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
      return kNetworkConnectionLost;
    default:
      return kUnknown;
  }
}

std::string describe(std::int64_t code) {
  switch (code) {
    case kCancelled: return "cancelled";
    case kBadUrl: return "bad URL";
    case kTimedOut: return "The request timed out.";
    case kUnsupportedUrl: return "unsupported URL";
    case kCannotFindHost: return "A server with the specified hostname could not be found.";
    case kCannotConnectToHost: return "Could not connect to the server.";
    case kNetworkConnectionLost: return "The network connection was lost.";
    case kTooManyRedirects: return "too many HTTP redirects";
    case kNotConnectedToInternet: return "The Internet connection appears to be offline.";
    case kSecureConnectionFailed: return "An SSL error has occurred and a secure connection to the server cannot be made.";
    case kServerCertificateUntrusted: return "The certificate for this server is invalid.";
    case kReplyTooLarge: return "The reply is larger than allowed.";
    case kUnsafeHeader: return "A header of the request cannot be sent.";
    default: return "unknown error";
  }
}

double timeoutOf(const Request& r) {
  if (r.timeout > 0) return r.timeout;
  double fallback = Settings::instance().getDouble("net.timeout", 60.0);
  return fallback > 0 ? fallback : 60.0;
}

CookieJar& jarOf(const Request& r) { return r.cookies ? *r.cookies : CookieJar::shared(); }

// Why a request cannot be sent at all (nothing of it goes out): an address that is no http(s)
// URL, or a header that would not stand on its line as it is. The log names the host and, when
// it is a token, the header's name; never a value.
// `parts` gets the address's parts (once, as they are needed for its cookies).
std::optional<std::int64_t> refusalOf(const Request& r, UrlParts& parts) {
  if (!parseUrl(r.url, parts)) {
    // Said as every failed load is: an address made from a bad base fails with a line naming it.
    log("UrlLoader: %s failed: %s", addressForLog(r.url).c_str(), describe(kBadUrl).c_str());
    return kBadUrl;
  }
  for (const auto& [name, value] : r.headers) {
    const bool token = isToken(name);
    if (token && isHeaderValueSafe(value)) continue;
    if (token)
      log("UrlLoader: a request to %s was not sent: the value of its header %s holds a control character",
          parts.host.c_str(), name.c_str());
    else
      log("UrlLoader: a request to %s was not sent: a header's name is no token", parts.host.c_str());
    return kUnsafeHeader;
  }
  return std::nullopt;
}

}  // namespace

namespace transfer_detail {

// What one easy handle collects; filled on the thread that runs the handle.
struct Io {
  // The request, kept by whoever runs the handle (the transfer, or the caller of a load) while
  // the handle runs.
  const Request* request = nullptr;
  UrlParts where;  // of request->url
  Headers headers;  // of the latest header block
  int status = 0;
  std::string body;
  // Body bytes after content decoding, counted against the limit whichever way they go.
  std::size_t limit = 0;
  std::size_t received = 0;
  bool tooLarge = false;
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  CURL* easy = nullptr;
  // Asynchronous only: called with each chunk as it arrives.
  std::function<void(std::string_view)> onData;

  ~Io() {
    if (headerList) curl_slist_free_all(headerList);
    if (easy) curl_easy_cleanup(easy);
  }

  std::string effectiveUrl() const {
    char* url = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url);
    return url ? url : request->url;
  }
  Response response() const { return Response{effectiveUrl(), status, headers}; }
};

}  // namespace transfer_detail

namespace {

using transfer_detail::Io;

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* io = static_cast<Io*>(user);
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.rfind("HTTP/", 0) == 0) {
    io->headers.clear();
    std::size_t sp = line.find(' ');
    io->status = sp == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(sp + 1, 3)).c_str());
  } else if (line.empty()) {
    // The end of a block: cookies set by this hop are kept, also by hops that redirect.
    jarOf(*io->request).storeFromHeaders(io->headers, io->effectiveUrl(), io->request->mainDocumentUrl);
  } else {
    std::size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      io->headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
  }
  return size * count;
}

size_t onWrite(char* data, size_t size, size_t count, void* user) {
  auto* io = static_cast<Io*>(user);
  // Past the limit the transfer stops here: an endless body or one that inflates without end
  // is never held. (An announced length above it never gets this far.)
  if (size * count > io->limit - io->received) {
    io->tooLarge = true;
    return 0;
  }
  io->received += size * count;
  if (io->onData)
    io->onData(std::string_view(data, size * count));
  else
    io->body.append(data, size * count);
  return size * count;
}

// Sets up the handle for the request (a new one, or the one the Io holds: a kept handle, reset
// when it was put away); false when libcurl refused it.
bool configure(Io& io, bool followRedirects) {
  globalInit();
  if (!io.easy) io.easy = curl_easy_init();
  if (!io.easy) return false;
  CURL* e = io.easy;
  const Request& r = *io.request;
  bool ok = true;
  auto set = [&](CURLoption o, auto v) { ok = ok && curl_easy_setopt(e, o, v) == CURLE_OK; };
  set(CURLOPT_URL, r.url.c_str());
  set(CURLOPT_NOSIGNAL, 1L);
  // A transfer ended while its name lookup runs (a cancel, a time-out) leaves the lookup's
  // thread to finish by itself instead of waiting for it: the main thread would stall for as
  // long as the lookup takes.
  set(CURLOPT_QUICK_EXIT, 1L);
  set(CURLOPT_ERRORBUFFER, io.errorBuffer);
  set(CURLOPT_HEADERFUNCTION, &onHeader);
  set(CURLOPT_HEADERDATA, &io);
  set(CURLOPT_WRITEFUNCTION, &onWrite);
  set(CURLOPT_WRITEDATA, &io);
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, followRedirects ? 1L : 0L);
  set(CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
  set(CURLOPT_ACCEPT_ENCODING, "");
  io.limit = maxBodyBytesOf(r);
  io.received = 0;
  io.tooLarge = false;
  // A Content-Length above the limit is refused before any of the body is read.
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(io.limit));
  // Loopback peers are never reached through a proxy.
  set(CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  long ms = static_cast<long>(std::ceil(timeoutOf(r) * 1000));
  set(CURLOPT_TIMEOUT_MS, ms);
  set(CURLOPT_CONNECTTIMEOUT_MS, ms);
  ok = ok && applyTrust(e);

  std::string method = r.method.empty() ? "GET" : r.method;
  for (auto& c : method) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A request that may change the server's state goes on a connection of its own: when a reused
  // connection dies before any answer, libcurl sends the request again on a new one, and a POST
  // the server had already acted on (a pre-order, a payment) would then run twice. The new
  // connection is kept for later requests all the same.
  if (method != "GET" && method != "HEAD") set(CURLOPT_FRESH_CONNECT, 1L);
  if (method == "HEAD") {
    set(CURLOPT_NOBODY, 1L);
  } else if (method == "POST") {
    // libcurl sends a POST body without a type as application/x-www-form-urlencoded.
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    set(CURLOPT_COPYPOSTFIELDS, r.body.c_str());
  } else if (method != "GET") {
    set(CURLOPT_CUSTOMREQUEST, method.c_str());
    if (!r.body.empty()) {
      set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      set(CURLOPT_COPYPOSTFIELDS, r.body.c_str());
    }
  } else if (!r.body.empty()) {
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    set(CURLOPT_COPYPOSTFIELDS, r.body.c_str());
    set(CURLOPT_CUSTOMREQUEST, "GET");
  }

  bool ownCookie = false;
  for (const auto& [name, value] : r.headers) {
    if (strcasecmp(name.c_str(), "Cookie") == 0) ownCookie = true;
    // "Name;" is libcurl's way to send a header with an empty value.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    io.headerList = curl_slist_append(io.headerList, line.c_str());
  }
  // A request that brings its own Cookie header gets none from the jar.
  if (!ownCookie) {
    std::string cookies = jarOf(r).cookieHeaderFor(io.where);
    if (!cookies.empty()) io.headerList = curl_slist_append(io.headerList, ("Cookie: " + cookies).c_str());
  }
  io.headerList = curl_slist_append(io.headerList, "Expect:");
  set(CURLOPT_HTTPHEADER, io.headerList);
  return ok;
}

// Easy handles of finished synchronous loads, each with the connections it kept alive: the next
// load takes one (from whichever thread), so the peer's open connection serves it. A handle is
// used by one thread at a time. Never destroyed: a worker may load while the process exits.
class IdleHandles {
 public:
  static IdleHandles& shared() {
    static IdleHandles* handles = new IdleHandles();
    return *handles;
  }
  CURL* take() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!idle_.empty()) {
        CURL* e = idle_.back();
        idle_.pop_back();
        return e;
      }
    }
    globalInit();
    return curl_easy_init();
  }
  void give(CURL* e) {
    if (!e) return;
    curl_easy_reset(e);  // no option points into the finished load any more
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (idle_.size() < kKept) {
        idle_.push_back(e);
        return;
      }
    }
    curl_easy_cleanup(e);
  }

 private:
  static constexpr std::size_t kKept = 4;
  std::mutex mutex_;
  std::vector<CURL*> idle_;
};

// The address without query and fragment, for log lines.
std::string logAddress(const std::string& url) { return addressForLog(url); }

// The error code of a finished transfer's result: a write stopped by the limit is a reply too large.
std::int64_t failureOf(CURLcode c, const Io& io) {
  return io.tooLarge && c == CURLE_WRITE_ERROR ? kReplyTooLarge : errorCodeOf(c);
}

Ref<Error> errorFor(CURLcode c, const Io& io) {
  std::int64_t code = failureOf(c, io);
  Ref<Error> error = makeError(code, io.request->url, describe(code));
  if (code == kReplyTooLarge)
    error->userInfo()->set(kReceivedBytesKey, Number::integer(static_cast<std::int64_t>(io.received)));
  return error;
}

void logFailure(CURLcode c, const Io& io) {
  log("UrlLoader: %s failed: %s", logAddress(io.request->url).c_str(), describe(failureOf(c, io)).c_str());
}

}  // namespace

// One event of a transfer, made while libcurl runs (or when a request is refused) and run on the
// main thread once it has returned, unless the transfer ended or its loader went meanwhile. It
// holds all it needs: the transfer, and what it tells (one response shared by the events of a
// hop).
struct UrlLoader::Event {
  enum class Kind { Response, Data, WillCache, Finish, Fail, Redirect };
  Kind kind;
  std::shared_ptr<Transfer> transfer;
  std::shared_ptr<const Response> response = {};  // Response, WillCache, Redirect
  std::string bytes = {};                         // Data; Redirect: the body of the hop
  Ref<Error> error = {};                          // Fail
  std::shared_ptr<const Request> next = {};       // Redirect: the request of the next hop
};

void Transfer::run(const UrlLoader::Event& e) {
  using Kind = UrlLoader::Event::Kind;
  if (!active()) return;
  switch (e.kind) {
    case Kind::Response:
      if (events_.response) events_.response(*e.response);
      break;
    case Kind::Data:
      if (events_.data) events_.data(e.bytes);
      break;
    case Kind::WillCache:
      if (events_.willCache) events_.willCache(*e.response);
      break;
    case Kind::Finish:
      done_ = true;
      if (events_.finish) events_.finish();
      break;
    case Kind::Fail:
      fail(e.error);
      break;
    case Kind::Redirect:
      offer(*e.next, *e.response, e.bytes);
      break;
  }
}

void Transfer::fail(const Ref<Error>& error) {
  done_ = true;
  if (events_.fail) events_.fail(error);
}

void Transfer::failLater(std::int64_t code) {
  UrlLoader::Event failure{.kind = UrlLoader::Event::Kind::Fail,
                           .transfer = shared_from_this(),
                           .error = makeError(code, request_.url, describe(code))};
  RunLoop::main().post([e = std::move(failure)] { e.transfer->run(e); });
}

struct UrlLoader::Job {
  std::shared_ptr<Transfer> transfer;
  transfer_detail::Io io;
  std::shared_ptr<const Response> response;  // once the response event is made
  std::string held;  // the body of a redirect hop offered to the main thread
};

// The multi handle as a poll source of the main run loop: the loop waits on the sockets libcurl
// names and on its timer, and the pass that wakes reads what arrived and runs the events it made.
// Attached while a transfer runs. Main thread.
class UrlLoader::Driver final : public PollSource {
 public:
  Driver() {
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &Driver::onSocket);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &Driver::onTimer);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
  }
  // With its loader: the transfers still running are cancelled; those with events on the way
  // find the driver gone and run none.
  ~Driver() override {
    registration_.reset();
    for (auto& j : jobs_) {
      j->transfer->cancelled_ = true;
      curl_multi_remove_handle(multi_, j->io.easy);
    }
    jobs_.clear();
    for (CURL* e : spare_) curl_easy_cleanup(e);
    curl_multi_cleanup(multi_);
  }

  // `where`: the request's address parsed (null: it is parsed here).
  void add(const std::shared_ptr<Transfer>& t, const UrlParts* where = nullptr);
  void cancel(Transfer* t);
  // Events of the transfers, made while libcurl runs and run once it has returned (later in the
  // pass): a handler may then start or cancel transfers, or end the loader.
  void deliver(Event event) { queued_.push_back(std::move(event)); }

  void prepare(std::vector<pollfd>& fds, int& timeoutMs) override;
  bool dispatch(const pollfd* fds, std::size_t count) override;

 private:
  static int onSocket(CURL*, curl_socket_t socket, int what, void* user, void*);
  static int onTimer(CURLM*, long ms, void* user);
  void act(curl_socket_t socket, int mask) {
    int running = 0;
    curl_multi_socket_action(multi_, socket, mask, &running);
  }
  void collect();
  void recycle(Job& job);
  void attach();

  CURLM* multi_ = nullptr;
  std::vector<std::unique_ptr<Job>> jobs_;
  std::vector<Event> queued_;
  // Easy handles of ended transfers, reset: a new transfer takes one instead of making its own
  // (making and ending a handle costs a small request as much as its own round trip).
  std::vector<CURL*> spare_;
  static constexpr std::size_t kSpare = 8;
  std::vector<pollfd> sockets_;  // what libcurl waits for on each of its sockets
  bool timerSet_ = false;
  std::chrono::steady_clock::time_point due_;
  Registration registration_;
};

int UrlLoader::Driver::onSocket(CURL*, curl_socket_t socket, int what, void* user, void*) {
  auto* d = static_cast<Driver*>(user);
  auto it = std::find_if(d->sockets_.begin(), d->sockets_.end(), [socket](const pollfd& p) { return p.fd == socket; });
  if (what == CURL_POLL_REMOVE) {
    if (it != d->sockets_.end()) d->sockets_.erase(it);
    return 0;
  }
  short events = 0;
  if (what == CURL_POLL_IN || what == CURL_POLL_INOUT) events |= POLLIN;
  if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT) events |= POLLOUT;
  if (it == d->sockets_.end())
    d->sockets_.push_back(pollfd{socket, events, 0});
  else
    it->events = events;
  return 0;
}

int UrlLoader::Driver::onTimer(CURLM*, long ms, void* user) {
  auto* d = static_cast<Driver*>(user);
  d->timerSet_ = ms >= 0;
  if (ms >= 0) d->due_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  return 0;
}

void UrlLoader::Driver::attach() {
  const bool wanted = !jobs_.empty();
  if (wanted && !registration_.active())
    registration_ = RunLoop::main().addPollSource(this);
  else if (!wanted && registration_.active())
    registration_.reset();
}

void UrlLoader::Driver::prepare(std::vector<pollfd>& fds, int& timeoutMs) {
  fds.insert(fds.end(), sockets_.begin(), sockets_.end());
  if (!timerSet_) return;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(due_ - std::chrono::steady_clock::now()).count();
  const int wait = static_cast<int>(std::clamp<long long>(left, 0, 1000));
  if (timeoutMs < 0 || wait < timeoutMs) timeoutMs = wait;
}

bool UrlLoader::Driver::dispatch(const pollfd* fds, std::size_t count) {
  bool ran = false;
  for (std::size_t i = 0; i < count; ++i) {
    const short r = fds[i].revents;
    if (r == 0 || (r & POLLNVAL)) continue;
    int mask = 0;
    if (r & (POLLIN | POLLHUP)) mask |= CURL_CSELECT_IN;
    if (r & POLLOUT) mask |= CURL_CSELECT_OUT;
    if (r & POLLERR) mask |= CURL_CSELECT_ERR;
    act(fds[i].fd, mask);
    ran = true;
  }
  if (timerSet_ && std::chrono::steady_clock::now() >= due_) {
    timerSet_ = false;  // libcurl sets the next one while it runs
    act(CURL_SOCKET_TIMEOUT, 0);
    ran = true;
  }
  collect();
  attach();
  if (queued_.empty()) return ran;
  // The events run as a delayed call of no delay: later in this pass, among its due timers, so
  // that what their handlers post runs in the next pass, as for any other task; and without a
  // post, which would wake the loop's next wait for nothing.
  RunLoop::main().after(0, [events = std::move(queued_)] {
    for (const Event& e : events) e.transfer->run(e);
  });
  queued_ = {};
  return true;
}

void UrlLoader::Driver::recycle(Job& job) {
  CURL* e = job.io.easy;
  if (!e) return;
  job.io.easy = nullptr;
  if (spare_.size() >= kSpare) {
    curl_easy_cleanup(e);
    return;
  }
  curl_easy_reset(e);  // no option points into the ended transfer any more
  spare_.push_back(e);
}

void UrlLoader::Driver::cancel(Transfer* t) {
  auto it = std::find_if(jobs_.begin(), jobs_.end(), [t](const auto& j) { return j->transfer.get() == t; });
  if (it == jobs_.end()) return;
  curl_multi_remove_handle(multi_, (*it)->io.easy);
  recycle(**it);
  jobs_.erase(it);
  attach();
}

void UrlLoader::Driver::add(const std::shared_ptr<Transfer>& t, const UrlParts* where) {
  if (t->cancelled_) return;
  auto job = std::make_unique<Job>();
  job->transfer = t;
  job->io.request = &t->request_;  // the transfer changes it only between hops
  // An address libcurl may still take (a hop to another scheme) has no cookies.
  if (where)
    job->io.where = *where;
  else
    parseUrl(t->request_.url, job->io.where);
  if (!spare_.empty()) {
    job->io.easy = spare_.back();
    spare_.pop_back();
  }
  bool hopByHop = !t->request_.followRedirects;
  Job* j = job.get();
  job->io.onData = [this, j, hopByHop](std::string_view chunk) {
    // A 3xx hop offered to the main thread keeps its body until the offer is answered.
    if (hopByHop && j->io.status >= 300 && j->io.status < 400 && headerValue(j->io.headers, "Location")) {
      j->held.append(chunk);
      return;
    }
    if (!j->response) {
      j->response = std::make_shared<const Response>(j->io.response());
      deliver({.kind = Event::Kind::Response, .transfer = j->transfer, .response = j->response});
    }
    deliver({.kind = Event::Kind::Data, .transfer = j->transfer, .bytes = std::string(chunk)});
  };
  if (!configure(job->io, !hopByHop)) {
    recycle(*job);
    t->failLater(kUnknown);
    return;
  }
  curl_easy_setopt(job->io.easy, CURLOPT_PRIVATE, job.get());
  curl_multi_add_handle(multi_, job->io.easy);
  jobs_.push_back(std::move(job));
  // libcurl's timer, due at once, has the loop's next pass send the request.
  attach();
}

void UrlLoader::Driver::collect() {
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Job* job = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &job);
    CURLcode result = msg->data.result;
    curl_multi_remove_handle(multi_, msg->easy_handle);
    auto it = std::find_if(jobs_.begin(), jobs_.end(), [job](const auto& j) { return j.get() == job; });
    if (it == jobs_.end()) continue;
    std::unique_ptr<Job> done = std::move(*it);
    jobs_.erase(it);
    // The handle goes to the spares however the transfer ended, once its facts are read.
    struct Recycle {
      Driver& driver;
      Job& job;
      ~Recycle() { driver.recycle(job); }
    } recycleDone{*this, *done};
    auto& t = done->transfer;
    if (result != CURLE_OK) {
      logFailure(result, done->io);
      deliver({.kind = Event::Kind::Fail, .transfer = t, .error = errorFor(result, done->io)});
      continue;
    }
    auto location = headerValue(done->io.headers, "Location");
    const int status = done->io.status;
    if (!t->request_.followRedirects && status >= 300 && status < 400 && location) {
      char* next = nullptr;
      curl_easy_getinfo(done->io.easy, CURLINFO_REDIRECT_URL, &next);
      auto nextRequest = std::make_shared<Request>(t->request_);
      nextRequest->url = next ? next : *location;
      if ((status == 301 || status == 302 || status == 303) && nextRequest->method != "GET" &&
          nextRequest->method != "HEAD") {
        nextRequest->method = "GET";
        nextRequest->body.clear();
      }
      deliver({.kind = Event::Kind::Redirect,
               .transfer = t,
               .response = std::make_shared<const Response>(done->io.response()),
               .bytes = std::move(done->held),
               .next = std::move(nextRequest)});
      continue;
    }
    // A body that came made the response event already; its events share that response.
    if (!done->response) {
      done->response = std::make_shared<const Response>(done->io.response());
      deliver({.kind = Event::Kind::Response, .transfer = t, .response = done->response});
    }
    deliver({.kind = Event::Kind::WillCache, .transfer = t, .response = done->response});
    deliver({.kind = Event::Kind::Finish, .transfer = t});
  }
}

void Transfer::offer(const Request& next, const Response& redirect, const std::string& body) {
  const bool follow = events_.redirect && events_.redirect(next, redirect);
  // The handler may have cancelled the transfer or ended its loader.
  if (!active()) return;
  if (follow && ++hops_ > kMaxRedirects) {
    fail(makeError(kTooManyRedirects, next.url, describe(kTooManyRedirects)));
    return;
  }
  if (follow) {
    request_ = next;
    if (auto driver = driver_.lock()) driver->add(shared_from_this());
    return;
  }
  // Refused: the redirect response is the transfer's answer.
  if (events_.response) events_.response(redirect);
  if (!active()) return;
  if (!body.empty() && events_.data) events_.data(body);
  if (!active()) return;
  if (events_.willCache) events_.willCache(redirect);
  if (!active()) return;
  done_ = true;
  if (events_.finish) events_.finish();
}

UrlLoader& UrlLoader::shared() {
  static UrlLoader loader;
  return loader;
}

UrlLoader::UrlLoader() {
  globalInit();
  driver_ = std::make_shared<Driver>();
}

UrlLoader::~UrlLoader() = default;

void UrlLoader::failNext(std::int64_t code) { failNext_ = code; }

std::optional<std::int64_t> UrlLoader::takeFailure() {
  std::int64_t code = failNext_.exchange(0);
  if (code == 0) return std::nullopt;
  return code;
}

void Transfer::cancel() {
  if (cancelled_.exchange(true) || done_) return;
  if (auto driver = driver_.lock()) driver->cancel(this);
}

std::shared_ptr<Transfer> UrlLoader::start(Request request, TransferEvents events) {
  std::shared_ptr<Transfer> t(new Transfer(driver_, std::move(request), std::move(events)));
  std::optional<std::int64_t> failure = takeFailure();
  UrlParts where;
  if (!failure) failure = refusalOf(t->request_, where);
  if (failure) {
    // Refused before it reaches the driver (from any thread).
    t->failLater(*failure);
    return t;
  }
  if (!RunLoop::main().isMainThread()) {
    RunLoop::main().post([t, where = std::move(where)] {
      if (auto driver = t->driver_.lock()) driver->add(t, &where);
    });
    return t;
  }
  driver_->add(t, &where);
  return t;
}

std::optional<LoadResult> UrlLoader::load(const Request& request, Ref<Error>* error) {
  if (RunLoop::main().isMainThread()) log("UrlLoader: a synchronous load blocks the main thread");
  auto fail = [&](std::int64_t code) -> std::optional<LoadResult> {
    if (error) *error = makeError(code, request.url, describe(code));
    return std::nullopt;
  };
  if (auto code = shared().takeFailure()) return fail(*code);
  Io io;
  if (auto code = refusalOf(request, io.where)) return fail(*code);
  io.request = &request;
  io.easy = IdleHandles::shared().take();
  // The handle goes back for the next load however this one ends.
  struct GiveBack {
    Io& io;
    ~GiveBack() {
      IdleHandles::shared().give(io.easy);
      io.easy = nullptr;
    }
  } giveBack{io};
  if (!configure(io, true)) return fail(kUnknown);
  CURLcode result = curl_easy_perform(io.easy);
  if (result != CURLE_OK) {
    logFailure(result, io);
    if (error) *error = errorFor(result, io);
    return std::nullopt;
  }
  LoadResult out{io.response(), std::move(io.body)};
  return out;
}

}  // namespace os::net
