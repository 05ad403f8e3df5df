#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/net/CookieJar.h"
#include "os/net/RequestClient.h"
#include "os/net/Trust.h"
#include "os/net/UrlLoader.h"
#include "tests/os/net/NetPeer.h"
#include "tests/support/OwnProcess.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"
#include "tests/support/fakes/HttpPeer.h"
#include "tests/support/fakes/PatchServer.h"
#include "tests/support/fakes/TestCertificate.h"

namespace {

using namespace os;
using namespace os::net;

// Collects a transfer's events in order, each marked with whether it came on the main thread.
struct Recorder {
  std::vector<std::string> events;
  std::string body;
  Response response;
  Ref<Error> error;
  bool offMain = false;
  bool done = false;

  TransferEvents events_() {
    TransferEvents e;
    e.response = [this](const Response& r) {
      note("response " + std::to_string(r.status));
      response = r;
    };
    e.data = [this](std::string_view chunk) {
      note("data");
      body.append(chunk);
    };
    e.willCache = [this](const Response&) { note("willCache"); };
    e.finish = [this] {
      note("finish");
      done = true;
    };
    e.fail = [this](const Ref<Error>& err) {
      note("fail " + std::to_string(err->code()));
      error = err;
      done = true;
    };
    return e;
  }
  void note(std::string what) {
    if (!RunLoop::main().isMainThread()) offMain = true;
    events.push_back(std::move(what));
  }
  // The distinct kinds of events, repeats of "data" folded.
  std::vector<std::string> kinds() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (out.empty() || out.back() != e) out.push_back(e);
    return out;
  }
};

class UrlLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { CookieJar::shared().clear(); }
  void TearDown() override {
    CookieJar::shared().clear();
    CookieJar::shared().setPolicy(CookieJar::Policy::MainDocumentDomain);
  }
  bool wait(const Recorder& r, double seconds = 20) {
    return RunLoop::main().runUntil([&] { return r.done; }, seconds);
  }
  nlohmann::json echoed(const Recorder& r) { return nlohmann::json::parse(r.body); }
  // The headers the peer received with a GET that carried one header of its own.
  nlohmann::json echoedHeadersWith(const std::string& name, const std::string& value) {
    Recorder r;
    Request request(peer_.base() + "/echo");
    request.setHeader(name, value);
    loader_.start(request, r.events_());
    EXPECT_TRUE(wait(r));
    return r.body.empty() ? nlohmann::json::object() : echoed(r)["headers"];
  }

  NetPeer peer_;
  UrlLoader& loader_ = UrlLoader::shared();
};

TEST_F(UrlLoaderTest, EventsArriveOnMainInOrderResponseDataCacheOfferFinish) {
  Recorder r;
  auto t = loader_.start(Request(peer_.base() + "/chunks"), r.events_());
  EXPECT_TRUE(r.events.empty());  // nothing runs inline
  ASSERT_TRUE(wait(r));
  EXPECT_EQ(r.kinds(), (std::vector<std::string>{"response 200", "data", "willCache", "finish"}));
  EXPECT_EQ(r.body, "onetwothree");
  EXPECT_FALSE(r.offMain);
  EXPECT_FALSE(t->active());
  EXPECT_EQ(r.response.header("content-type"), std::optional<std::string>("text/plain"));
}

TEST_F(UrlLoaderTest, StatusesAreAnswersNotFailuresAndEmptyBodiesStillFinish) {
  for (int status : {500, 404, 204}) {
    SCOPED_TRACE(status);
    Recorder r;
    loader_.start(Request(peer_.base() + "/status/" + std::to_string(status)), r.events_());
    ASSERT_TRUE(wait(r));
    EXPECT_EQ(r.response.status, status);
    EXPECT_EQ(r.events.back(), "finish");
  }
}

