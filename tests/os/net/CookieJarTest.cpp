#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/net/CookieJar.h"
#include "os/net/UrlLoader.h"
#include "tests/os/net/NetPeer.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace os;
using namespace os::net;

// Where a Set-Cookie with a Domain may leave a cookie: which hosts it reaches, which it never does.
TEST(CookieJarTest, ADomainCookieIsKeptOnlyForTheSiteThatMaySetIt) {
  struct Case {
    const char* what;
    std::string from, setCookie;
    std::vector<std::string> reaches, never;
    bool hostOnly = true;
  };
  const Case cases[] = {
      {"a domain above the host", "http://kit.vorta.example/login", "s=1; Domain=vorta.example",
       {"http://kit.vorta.example/", "http://www.vorta.example/", "http://vorta.example/"},
       {"http://vorta.example.evil/", "http://evilvorta.example/"}, false},
      {"the same with a leading dot", "http://kit.vorta.example/", "s=1; Domain=.Vorta.Example",
       {"http://www.vorta.example/"}, {"http://evil.example/"}, false},
      {"an unknown top level (a public suffix by the list's * rule)", "http://pics.evil.example/", "s=1; Domain=example",
       {}, {"http://kit.vorta.example/", "http://pics.evil.example/"}},
      {"a public suffix of the list", "http://shop.vorta.co.uk/", "s=1; Domain=co.uk", {}, {"http://bank.co.uk/"}},
      {"a private suffix of the list", "http://me.github.io/", "s=1; Domain=github.io", {}, {"http://you.github.io/"}},
      {"a domain the host is not below", "http://kit.vorta.example/", "s=1; Domain=other.example", {},
       {"http://other.example/", "http://kit.vorta.example/"}},
      {"a public suffix that is the host itself: host-only", "http://example/", "s=1; Domain=example",
       {"http://example/"}, {"http://kit.example/"}},
      {"an address's own: host-only", "http://127.0.0.1/", "s=1; Domain=127.0.0.1", {"http://127.0.0.1/"},
       {"http://10.127.0.0.1/"}},
      {"another address below which the host's ends", "http://127.0.0.1/", "s=1; Domain=0.0.1", {},
       {"http://10.0.0.1/", "http://127.0.0.1/"}},
      {"an IPv6 address's other", "http://[::1]/", "s=1; Domain=1", {}, {"http://[::1]/"}},
      {"nothing once the dot is off", "https://evil.example./", "s=1; Domain=.", {},
       {"https://bank.example./", "https://forum.example.com./", "https://evil.example./"}},
      {"the last Domain decides", "http://kit.vorta.example/", "s=1; Domain=example; Domain=vorta.example",
       {"http://www.vorta.example/"}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CookieJar jar(CookieJar::Policy::Always);
    jar.storeFromHeaders({{"Set-Cookie", c.setCookie}}, c.from, c.from);
    for (const std::string& url : c.reaches) EXPECT_EQ(jar.cookieHeaderFor(url), "s=1") << url;
    for (const std::string& url : c.never) EXPECT_EQ(jar.cookieHeaderFor(url), "") << url;
    if (!c.reaches.empty()) {
      ASSERT_EQ(jar.cookies().size(), 1u);
      EXPECT_EQ(jar.cookies()[0].hostOnly, c.hostOnly);
    } else {
      EXPECT_TRUE(jar.cookies().empty());
    }
  }
}

// The jar's bounds: a cookie larger than kept is refused whole, and past the cookies of one site
// or of all the oldest go, expired ones first; what one site sets cannot push out another's
// beyond the total.
TEST(CookieJarTest, TheJarKeepsFiftyCookiesASiteAndThreeThousandInAllDroppingTheOldest) {
  vorta::test::ScopedManualClock clock;
  CookieJar jar(CookieJar::Policy::Always);
  const std::string kit = "http://kit.vorta.example/";
  auto set = [&](const std::string& url, const std::string& line) { jar.storeFromHeaders({{"Set-Cookie", line}}, url, url); };
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& c : jar.cookies()) out.push_back(c.name);
    return out;
  };

  // name, value, domain and path together: 4096 bytes are kept, 4097 are not.
  const std::string domainAndPath = "kit.vorta.example/";
  set(kit, "big=" + std::string(CookieJar::kMaxCookieBytes - 3 - domainAndPath.size(), 'v'));
  set(kit, "bigger=" + std::string(CookieJar::kMaxCookieBytes - 6 - domainAndPath.size() + 1, 'v'));
  EXPECT_EQ(names(), (std::vector<std::string>{"big"}));
  jar.clear();

  // Twenty replies of 300 cookies from the hosts of one site: the site's last fifty stay.
  for (int reply = 0; reply < 20; ++reply) {
    Headers headers;
    for (int i = 0; i < 300; ++i) {
      const int n = reply * 300 + i;
      headers.emplace_back("Set-Cookie", "c" + std::to_string(n) + "=v" + (n % 2 ? "; Domain=vorta.example" : ""));
    }
    jar.storeFromHeaders(headers, reply % 2 ? "http://www.vorta.example/" : kit, kit);
  }
  std::vector<std::string> expected;
  for (int n = 6000 - 50; n < 6000; ++n) expected.push_back("c" + std::to_string(n));
  EXPECT_EQ(names(), expected);
  EXPECT_LT(jar.cookieHeaderFor(kit).size(), CookieJar::kMaxCookiesPerSite * CookieJar::kMaxCookieBytes);

  // A cookie replaced keeps its place; an expired one goes before the oldest.
  jar.clear();
  set(kit, "first=1");
  set(kit, "brief=1; Max-Age=10");
  for (int i = 2; i < 50; ++i) set(kit, "c" + std::to_string(i) + "=1");
  set(kit, "first=2");
  clock.clock().advance(20);
  set(kit, "late=1");
  ASSERT_EQ(jar.cookies().size(), 50u);
  EXPECT_EQ(jar.cookies().front().name, "first");
  EXPECT_EQ(jar.cookies().front().value, "2");
  EXPECT_EQ(jar.cookies().back().name, "late");
  set(kit, "later=1");
  EXPECT_EQ(jar.cookies().front().name, "c2");

  // Sixty-one sites of fifty: the first site's go, every other keeps its own.
  jar.clear();
  for (int site = 0; site <= 60; ++site)
    for (int i = 0; i < 50; ++i) set("http://s" + std::to_string(site) + ".example/", "c" + std::to_string(i) + "=1");
  EXPECT_EQ(jar.cookies().size(), CookieJar::kMaxCookies);
  EXPECT_EQ(jar.cookieHeaderFor("http://s0.example/"), "");
  EXPECT_NE(jar.cookieHeaderFor("http://s1.example/"), "");
  EXPECT_NE(jar.cookieHeaderFor("http://s60.example/"), "");
}

