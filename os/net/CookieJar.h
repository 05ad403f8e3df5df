#pragma once
// A cookie jar of URL loading: cookies from responses' Set-Cookie headers, kept in memory and
// sent with later requests to matching addresses, under an accept policy. One jar is shared by
// URL loading; a web view keeps its own. Expiry follows the process clock's wall time. Any thread.
// A host sets cookies only for itself or a domain above it that is no public suffix ("example",
// "com", "co.uk": one site cannot set cookies for another); an address sets them only for itself.
// The jar is bounded as browsers bound theirs: a cookie of more than kMaxCookieBytes (name,
// value, domain and path together) is refused, and past kMaxCookiesPerSite cookies of one site
// (its registrable domain, vorta.example for kit.vorta.example) or kMaxCookies in all the
// oldest go first, expired ones before any.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "os/net/Request.h"

namespace os::net {

// The parts of an address the jar and the loader need; false when it is no valid http(s) address.
struct UrlParts {
  std::string scheme, host, path;
  int port = 0;  // the scheme's default when the address names none
};
bool parseUrl(const std::string& url, UrlParts& out);

class CookieJar {
 public:
  enum class Policy { Always, Never, MainDocumentDomain };

  static constexpr std::size_t kMaxCookieBytes = 4096;
  static constexpr std::size_t kMaxCookiesPerSite = 50;
  static constexpr std::size_t kMaxCookies = 3000;

  struct Cookie {
    std::string name, value;
    std::string domain;  // lower case, without a leading dot
    std::string path = "/";
    bool hostOnly = true;  // no Domain attribute: only the host that set it
    bool secure = false;
    bool httpOnly = false;
    double expires = 0;  // Unix seconds; 0 for a session cookie
  };

  // The jar of URL loading; its policy starts as the phone's default (main-document domain).
  static CookieJar& shared();
  explicit CookieJar(Policy policy = Policy::MainDocumentDomain) : policy_(policy) {}

  void setPolicy(Policy policy);
  Policy policy() const;

  // Stores what the response headers set, as the policy allows. `mainDocumentUrl` empty: `url`.
  void storeFromHeaders(const Headers& responseHeaders, const std::string& url, const std::string& mainDocumentUrl);
  // The "Cookie" header value for a request to `url` (empty when nothing matches).
  std::string cookieHeaderFor(const std::string& url) const;
  std::string cookieHeaderFor(const UrlParts& where) const;  // of an address parsed already
  std::vector<Cookie> cookies() const;
  std::vector<Cookie> cookiesFor(const std::string& url) const;
  std::vector<Cookie> cookiesFor(const UrlParts& where) const;
  // A cookie as given, whatever the policy (the web view's engine hands over what its pages
  // set, under the same policy): one of the same name, domain and path is replaced.
  void set(Cookie cookie);
  // Removes the cookie of that name, domain and path; returns whether there was one.
  bool remove(const std::string& name, const std::string& domain, const std::string& path);
  void clear();

 private:
  struct Entry {
    Cookie cookie;
    std::string site;  // what the per-site bound counts by
  };
  void store(Cookie cookie);
  void evictPast(const std::string& site);  // mutex_ held
  mutable std::mutex mutex_;
  Policy policy_;
  std::vector<Entry> cookies_;  // oldest first (a replaced cookie keeps its place)
};

}  // namespace os::net