TEST_F(UrlLoaderTest, AServerThatSleepsPastTheTimeOutFailsWithinTimeOutPlusOneSecond) {
  Recorder r;
  Request request(peer_.base() + "/sleep?ms=5000");
  request.timeout = 1.0;
  auto begin = std::chrono::steady_clock::now();
  loader_.start(request, r.events_());
  ASSERT_TRUE(wait(r, 10));
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_LT(took, 2.0);
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->code(), kTimedOut);
  EXPECT_EQ(r.error->domain(), kErrorDomain);
  EXPECT_EQ(failingUrl(*r.error), request.url);
}

TEST_F(UrlLoaderTest, APostWithoutATypeGoesOutFormEncodedWithItsHeaders) {
  Recorder r;
  Request request(peer_.base() + "/echo");
  request.method = "POST";
  request.body = "a=1&b=%E7%8E%A9";
  request.setHeader("X-Kit", "1");
  loader_.start(request, r.events_());
  ASSERT_TRUE(wait(r));
  auto echo = echoed(r);
  EXPECT_EQ(echo["method"], "POST");
  EXPECT_EQ(echo["body"], request.body);
  EXPECT_EQ(echo["headers"]["content-type"], "application/x-www-form-urlencoded");
  EXPECT_EQ(echo["headers"]["x-kit"], "1");
  EXPECT_FALSE(echo["headers"].contains("expect"));
}

TEST_F(UrlLoaderTest, RedirectsOfferedHopByHopStopWhereOneIsRefused) {
  Recorder r;
  Request request(peer_.base() + "/hop/3");
  request.followRedirects = false;
  std::vector<std::string> offered;
  TransferEvents events = r.events_();
  events.redirect = [&](const Request& next, const Response& redirect) {
    EXPECT_EQ(redirect.status, 302);
    offered.push_back(next.url.substr(next.url.find("/hop/")));
    return offered.size() < 2;
  };
  auto t = loader_.start(request, events);
  ASSERT_TRUE(wait(r));
  EXPECT_EQ(offered, (std::vector<std::string>{"/hop/2", "/hop/1"}));
  EXPECT_EQ(r.kinds(), (std::vector<std::string>{"response 302", "data", "willCache", "finish"}));
  EXPECT_EQ(r.body, "moved");
  EXPECT_NE(t->request().url.find("/hop/2"), std::string::npos);

  // An ordinary load follows every hop itself.
  Recorder plain;
  loader_.start(Request(peer_.base() + "/hop/3"), plain.events_());
  ASSERT_TRUE(wait(plain));
  EXPECT_EQ(plain.body, "arrived");
  EXPECT_NE(plain.response.url.find("/hop/0"), std::string::npos);
}

TEST_F(UrlLoaderTest, CookiesOfOneResponseGoWithTheNextUnderAlwaysAndNeverUnderNever) {
  struct Case {
    CookieJar::Policy policy;
    bool sent;
  };
  for (auto c : {Case{CookieJar::Policy::Always, true}, Case{CookieJar::Policy::Never, false},
                 Case{CookieJar::Policy::MainDocumentDomain, true}}) {
    CookieJar::shared().clear();
    CookieJar::shared().setPolicy(c.policy);
    Recorder set;
    loader_.start(Request(peer_.base() + "/cookie?set=abc"), set.events_());
    ASSERT_TRUE(wait(set));
    Recorder echo;
    loader_.start(Request(peer_.base() + "/echo"), echo.events_());
    ASSERT_TRUE(wait(echo));
    auto headers = echoed(echo)["headers"];
    EXPECT_EQ(headers.contains("cookie"), c.sent);
    if (c.sent) {
      EXPECT_EQ(headers["cookie"], "session=abc");
    }
  }
  // A request with its own Cookie header carries only that one, not the jar's "session=abc".
  EXPECT_EQ(echoedHeadersWith("Cookie", "mine=1")["cookie"], "mine=1");
  // Under the main-document rule, a page on another host does not let this one set cookies.
  CookieJar::shared().clear();
  Recorder third;
  Request fromOther(peer_.base() + "/cookie?set=xyz");
  fromOther.mainDocumentUrl = "http://other.example/page";
  loader_.start(fromOther, third.events_());
  ASSERT_TRUE(wait(third));
  EXPECT_TRUE(CookieJar::shared().cookies().empty());
}

