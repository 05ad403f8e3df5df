// The page's cookies and the URL loader's are one store: what a page sets (by Set-Cookie or by
// its script) is sent by the next URL request, what the jar deletes is gone from the page's next
// request, and a web view with a jar of its own leaves the shared jar as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "os/net/CookieJar.h"
#include "os/net/UrlLoader.h"
#include "tests/os/web/WebTestSupport.h"

namespace {

using os::net::CookieJar;

// A "Cookie" header's pairs in name order (the engine and the loader order them differently).
std::string sorted(const std::string& header) {
  std::vector<std::string> pairs;
  for (std::size_t at = 0; at < header.size();) {
    std::size_t end = header.find("; ", at);
    pairs.push_back(header.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? header.size() : end + 2;
  }
  std::sort(pairs.begin(), pairs.end());
  std::string out;
  for (const auto& p : pairs) out += (out.empty() ? "" : "; ") + p;
  return out;
}

class WebCookies : public webtest::WebTest {
 protected:
  void SetUp() override {
    webtest::WebTest::SetUp();
    CookieJar::shared().clear();
    CookieJar::shared().setPolicy(CookieJar::Policy::MainDocumentDomain);
    peer.servePage("set", "<body>set</body>", {{"Set-Cookie", "served=1; Path=/"}});
    peer.servePage("script", "<body><script>document.cookie = 'scripted=2; path=/';</script></body>");
    peer.servePage("plain", "<body>plain</body>");
  }
  void TearDown() override {
    CookieJar::shared().clear();
    webtest::WebTest::TearDown();
  }
  // The "Cookie" header of a URL-loader request to the peer, and of the page's last request.
  std::string loaderSends() {
    EXPECT_TRUE(os::net::UrlLoader::load(os::net::Request(url("/page/plain"))).has_value());
    return sorted(peer.pageRequests().back().cookie);
  }
  std::string pageSends() {
    web->loadRequest(os::net::Request(url("/page/plain")));
    EXPECT_TRUE(settle());
    return sorted(peer.pageRequests().back().cookie);
  }
};

TEST_F(WebCookies, WhatAPageSetsTheLoaderSendsAndWhatTheJarDeletesNeitherSends) {
  web->loadRequest(os::net::Request(url("/page/set")));
  ASSERT_TRUE(settle());
  web->loadRequest(os::net::Request(url("/page/script")));
  ASSERT_TRUE(settle());
  EXPECT_EQ(sorted(CookieJar::shared().cookieHeaderFor(url("/"))), "scripted=2; served=1");
  EXPECT_EQ(loaderSends(), "scripted=2; served=1");
  EXPECT_EQ(pageSends(), "scripted=2; served=1");
  // Deleted from the jar (the kit's cookie store cleaning it): gone from both.
  ASSERT_TRUE(CookieJar::shared().remove("served", "127.0.0.1", "/"));
  EXPECT_EQ(pageSends(), "scripted=2");
  EXPECT_EQ(loaderSends(), "scripted=2");
  // One the loader was given reaches the page.
  CookieJar::Cookie given;
  given.name = "loader";
  given.value = "3";
  given.domain = "127.0.0.1";
  CookieJar::shared().set(given);
  EXPECT_EQ(pageSends(), "loader=3; scripted=2");
}

TEST_F(WebCookies, AViewWithAJarOfItsOwnLeavesTheSharedJarAsItWas) {
  CookieJar::Cookie kept;
  kept.name = "shared";
  kept.value = "1";
  kept.domain = "127.0.0.1";
  CookieJar::shared().set(kept);
  CookieJar own(CookieJar::Policy::Always);
  web->setCookieJar(&own);
  web->loadRequest(os::net::Request(url("/page/set")));
  ASSERT_TRUE(settle());
  // The page saw none of the shared jar's cookies and set its own in its own jar.
  EXPECT_EQ(peer.pageRequests().back().cookie, "");
  EXPECT_EQ(own.cookieHeaderFor(url("/")), "served=1");
  EXPECT_EQ(CookieJar::shared().cookieHeaderFor(url("/")), "shared=1");
  EXPECT_EQ(CookieJar::shared().policy(), CookieJar::Policy::MainDocumentDomain);
  // A jar that takes none: the page's cookie is refused.
  CookieJar none(CookieJar::Policy::Never);
  web->setCookieJar(&none);
  web->loadRequest(os::net::Request(url("/page/set")));
  ASSERT_TRUE(settle());
  EXPECT_TRUE(none.cookies().empty());
  web->setCookieJar(nullptr);
}

}  // namespace
