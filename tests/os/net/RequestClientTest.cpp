/*
 * Tests the request client against a loopback peer, mostly through /echo, which returns what was
 * sent as JSON. A test hands success() and failure() handlers that write into an Outcome, then
 * runs the main loop with wait() until that Outcome is done. Other tests look at the requests the
 * client builds without sending them, or change the reachability setting and compare the client's
 * status.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "os/foundation/RunLoop.h"
#include "os/net/Reachability.h"
#include "os/net/RequestClient.h"
#include "os/values/ValueConversion.h"
#include "tests/os/net/NetPeer.h"
#include "tests/support/ScopedSetting.h"

namespace {

using namespace os;
using namespace os::net;

// The end of one request. The handlers keep a reference to it, so it must outlive the request;
// done with ok still false means failure.
struct Outcome {
  bool done = false, ok = false;
  int status = 0;
  std::string body;
  Ref<Error> error;
};

class RequestClientTest : public ::testing::Test {
 protected:
  RequestClient::Success success(Outcome& o) {
    return [&o](const Response& r, const std::string& body) {
      EXPECT_TRUE(RunLoop::main().isMainThread());
      o.done = o.ok = true;
      o.status = r.status;
      o.body = body;
    };
  }
  RequestClient::Failure failure(Outcome& o) {
    return [&o](const Response* r, const Ref<Error>& e) {
      EXPECT_TRUE(RunLoop::main().isMainThread());
      o.done = true;
      // A null response means that no reply came, recorded as status 0; a refused status such as
      // 500 still brings its response.
      o.status = r ? r->status : 0;
      o.error = e;
    };
  }
  // Runs the main loop, where the handlers are called, and returns false if nothing ended within
  // 20 seconds.
  bool wait(const Outcome& o) { return RunLoop::main().runUntil([&] { return o.done; }, 20); }
  nlohmann::json echoed(const Outcome& o) { return nlohmann::json::parse(o.body); }

  NetPeer peer_;
};

Ref<Dictionary> params() {
  // Chosen to strain the encodings: a space and an ampersand that need escaping, a number that
  // must stay one in JSON, and a key and value outside ASCII. The expected texts also fix the
  // order of the keys.
  return Dictionary::make({{"name", String::make("a b&c")}, {"count", Number::integer(3)}, {"玩", String::make("家")}});
}

TEST_F(RequestClientTest, BodiesGoOutInTheChosenEncodingWithItsContentType) {
  RequestClient client(peer_.base() + "/api/");
  client.setDefaultHeader("Accept", "application/json;");
  struct Case {
    RequestClient::Encoding encoding;
    const char* type;
  };
  for (auto c : {Case{RequestClient::Encoding::Json, "application/json; charset=utf-8"},
                 Case{RequestClient::Encoding::Form, "application/x-www-form-urlencoded; charset=utf-8"},
                 Case{RequestClient::Encoding::PropertyList, "application/x-plist; charset=utf-8"}}) {
    SCOPED_TRACE(c.type);
    client.setParameterEncoding(c.encoding);
    Outcome o;
    // Resolved against the base, "../echo" leaves /api/ and reaches /echo, a path the peer serves.
    client.post("../echo", params(), success(o), failure(o));
    ASSERT_TRUE(wait(o));
    ASSERT_TRUE(o.ok);
    auto echo = echoed(o);
    EXPECT_EQ(echo["headers"]["content-type"], c.type);
    EXPECT_EQ(echo["headers"]["accept"], "application/json;");
    std::string body = echo["body"];
    if (c.encoding == RequestClient::Encoding::Json) {
      EXPECT_EQ(body, R"({"name":"a b&c","count":3,"玩":"家"})");
    } else if (c.encoding == RequestClient::Encoding::Form) {
      // A space becomes %20, not a plus; the ampersand becomes %26 so it cannot split the pair; 玩
      // becomes its three UTF-8 bytes, E7 8E A9.
      EXPECT_EQ(body, "name=a%20b%26c&count=3&%E7%8E%A9=%E5%AE%B6");
    } else {
      // Parsed back instead of compared as text, so the layout of the property list does not
      // matter; only the keys are compared.
      auto back = parsePlist(body.data(), body.size());
      ASSERT_TRUE(as<Dictionary>(back));
      EXPECT_EQ(as<Dictionary>(back)->keys(), params()->keys());
    }
  }
}

TEST_F(RequestClientTest, GetCarriesAQueryAndOnlyTwoHundredsSucceed) {
  RequestClient client(peer_.base() + "/");
  Request r = client.requestWith("GET", "echo?x=1", params());
  // The path already has a query, so the parameters are joined with an ampersand instead of a
  // second question mark.
  EXPECT_EQ(r.url, peer_.base() + "/echo?x=1&name=a%20b%26c&count=3&%E7%8E%A9=%E5%AE%B6");
  EXPECT_TRUE(r.body.empty());
  EXPECT_EQ(client.requestWith("GET", "echo", nullptr).url, peer_.base() + "/echo");
  // A POST without parameters has no body and no content type of the client's.
  Request bare = client.requestWith("POST", "echo", nullptr);
  EXPECT_TRUE(bare.body.empty());
  EXPECT_FALSE(bare.header("Content-Type"));

  Outcome fine, empty, bad;
  client.get("status/204", nullptr, success(empty), failure(empty));
  client.get("status/500", nullptr, success(bad), failure(bad));
  client.get("echo", params(), success(fine), failure(fine));
  // The replies may come in any order: an Outcome that is already done makes its wait succeed.
  ASSERT_TRUE(wait(fine) && wait(empty) && wait(bad));
  EXPECT_TRUE(empty.ok);
  EXPECT_EQ(empty.status, 204);
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.status, 500);
  ASSERT_TRUE(bad.error);
  EXPECT_EQ(bad.error->code(), kBadServerResponse);
  EXPECT_EQ(echoed(fine)["method"], "GET");
}

// The kit's encrypting client changes every request it builds.
class ReversingClient final : public RequestClient {
 public:
  using RequestClient::RequestClient;
  // post() goes through this override, so the body is reversed after it was encoded: {"a":1} is
  // sent as }1:"a"{.
  Request requestWith(const std::string& method, const std::string& path, const Ref<Dictionary>& p) override {
    Request r = RequestClient::requestWith(method, path, p);
    std::reverse(r.body.begin(), r.body.end());
    return r;
  }
};

TEST_F(RequestClientTest, AClientCanRebuildEveryRequestAndCancelItsOperations) {
  ReversingClient client(peer_.base());
  client.setParameterEncoding(RequestClient::Encoding::Json);
  Outcome o;
  client.post("/echo", Dictionary::make({{"a", Number::integer(1)}}), success(o), failure(o));
  ASSERT_TRUE(wait(o));
  EXPECT_EQ(echoed(o)["body"], "}1:\"a\"{");

  Outcome cancelled, after;
  client.get("/echo", nullptr, success(cancelled), failure(cancelled));
  // Called before the main loop runs again, so no handler can have been called yet. The later
  // request shows that the client still works, and its round trip gives a stray event time to
  // appear.
  client.cancelAll();
  client.get("/echo", nullptr, success(after), failure(after));
  ASSERT_TRUE(wait(after));
  RunLoop::main().runUntilIdle();
  EXPECT_FALSE(cancelled.done);
}

TEST_F(RequestClientTest, AClientKnowsTheReachabilityAndFollowsItsChanges) {
  vorta::test::ScopedSetting wwan("net.reachability", "wwan");
  // Refreshed before the client is made, so that its first status is already the one of the
  // setting.
  Reachability::shared().refresh();
  RequestClient client("http://127.0.0.1:1/");
  EXPECT_EQ(client.reachabilityStatus(), "WWAN");
  {
    vorta::test::ScopedSetting none("net.reachability", "none");
    Reachability::shared().refresh();
    // The client learns of the change through the main loop, so the loop must run before the
    // status is compared.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(client.reachabilityStatus(), "notReachable");
  }
  // The inner setting has ended, so this refresh finds "wwan" again.
  Reachability::shared().refresh();
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(client.reachabilityStatus(), "WWAN");
}

TEST_F(RequestClientTest, OnlyGetAndHeadRequestsAllowPipelining) {
  RequestClient client("http://127.0.0.1:1/");
  for (const char* method : {"GET", "HEAD", "POST", "DELETE", "PUT"}) {
    bool expected = std::string(method) == "GET" || std::string(method) == "HEAD";
    // Nothing is sent here: the requests are only built, without and with parameters, which must
    // make no difference.
    EXPECT_EQ(client.requestWith(method, "p", nullptr).allowsPipelining, expected) << method;
    EXPECT_EQ(client.requestWith(method, "p", Dictionary::make({{"a", String::make("1")}})).allowsPipelining, expected)
        << method;
  }
  // A request made without the client does not allow it, so the client is what turns it on.
  EXPECT_FALSE(Request("http://127.0.0.1:1/").allowsPipelining);
}

}  // namespace