// A cookie that could end or cut the Cookie line is refused however it comes (a response's
// Set-Cookie, a page's cookie handed over), so the header the next request carries holds only the
// clean ones.
TEST_F(UrlLoaderTest, CookiesWithControlCharactersAreRefusedWhenStored) {
  CookieJar::shared().setPolicy(CookieJar::Policy::Always);
  const std::string url = peer_.base() + "/echo";
  const std::string bad[] = {"x\r\nX-Injected: 1", "x\ny", std::string("x\0y", 3), "x\x01y", "x\ty", "x\x7fy"};
  for (const std::string& value : bad) {
    CookieJar::shared().storeFromHeaders({{"Set-Cookie", "bad=" + value + "; Path=/"}}, url, url);
    CookieJar::Cookie given;
    given.name = "given";
    given.value = value;
    given.domain = "127.0.0.1";
    CookieJar::shared().set(given);
    CookieJar::Cookie badName = given;
    badName.name = "n\r\nX-Injected: 1";
    badName.value = "v";
    CookieJar::shared().set(badName);
  }
  CookieJar::shared().storeFromHeaders({{"Set-Cookie", "good=ok; Path=/"}}, url, url);
  ASSERT_EQ(CookieJar::shared().cookies().size(), 1u);
  Recorder echo;
  loader_.start(Request(url), echo.events_());
  ASSERT_TRUE(wait(echo));
  auto headers = echoed(echo)["headers"];
  EXPECT_EQ(headers["cookie"], "good=ok");
  EXPECT_FALSE(headers.contains("x-injected"));
}

TEST_F(UrlLoaderTest, CancelMeansNoLaterEvent) {
  Recorder cancelled, after;
  auto t = loader_.start(Request(peer_.base() + "/chunks"), cancelled.events_());
  t->cancel();
  EXPECT_FALSE(t->active());
  // A later transfer to the same peer has run through its whole life meanwhile.
  loader_.start(Request(peer_.base() + "/chunks"), after.events_());
  ASSERT_TRUE(wait(after));
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(cancelled.events.empty());
}

// Handlers run outside libcurl: one may cancel its own transfer half-way, another start the next
// transfer from its finish, and each then behaves as if started or cancelled anywhere else. What
// a handler posts runs in a later pass than its event, as for any task.
TEST_F(UrlLoaderTest, HandlersMayCancelAndStartTransfersFromTheirEvents) {
  Recorder halfway, first, second;
  std::shared_ptr<Transfer> halfwayTransfer;
  TransferEvents cancelling = halfway.events_();
  cancelling.data = [&, record = cancelling.data](std::string_view chunk) {
    record(chunk);
    halfwayTransfer->cancel();
  };
  halfwayTransfer = loader_.start(Request(peer_.base() + "/chunks"), std::move(cancelling));
  TransferEvents chaining = first.events_();
  chaining.finish = [&, record = chaining.finish] {
    record();
    loader_.start(Request(peer_.base() + "/chunks"), second.events_());
  };
  loader_.start(Request(peer_.base() + "/chunks"), std::move(chaining));
  ASSERT_TRUE(wait(second));
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(halfway.events, (std::vector<std::string>{"response 200", "data"}));
  EXPECT_FALSE(halfwayTransfer->active());
  EXPECT_EQ(second.kinds(), (std::vector<std::string>{"response 200", "data", "willCache", "finish"}));
  EXPECT_EQ(second.body, "onetwothree");

  Recorder posting;
  bool posted = false;
  TransferEvents events = posting.events_();
  events.finish = [&, record = events.finish] {
    record();
    RunLoop::main().post([&] { posted = true; });
  };
  loader_.start(Request(peer_.base() + "/chunks"), std::move(events));
  // Pass by pass, up to the one that ran the finish.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!posting.done && std::chrono::steady_clock::now() < deadline) RunLoop::main().runOnce(true);
  ASSERT_TRUE(posting.done);
  EXPECT_FALSE(posted);
  RunLoop::main().runOnce(false);
  EXPECT_TRUE(posted);
}