// Through the loader, against a peer on 127.0.0.1 reached by loopback names (libcurl resolves
// every *.localhost there; "localhost" is a public suffix by the list's * rule, as "example" is):
// the host a cookie came from is the one the jar judges by.
TEST(CookieJarTest, LoadsKeepDomainCookiesOnlyForTheirOwnSite) {
  NetPeer peer;
  CookieJar::shared().clear();
  const std::string port = peer.base().substr(peer.base().rfind(':'));
  auto load = [&](const std::string& url) {
    bool done = false;
    std::string body;
    TransferEvents events;
    events.data = [&](std::string_view chunk) { body.append(chunk); };
    events.finish = [&] { done = true; };
    events.fail = [&](const Ref<Error>&) { done = true; };
    UrlLoader::shared().start(Request(url), std::move(events));
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return done; }, 20));
    return body;
  };
  auto cookieAt = [&](const std::string& host) {
    auto headers = nlohmann::json::parse(load("http://" + host + port + "/echo"))["headers"];
    return headers.contains("cookie") ? headers["cookie"].get<std::string>() : std::string();
  };
  load("http://kit.vorta.localhost" + port + "/cookie?set=kit&domain=vorta.localhost");
  load("http://pics.evil.localhost" + port + "/cookie?set=evil&domain=localhost");
  load("http://127.0.0.1" + port + "/cookie?set=other&domain=0.0.1");
  EXPECT_EQ(cookieAt("www.vorta.localhost"), "session=kit");
  EXPECT_EQ(cookieAt("kit.vorta.localhost"), "session=kit");
  EXPECT_EQ(cookieAt("pics.evil.localhost"), "");
  EXPECT_EQ(cookieAt("127.0.0.1"), "");
  load("http://127.0.0.1" + port + "/cookie?set=own&domain=127.0.0.1");
  EXPECT_EQ(cookieAt("127.0.0.1"), "session=own");
  CookieJar::shared().clear();
}

}  // namespace
