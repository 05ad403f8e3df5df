/*
 * Sends loads that carry marker texts in the query, user info, headers, body, cookies and
 * parameters, and captures the log meanwhile. They go by three ways in turn: asynchronous loads,
 * synchronous loads on a worker, and the request client. Each stage is waited for before the next,
 * so the log is read when all have ended, and it must hold the expected failure lines but none of
 * the markers.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/net/CookieJar.h"
#include "os/net/RequestClient.h"
#include "os/net/UrlLoader.h"
#include "tests/os/net/NetPeer.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace os;
using namespace os::net;

// Every way a secret can ride on a transfer, each its own text so a hit names its way in.
const std::string kQuerySecret = "q-secret-5a1c";
const std::string kUserSecret = "u-secret-77e0";
const std::string kHeaderSecret = "h-secret-90bd";
const std::string kBodySecret = "b-secret-c3f2";
const std::string kCookieSecret = "c-secret-14aa";
const std::string kParameterSecret = "p-secret-e6d9";

TEST(NoSecretInLogTest, NoLineOfAnyLoadCarriesTheQueryUserHeadersBodyOrCookies) {
  NetPeer peer;
  vorta::test::ScopedLogCapture logs;
  // The jar is shared by the whole process, so cookies of earlier tests must not ride along.
  CookieJar::shared().clear();
  std::string base = peer.base();
  std::string authority = base.substr(std::string("http://").size());

  auto secretRequest = [&](std::string url) {
    Request r(std::move(url));
    r.method = "POST";
    r.body = "password=" + kBodySecret;
    r.setHeader("Authorization", "Bearer " + kHeaderSecret);
    r.setHeader("Cookie", "sid=" + kCookieSecret);
    return r;
  };
  std::vector<Request> requests = {
      secretRequest("http://user:" + kUserSecret + "@" + authority + "/echo?key=" + kQuerySecret),
      secretRequest(base + "/status/500?sign=" + kQuerySecret),
      // Refused connection, a time-out, no URL at all, a redirect chain, a cookie set by the peer.
      secretRequest("http://user:" + kUserSecret + "@127.0.0.1:1/closed?token=" + kQuerySecret),
      secretRequest(base + "/sleep?ms=3000&token=" + kQuerySecret),
      secretRequest("not a url ?token=" + kQuerySecret),
      Request(base + "/hop/2?token=" + kQuerySecret + "#frag-" + kQuerySecret),
      Request(base + "/cookie?set=" + kCookieSecret),
  };
  // Indexes follow the list above: 3 is the /sleep request. Half a second against 3000 ms makes it
  // time out, and it must be a GET because the peer has no POST handler for /sleep.
  requests[3].timeout = 0.5;
  requests[3].method = "GET";
  requests[3].body.clear();
  // Index 5 is the /hop/2 chain: each hop is now offered to the redirect handler below, which
  // accepts it.
  requests[5].followRedirects = false;

  // Counts ended transfers, whether finished or failed. The handlers refer to this local, so the
  // wait below must see them all end.
  int done = 0;
  std::vector<std::shared_ptr<Transfer>> transfers;
  for (const auto& request : requests) {
    TransferEvents events;
    events.redirect = [](const Request&, const Response&) { return true; };
    events.finish = [&] { ++done; };
    events.fail = [&](const Ref<Error>&) { ++done; };
    transfers.push_back(UrlLoader::shared().start(request, events));
  }
  // Set after the loop has started its transfers, so that the load in the next block is the one
  // that fails.
  UrlLoader::shared().failNext(kNotConnectedToInternet);
  {
    // There is no finish handler: if this load succeeded, the count would stay one short and the
    // wait would fail.
    TransferEvents events;
    events.fail = [&](const Ref<Error>&) { ++done; };
    transfers.push_back(UrlLoader::shared().start(secretRequest(base + "/echo?x=" + kQuerySecret), events));
  }
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return done == static_cast<int>(transfers.size()); }, 30));

  // Synchronous loads on a worker, one answered and one refused.
  std::thread worker([&] {
    UrlLoader::load(secretRequest(base + "/echo?key=" + kQuerySecret));
    UrlLoader::load(secretRequest("http://127.0.0.1:1/closed?key=" + kQuerySecret));
  });
  // The main loop does not run during the join, so these loads must complete without it.
  worker.join();

  // The request client: parameters in a query and in a body, one failing.
  RequestClient client(base);
  client.setDefaultHeader("appId", kHeaderSecret);
  // Both handlers count, so 3 means that every request ended, whichever way.
  int answered = 0;
  auto ok = [&](const Response&, const std::string&) { ++answered; };
  auto fail = [&](const Response*, const Ref<Error>&) { ++answered; };
  auto parameters = Dictionary::make({{"password", String::make(kParameterSecret)}});
  client.get("status/500", parameters, ok, fail);
  client.post("echo", parameters, ok, fail);
  client.setParameterEncoding(RequestClient::Encoding::Json);
  client.post("echo", parameters, ok, fail);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return answered == 3; }, 30));
  CookieJar::shared().clear();

  std::string text = logs.text();
  // The failures were logged, by where they went.
  EXPECT_TRUE(logs.contains("UrlLoader: http://127.0.0.1:1/closed failed")) << text;
  // These expected lines also show that the capture works: an empty log would pass the check for
  // secrets.
  EXPECT_TRUE(logs.contains("/sleep failed: The request timed out.")) << text;
  // "Bearer" is no marker but the start of the Authorization value, so a header logged with its
  // token cut out is found too.
  for (const auto& secret :
       {kQuerySecret, kUserSecret, kHeaderSecret, kBodySecret, kCookieSecret, kParameterSecret, std::string("Bearer")})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in:\n" << text;
}

}  // namespace