TEST_F(UrlLoaderTest, ATransferStartedOnAnotherThreadHasItsEventsOnMain) {
  Recorder r;
  std::thread([&] { loader_.start(Request(peer_.base() + "/chunks"), r.events_()); }).join();
  ASSERT_TRUE(wait(r));
  EXPECT_FALSE(r.offMain);
  EXPECT_EQ(r.body, "onetwothree");
}

// The loader hands an ended transfer's handle to the next one: nothing of the earlier request
// (its method, body, headers, a hop-by-hop redirect setting, a cancel half-way) goes with it.
TEST_F(UrlLoaderTest, ATransferAfterAPostOrACancelCarriesNothingOfIt) {
  Recorder post;
  Request request(peer_.base() + "/echo");
  request.method = "PUT";
  request.body = "first=1";
  request.setHeader("X-Kit", "1");
  request.setHeader("Cookie", "own=1");
  loader_.start(request, post.events_());
  ASSERT_TRUE(wait(post));
  Recorder hop;
  Request hopRequest(peer_.base() + "/hop/1");
  hopRequest.followRedirects = false;
  auto hopTransfer = loader_.start(hopRequest, hop.events_());
  ASSERT_TRUE(wait(hop));
  for (int i = 0; i < 3; ++i) {
    Recorder cancelled;
    loader_.start(Request(peer_.base() + "/endless"), cancelled.events_())->cancel();
  }
  for (int i = 0; i < 10; ++i) {  // past the handles kept, whichever one the next takes
    SCOPED_TRACE(i);
    Recorder r;
    loader_.start(Request(peer_.base() + "/echo"), r.events_());
    ASSERT_TRUE(wait(r));
    auto echo = echoed(r);
    EXPECT_EQ(echo["method"], "GET");
    EXPECT_EQ(echo["body"], "");
    EXPECT_FALSE(echo["headers"].contains("x-kit"));
    EXPECT_FALSE(echo["headers"].contains("cookie"));
    EXPECT_FALSE(echo["headers"].contains("content-type"));
    Recorder followed;
    loader_.start(Request(peer_.base() + "/hop/1"), followed.events_());
    ASSERT_TRUE(wait(followed));
    EXPECT_EQ(followed.body, "arrived");
  }
}

TEST_F(UrlLoaderTest, ATextThatIsNoUrlFailsOnTheNextPassAndTheHookFailsTheNext) {
  Recorder r;
  loader_.start(Request("http://127.0.0.1/a b?reason=x y"), r.events_());
  EXPECT_TRUE(r.events.empty());
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(r.events, (std::vector<std::string>{"fail -1000"}));
  EXPECT_EQ(failingUrl(*r.error), "http://127.0.0.1/a b?reason=x y");

  Recorder hooked;
  loader_.failNext(kNotConnectedToInternet);
  loader_.start(Request(peer_.base() + "/echo"), hooked.events_());
  ASSERT_TRUE(wait(hooked));
  EXPECT_EQ(hooked.events, (std::vector<std::string>{"fail -1009"}));
}

TEST_F(UrlLoaderTest, SynchronousLoadsOnAWorkerGiveTheReplyOrNoResult) {
  std::optional<LoadResult> ok, refused;
  Ref<Error> error;
  std::string secretQuery = "token=5ecret77";
  vorta::test::ScopedLogCapture logs;
  std::thread worker([&] {
    ok = UrlLoader::load(Request(peer_.base() + "/status/404"));
    refused = UrlLoader::load(Request("http://127.0.0.1:" + std::to_string(vorta::test::closedPort()) + "/x?" + secretQuery), &error);
  });
  worker.join();
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->response.status, 404);
  EXPECT_EQ(ok->body, "status 404");
  EXPECT_FALSE(refused);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), kCannotConnectToHost);
  // The failure is logged without the address's query.
  EXPECT_TRUE(logs.contains("UrlLoader: "));
  EXPECT_FALSE(logs.contains("5ecret77"));
}

