// The URL loader against libcurl alone, on a loopback HTTP peer of its own (cpp-httplib with
// keep-alive and TCP_NODELAY, bodies sent as application/octet-stream so that neither side has
// them compressed), in one run:
//   small: sequential GETs of a 5-byte body, asynchronously (start, then the main run loop runs
//          until the transfer finished) and through the synchronous load() on a worker thread
//          (where the kit calls it), against (on a worker thread as well) one reused
//          libcurl easy handle (its connection kept alive) and against a fresh handle per request;
//   large: GETs of an 8 MB body on both paths against the reused handle.
// The sides' repetitions are interleaved in short rounds; printed are each side's median rate and
// the median and spread (the middle half of the rounds, and all of them) of its per-round ratio to
// the reused handle of the same round (library rate / this side's rate: how many times slower it
// is), which a busy machine moves far less than the rates themselves.
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/net/UrlLoader.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSmall = 250;
constexpr int kLarge = 6;
constexpr int kRounds = 41;
constexpr std::size_t kLargeBytes = 8u << 20;

// The value below which `q` (0 to 1) of them lie.
double quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}
double median(const std::vector<double>& v) { return quantile(v, 0.5); }

// Per round: the reference's rate over this side's.
std::vector<double> ratios(const std::vector<double>& reference, const std::vector<double>& side) {
  std::vector<double> out;
  for (std::size_t i = 0; i < side.size(); ++i) out.push_back(reference[i] / side[i]);
  return out;
}

// Requests a second of `count` calls of `one`.
double rate(int count, const std::function<bool()>& one) {
  auto start = Clock::now();
  int ok = 0;
  for (int i = 0; i < count; ++i) ok += one() ? 1 : 0;
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (ok != count) std::printf("  %d of %d failed\n", count - ok, count);
  return count / seconds;
}

size_t collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}
size_t ignore(char*, size_t size, size_t count, void*) { return size * count; }

// A GET on `curl` set up as the loader sets up its transfers (the options that change what goes
// over the wire or how it is waited for), collecting the body.
bool curlGet(CURL* curl, const std::string& url, std::size_t expected) {
  std::string body;
  char errors[CURL_ERROR_SIZE];
  curl_slist* headers = curl_slist_append(nullptr, "Expect:");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ignore);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 60000L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 60000L);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  bool ok = curl_easy_perform(curl) == CURLE_OK && body.size() == expected;
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(headers);
  return ok;
}

bool asyncGet(const std::string& url, std::size_t expected) {
  bool done = false, ok = false;
  std::size_t received = 0;
  os::net::TransferEvents events;
  events.data = [&](std::string_view chunk) { received += chunk.size(); };
  events.finish = [&] { done = ok = true; };
  events.fail = [&](const os::Ref<os::Error>&) { done = true; };
  auto transfer = os::net::UrlLoader::shared().start(os::net::Request(url), std::move(events));
  while (!done) os::RunLoop::main().runOnce(true);
  return ok && received == expected;
}

bool syncGet(const std::string& url, std::size_t expected) {
  auto result = os::net::UrlLoader::load(os::net::Request(url));
  return result && result->body.size() == expected;
}

}  // namespace

int main() {
  os::RunLoop::main().bindToCurrentThread();
  curl_global_init(CURL_GLOBAL_DEFAULT);
  httplib::Server server;
  server.set_tcp_nodelay(true);
  const std::string largeBody(kLargeBytes, 'x');
  server.Get("/small", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello", "application/octet-stream");
  });
  server.Get("/large", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(largeBody, "application/octet-stream");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  const std::string small = base + "/small", large = base + "/large";
  CURL* reused = curl_easy_init();

  auto reusedGet = [&](const std::string& url, std::size_t n) { return curlGet(reused, url, n); };
  auto freshGet = [&](const std::string& url, std::size_t n) {
    CURL* curl = curl_easy_init();
    bool ok = curlGet(curl, url, n);
    curl_easy_cleanup(curl);
    return ok;
  };
  struct Side {
    const char* name;
    std::function<bool(const std::string&, std::size_t)> get;
    std::vector<double> small, large;
    bool onWorker;
  };
  std::vector<Side> sides = {{"curl, reused handle", reusedGet, {}, {}, true},
                             {"curl, fresh handle", freshGet, {}, {}, true},
                             {"loader, asynchronous", asyncGet, {}, {}, false},
                             {"loader, load()", syncGet, {}, {}, true}};
  // The rate of `count` GETs of `url` by one side, on a worker thread for the synchronous one.
  auto measure = [&](Side& s, const std::string& url, std::size_t bytes, int count) {
    double r = 0;
    auto body = [&] { r = rate(count, [&] { return s.get(url, bytes); }); };
    if (s.onWorker) {
      std::thread worker(body);
      worker.join();
    } else {
      body();
    }
    return r;
  };
  for (Side& s : sides) measure(s, small, 5, 20);  // warm every path
  for (int r = 0; r < kRounds; ++r)
    for (Side& s : sides) {
      s.small.push_back(measure(s, small, 5, kSmall));
      s.large.push_back(measure(s, large, kLargeBytes, kLarge));
    }
  auto row = [&](const char* what, const Side& s, double rate, const char* unit, const std::vector<double>& r) {
    std::printf("%-10s %-22s %9.1f %-6s reused curl / this %.3f (middle half %.3f to %.3f, all %.3f to %.3f)\n", what,
                s.name, rate, unit, median(r), quantile(r, 0.25), quantile(r, 0.75), quantile(r, 0), quantile(r, 1));
  };
  std::printf("%d rounds, the median of each round's ratio and its spread\n", kRounds);
  for (const Side& s : sides) row("small GET", s, median(s.small), "req/s", ratios(sides[0].small, s.small));
  for (const Side& s : sides) row("8 MB GET", s, median(s.large) * kLargeBytes / 1e6, "MB/s", ratios(sides[0].large, s.large));
  curl_easy_cleanup(reused);
  server.stop();
  serving.join();
  return 0;
}