// A peer that keeps connections alive answers each request with the client's port: loads of one
// kind, one after another (synchronous ones from different threads), come over the same
// connection; one that asks to close it ends it, and the next opens a new one.
TEST_F(UrlLoaderTest, LoadsReuseTheirKeptAliveConnection) {
  httplib::Server server;
  server.Get("/port", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(std::to_string(req.remote_port), "text/plain");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/port";
  auto async = [&](bool close) {
    Recorder r;
    Request request(url);
    if (close) request.setHeader("Connection", "close");
    loader_.start(request, r.events_());
    EXPECT_TRUE(wait(r));
    return r.body;
  };
  auto sync = [&](bool close) {
    std::string body;
    std::thread worker([&] {
      Request request(url);
      if (close) request.setHeader("Connection", "close");
      if (auto result = UrlLoader::load(request)) body = result->body;
    });
    worker.join();
    return body;
  };
  for (bool synchronous : {false, true}) {
    SCOPED_TRACE(synchronous ? "synchronous" : "asynchronous");
    auto get = [&](bool close) { return synchronous ? sync(close) : async(close); };
    std::vector<std::string> ports = {get(false), get(false), get(false), get(true)};
    for (const std::string& p : ports) EXPECT_EQ(p, ports[0]);
    EXPECT_FALSE(ports[0].empty());
    // A new connection, closed again, so the peer stops at once.
    std::string next = get(true);
    EXPECT_NE(next, ports[0]);
    EXPECT_FALSE(next.empty());
  }
  server.stop();
  serving.join();
}

TEST_F(UrlLoaderTest, TlsIsVerifiedWithTheCaSettingAndRefusedWithoutIt) {
  vorta::test::TempDir dir;
  auto cert = vorta::test::makeTestCertificate(dir.path(), "loader", "IP:127.0.0.1");
  vorta::test::HttpPeer tls(cert.certFile, cert.keyFile);
  // The shared peer keeps connections open for seconds; these ask it to close them.
  Request text(tls.base() + "/text");
  text.setHeader("Connection", "close");
  {
    vorta::test::ScopedSetting ca(kCaFileSetting, cert.certFile);
    Recorder r;
    loader_.start(text, r.events_());
    ASSERT_TRUE(wait(r));
    EXPECT_EQ(r.body, "hello");
    Ref<Error> error;
    EXPECT_TRUE(UrlLoader::load(text, &error));
  }
  Recorder r;
  loader_.start(text, r.events_());
  ASSERT_TRUE(wait(r));
  ASSERT_TRUE(r.error);
  EXPECT_TRUE(r.error->code() == kServerCertificateUntrusted || r.error->code() == kSecureConnectionFailed)
      << r.error->code();
}




// How a load past its limit ended: the error, the bytes it delivered (the data events, or the
// body of a load that succeeded) and the count the transfer itself kept.
struct Bounded {
  Ref<Error> error;
  std::size_t delivered = 0;
  std::int64_t received = -1;
  bool succeeded = false;
};

Bounded loadBounded(UrlLoader& loader, const Request& request, bool synchronous) {
  Bounded out;
  if (synchronous) {
    std::thread worker([&] {
      std::optional<LoadResult> result = UrlLoader::load(request, &out.error);
      out.succeeded = result.has_value();
      if (result) out.delivered = result->body.size();
    });
    worker.join();
  } else {
    Recorder r;
    loader.start(request, r.events_());
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return r.done; }, 20));
    out.error = r.error;
    out.delivered = r.body.size();
    out.succeeded = r.done && !r.error;
  }
  if (out.error && out.error->userInfo())
    if (Ref<Object> n = out.error->userInfo()->object(kReceivedBytesKey)) out.received = integerValue(n);
  return out;
}


// Every way a reply can be larger than the load's limit ends as a failed load of the one code,
// on both paths, with no more than the limit taken in; a reply of exactly the limit still loads.
TEST_F(UrlLoaderTest, AReplyPastTheByteLimitFailsBeforeOrWhileItArrives) {
  constexpr std::size_t kLimit = 1 << 20;
  struct Case {
    const char* name;
    std::string path;
    bool fails;
    bool refusedBeforeBody;
  };
  const std::string over = std::to_string(kLimit + 1);
  const Case cases[] = {
      {"endless body", "/endless", true, false},
      {"announced length past the limit", "/sized?length=1&n=" + over, true, true},
      {"no length, body past the limit", "/sized?length=0&n=" + over, true, false},
      {"gzip that inflates past the limit", "/gzip?n=" + std::to_string(64 * kLimit), true, false},
      {"exactly the limit with a length", "/sized?length=1&n=" + std::to_string(kLimit), false, false},
      {"exactly the limit without one", "/sized?length=0&n=" + std::to_string(kLimit), false, false},
      {"gzip that inflates to the limit", "/gzip?n=" + std::to_string(kLimit), false, false},
  };
  for (bool synchronous : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (synchronous ? ", synchronous" : ", asynchronous"));
      Request request(peer_.base() + c.path);
      request.maxBodyBytes = kLimit;
      Bounded b = loadBounded(loader_, request, synchronous);
      EXPECT_LE(b.delivered, kLimit);
      if (!c.fails) {
        EXPECT_TRUE(b.succeeded);
        EXPECT_EQ(b.delivered, kLimit);
        continue;
      }
      ASSERT_TRUE(b.error);
      EXPECT_EQ(b.error->code(), kReplyTooLarge);
      EXPECT_EQ(b.error->domain(), kErrorDomain);
      EXPECT_EQ(b.error->localizedDescription(), "The reply is larger than allowed.");
      EXPECT_LE(b.received, static_cast<std::int64_t>(kLimit));
      EXPECT_GE(b.received, 0);
      if (c.refusedBeforeBody) {
        EXPECT_EQ(b.received, 0);
      }
    }
  }
}

TEST_F(UrlLoaderTest, TheLimitIsTheRequestsOwnElseTheSettingElse32MiB) {
  Request plain("http://127.0.0.1/");
  EXPECT_EQ(maxBodyBytesOf(plain), 32u << 20);
  {
    vorta::test::ScopedSetting setting(kMaxBodySetting, 4096);
    EXPECT_EQ(maxBodyBytesOf(plain), 4096u);
    Request own = plain;
    own.maxBodyBytes = 100;
    EXPECT_EQ(maxBodyBytesOf(own), 100u);
    // The setting bounds every load that brings no limit of its own.
    Bounded b = loadBounded(loader_, Request(peer_.base() + "/sized?length=0&n=5000"), true);
    ASSERT_TRUE(b.error);
    EXPECT_EQ(b.error->code(), kReplyTooLarge);
  }
  {
    vorta::test::ScopedSetting nonsense(kMaxBodySetting, 0);
    EXPECT_EQ(maxBodyBytesOf(plain), 32u << 20);
  }
}

// A request with a header that would not stand on its line as it is fails before any of it is
// sent, on both paths, with the one code; the log names the host and a name that is a token,
// never a value. A tab stays allowed in a value.
TEST_F(UrlLoaderTest, AHeaderThatIsNotHeaderSafeFailsTheLoadBeforeItIsSent) {
  struct Case {
    const char* what;
    std::string name, value;
    bool nameLogged;
  };
  const Case cases[] = {
      {"a name with a line of its own", "X-N\r\nX-From-Name: 2", "v", false},
      {"an empty name", "", "v", false},
      {"a name with a space", "X N", "v", false},
      {"a name with a colon", "X:Y", "v", false},
      {"a value with a line of its own", "X-Kit-Sign", "tok3n\r\nX-Injected: 1", true},
      {"a value with LF", "X-Kit-Sign", "tok3n\nX-Injected: 1", true},
      {"a value with NUL", "X-Kit-Sign", std::string("tok3n\0X", 7), true},
      {"a value with a control character", "X-Kit-Sign", "tok3n\x01", true},
      {"a value with DEL", "X-Kit-Sign", "tok3n\x7f", true},
  };
  for (bool synchronous : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (synchronous ? ", synchronous" : ", asynchronous"));
      vorta::test::ScopedLogCapture logs;
      Request request(peer_.base() + "/echo?q=s3cretquery");
      request.headers.emplace_back(c.name, c.value);
      Ref<Error> error;
      if (synchronous) {
        std::thread worker([&] { EXPECT_FALSE(UrlLoader::load(request, &error)); });
        worker.join();
      } else {
        Recorder r;
        loader_.start(request, r.events_());
        EXPECT_TRUE(r.events.empty());
        ASSERT_TRUE(wait(r));
        EXPECT_EQ(r.events, (std::vector<std::string>{"fail " + std::to_string(kUnsafeHeader)}));
        error = r.error;
      }
      ASSERT_TRUE(error);
      EXPECT_EQ(error->code(), kUnsafeHeader);
      EXPECT_EQ(error->domain(), kErrorDomain);
      EXPECT_EQ(failingUrl(*error), request.url);
      EXPECT_TRUE(logs.contains("127.0.0.1"));
      EXPECT_EQ(logs.contains("X-Kit-Sign"), c.nameLogged);
      EXPECT_FALSE(logs.contains("tok3n") || logs.contains("Injected") || logs.contains("From-Name") ||
                   logs.contains("s3cretquery"))
          << logs.text();
    }
  }
  EXPECT_EQ(echoedHeadersWith("X-Tabbed", "a\tb")["x-tabbed"], "a\tb");
}

// A loader of its own ended from inside an event (by its last owner): none of its transfers has
// an event afterwards, whether it still runs, has events queued behind the one running, waits for
// the failure of a refused request, or was offered a redirect; each may still be cancelled.
TEST_F(UrlLoaderTest, ALoaderEndedFromAnEventLeavesNoLaterEventAndNothingInUse) {
  // Ended from a transfer's response (its own data and finish queued behind it) or its finish.
  for (bool atFinish : {false, true}) {
    SCOPED_TRACE(atFinish ? "at the finish" : "at the response");
    auto loader = std::make_unique<UrlLoader>();
    Recorder running, ending, refused;
    std::shared_ptr<Transfer> refusedTransfer;
    auto slow = loader->start(Request(peer_.base() + "/sleep?ms=3000"), running.events_());
    auto end = [&] {
      refusedTransfer = loader->start(Request("no address"), refused.events_());
      loader.reset();
    };
    TransferEvents endingEvents = ending.events_();
    if (atFinish)
      endingEvents.finish = [&, record = endingEvents.finish] {
        record();
        end();
      };
    else
      endingEvents.response = [&, record = endingEvents.response](const Response& r) {
        record(r);
        end();
      };
    auto ended = loader->start(Request(peer_.base() + "/echo"), std::move(endingEvents));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !loader; }, 20));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(ending.kinds().back(), atFinish ? "finish" : "response 200");
    EXPECT_EQ(ending.kinds().size(), atFinish ? 4u : 1u);
    EXPECT_TRUE(running.events.empty());
    EXPECT_TRUE(refused.events.empty());
    for (const auto& t : {slow, ended, refusedTransfer}) {
      EXPECT_FALSE(t->active());
      t->cancel();
    }
  }

  // A redirect handler that ends the loader, then answers either way.
  for (bool follow : {true, false}) {
    SCOPED_TRACE(follow ? "follows" : "refuses");
    auto own = std::make_unique<UrlLoader>();
    Recorder r;
    Request request(peer_.base() + "/hop/2");
    request.followRedirects = false;
    TransferEvents events = r.events_();
    int offers = 0;
    events.redirect = [&](const Request&, const Response&) {
      ++offers;
      own.reset();
      return follow;
    };
    auto t = own->start(request, std::move(events));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !own; }, 20));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(offers, 1);
    EXPECT_TRUE(r.events.empty());
    EXPECT_FALSE(t->active());
    t->cancel();
  }
}

// Sets an environment variable for the scope (a process started meanwhile inherits it).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every way to end a transfer whose name lookup still runs returns at once (in a process of its
// own whose lookups of *.slow.test take seconds): a cancel, the request client's cancel of all,
// the loader's end, and a time-out, asynchronous or synchronous, fails on time.
TEST_F(UrlLoaderTest, EndingATransferDuringItsNameLookupReturnsAtOnce) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  ScopedEnv preload("LD_PRELOAD", VORTA_SLOW_NAME_LOOKUP);
  // The preloaded library comes before the sanitizer's runtime, which would refuse to start.
  ScopedEnv order("ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0");
  vorta::test::inProcessOfItsOwn([] {
    auto* lookupSeconds = static_cast<const long*>(dlsym(RTLD_DEFAULT, "vorta_slow_lookup_seconds"));
    ASSERT_TRUE(lookupSeconds) << "the slow name lookup is not preloaded";
    const double lookup = static_cast<double>(*lookupSeconds);
    const double soon = lookup / 10;
    // Each starts a transfer to its own slow name and is given its way to end it, once the lookup
    // has begun (the transfer still runs: the lookup was not answered at once).
    auto whileLookingUp = [&](const char* host, const std::function<void(std::shared_ptr<Transfer>)>& end,
                              UrlLoader& loader = UrlLoader::shared()) {
      SCOPED_TRACE(host);
      Recorder r;
      auto t = loader.start(Request("http://" + std::string(host) + ".slow.test:9/x"), r.events_());
      RunLoop::main().runUntil([] { return false; }, 0.2);
      ASSERT_TRUE(t->active());
      auto begin = std::chrono::steady_clock::now();
      end(t);
      EXPECT_LT(secondsSince(begin), soon);
      RunLoop::main().runUntilIdle();
      EXPECT_TRUE(r.events.empty());
    };
    whileLookingUp("cancel", [](const std::shared_ptr<Transfer>& t) { t->cancel(); });
    {
      auto own = std::make_unique<UrlLoader>();
      whileLookingUp("loader", [&](const std::shared_ptr<Transfer>&) { own.reset(); }, *own);
    }
    {
      RequestClient client("http://client.slow.test:9/");
      bool called = false;
      client.get("x", nullptr, [&](const Response&, const std::string&) { called = true; },
                 [&](const Response*, const Ref<Error>&) { called = true; });
      RunLoop::main().runUntil([] { return false; }, 0.2);
      auto begin = std::chrono::steady_clock::now();
      client.cancelAll();
      EXPECT_LT(secondsSince(begin), soon);
      RunLoop::main().runUntilIdle();
      EXPECT_FALSE(called);
    }
    const double timeout = 0.5;
    Request timed("http://timeout.slow.test:9/x");
    timed.timeout = timeout;
    Recorder r;
    auto begin = std::chrono::steady_clock::now();
    UrlLoader::shared().start(timed, r.events_());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return r.done; }, 2 * lookup));
    EXPECT_LT(secondsSince(begin), timeout + soon);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->code(), kTimedOut);

    timed.url = "http://load.slow.test:9/x";
    Ref<Error> error;
    begin = std::chrono::steady_clock::now();
    std::thread worker([&] { EXPECT_FALSE(UrlLoader::load(timed, &error)); });
    worker.join();
    EXPECT_LT(secondsSince(begin), timeout + soon);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), kTimedOut);
  });
}
}  // namespace
