#include "os/net/CookieJar.h"

#include <cstdlib>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <libpsl.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "os/foundation/Clock.h"

namespace os::net {

namespace {

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(std::string_view s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return std::string();
  std::size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

// An IP address as a URL's host names it (IPv6 in brackets).
bool isAddress(const std::string& host) {
  if (!host.empty() && host.front() == '[') return true;
  unsigned char address[sizeof(in6_addr)];
  return inet_pton(AF_INET, host.c_str(), address) == 1 || inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// Whether `host` is `domain` or a name below it. An address is below nothing: 0.0.1 is no domain
// above 10.0.0.1.
bool domainMatches(const std::string& host, bool hostIsAddress, const std::string& domain) {
  if (host == domain) return true;
  if (domain.empty() || hostIsAddress) return false;
  return host.size() > domain.size() && host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
         host[host.size() - domain.size() - 1] == '.';
}

// The public-suffix list: the newer of libpsl's own and the system's, kept for the process.
const psl_ctx_t* publicSuffixes() {
  static const psl_ctx_t* list = [] {
    const psl_ctx_t* latest = psl_latest(nullptr);
    return latest ? latest : psl_builtin();
  }();
  return list;
}

// With the list's "*" rule: a name of an unknown top level ("example") counts too. Without a list
// every name does, so that no cookie is kept for more than the host that set it.
bool isPublicSuffix(const std::string& domain) { return psl_is_public_suffix(publicSuffixes(), domain.c_str()) != 0; }

// The site a cookie's domain belongs to: its registrable domain (an address, or a name that is
// itself a public suffix, stands for itself).
std::string siteOf(const std::string& domain) {
  if (isAddress(domain)) return domain;
  const char* site = psl_registrable_domain(publicSuffixes(), domain.c_str());
  return site ? std::string(site) : domain;
}

// Applies a Domain attribute (without its leading dot, in lower case) as RFC 6265 does; false
// when the host may not set a cookie for that domain.
bool applyDomain(const std::string& host, const std::string& domain, CookieJar::Cookie& c) {
  // "Domain=." would match every name that ends in a dot.
  if (domain.empty()) return false;
  // An address or a public suffix ("example", "co.uk") is a domain of no one but itself: named
  // by the host itself the cookie stays the host's own, from any other host it is refused.
  if (isAddress(host) || isPublicSuffix(domain)) return domain == host;
  if (!domainMatches(host, false, domain)) return false;
  c.domain = domain;
  c.hostOnly = false;
  return true;
}

bool pathMatches(const std::string& requestPath, const std::string& cookiePath) {
  if (requestPath == cookiePath) return true;
  if (requestPath.rfind(cookiePath, 0) != 0) return false;
  return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

std::string defaultPath(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (path.empty() || path[0] != '/' || slash == 0 || slash == std::string::npos) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool parseUrl(const std::string& url, UrlParts& out) {
  CURLU* u = curl_url();
  if (!u) return false;
  bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  char* part = nullptr;
  if (ok && curl_url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
    out.scheme = lower(part);
    curl_free(part);
  } else {
    ok = false;
  }
  if (ok && curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
    out.host = lower(part);
    curl_free(part);
  } else {
    ok = false;
  }
  if (ok && curl_url_get(u, CURLUPART_PATH, &part, 0) == CURLUE_OK) {
    out.path = part;
    curl_free(part);
  }
  if (ok && curl_url_get(u, CURLUPART_PORT, &part, CURLU_DEFAULT_PORT) == CURLUE_OK) {
    out.port = std::atoi(part);
    curl_free(part);
  }
  curl_url_cleanup(u);
  return ok && (out.scheme == "http" || out.scheme == "https") && !out.host.empty();
}

CookieJar& CookieJar::shared() {
  static CookieJar* jar = new CookieJar();
  return *jar;
}

void CookieJar::setPolicy(Policy policy) {
  std::lock_guard<std::mutex> lock(mutex_);
  policy_ = policy;
}

CookieJar::Policy CookieJar::policy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return policy_;
}

void CookieJar::storeFromHeaders(const Headers& responseHeaders, const std::string& url,
                                 const std::string& mainDocumentUrl) {
  // Most responses set none: they cost no parse of the address.
  if (std::none_of(responseHeaders.begin(), responseHeaders.end(),
                   [](const auto& h) { return strcasecmp(h.first.c_str(), "Set-Cookie") == 0; }))
    return;
  UrlParts where;
  if (!parseUrl(url, where)) return;
  Policy policy = this->policy();
  if (policy == Policy::Never) return;
  UrlParts main = where;
  if (!mainDocumentUrl.empty() && !parseUrl(mainDocumentUrl, main)) return;
  double now = os::clock().unixTime();
  for (const auto& [name, line] : responseHeaders) {
    if (strcasecmp(name.c_str(), "Set-Cookie") != 0) continue;
    Cookie c;
    std::size_t semi = line.find(';');
    std::string pair = trim(std::string_view(line).substr(0, semi));
    std::size_t eq = pair.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    c.name = trim(std::string_view(pair).substr(0, eq));
    c.value = trim(std::string_view(pair).substr(eq + 1));
    c.domain = where.host;
    c.path = defaultPath(where.path);
    bool haveMaxAge = false;
    std::optional<std::string> domain;  // the last Domain attribute's
    while (semi != std::string::npos) {
      std::size_t next = line.find(';', semi + 1);
      std::string attr = trim(std::string_view(line).substr(semi + 1, next == std::string::npos ? std::string::npos : next - semi - 1));
      semi = next;
      std::size_t aeq = attr.find('=');
      std::string key = lower(trim(std::string_view(attr).substr(0, aeq)));
      std::string value = aeq == std::string::npos ? std::string() : trim(std::string_view(attr).substr(aeq + 1));
      if (key == "domain" && !value.empty()) {
        domain = lower(value[0] == '.' ? value.substr(1) : value);
      } else if (key == "path" && !value.empty() && value[0] == '/') {
        c.path = value;
      } else if (key == "secure") {
        c.secure = true;
      } else if (key == "httponly") {
        c.httpOnly = true;
      } else if (key == "max-age" && !value.empty()) {
        char* end = nullptr;
        long long seconds = std::strtoll(value.c_str(), &end, 10);
        if (end && *end == '\0') {
          haveMaxAge = true;
          c.expires = seconds <= 0 ? -1 : now + static_cast<double>(seconds);
        }
      } else if (key == "expires" && !haveMaxAge) {
        time_t t = curl_getdate(value.c_str(), nullptr);
        if (t != -1) c.expires = t <= now ? -1 : static_cast<double>(t);
      }
    }
    if (domain && !applyDomain(where.host, *domain, c)) continue;
    if (policy == Policy::MainDocumentDomain && !domainMatches(main.host, isAddress(main.host), c.domain) &&
        !domainMatches(c.domain, isAddress(c.domain), main.host))
      continue;
    store(std::move(c));
  }
}

void CookieJar::set(Cookie cookie) { store(std::move(cookie)); }

bool CookieJar::remove(const std::string& name, const std::string& domain, const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = std::find_if(cookies_.begin(), cookies_.end(), [&](const Entry& e) {
    return e.cookie.name == name && e.cookie.domain == domain && e.cookie.path == path;
  });
  if (it == cookies_.end()) return false;
  cookies_.erase(it);
  return true;
}

void CookieJar::store(Cookie cookie) {
  // Refused, whoever hands it over (a response, a page): it could end or cut the Cookie line.
  if (!isHeaderSafe(cookie.name) || !isHeaderSafe(cookie.value)) return;
  // Larger than a browser keeps: refused whole (a value cut short would be another value).
  if (cookie.name.size() + cookie.value.size() + cookie.domain.size() + cookie.path.size() > kMaxCookieBytes) return;
  std::lock_guard<std::mutex> lock(mutex_);
  auto same = [&](const Entry& e) {
    return e.cookie.name == cookie.name && e.cookie.domain == cookie.domain && e.cookie.path == cookie.path;
  };
  auto it = std::find_if(cookies_.begin(), cookies_.end(), same);
  if (cookie.expires < 0) {  // expired: deletes the stored one
    if (it != cookies_.end()) cookies_.erase(it);
    return;
  }
  if (it != cookies_.end()) {
    it->cookie = std::move(cookie);
    return;
  }
  std::string site = siteOf(cookie.domain);
  cookies_.push_back(Entry{std::move(cookie), site});
  evictPast(site);
}

void CookieJar::evictPast(const std::string& site) {
  auto ofSite = [&](const Entry& e) { return e.site == site; };
  auto over = [&] {
    return cookies_.size() > kMaxCookies ||
           static_cast<std::size_t>(std::count_if(cookies_.begin(), cookies_.end(), ofSite)) > kMaxCookiesPerSite;
  };
  if (!over()) return;
  const double now = os::clock().unixTime();
  std::erase_if(cookies_, [now](const Entry& e) { return e.cookie.expires > 0 && e.cookie.expires <= now; });
  while (cookies_.size() > kMaxCookies) cookies_.erase(cookies_.begin());
  for (auto count = static_cast<std::size_t>(std::count_if(cookies_.begin(), cookies_.end(), ofSite));
       count > kMaxCookiesPerSite; --count)
    cookies_.erase(std::find_if(cookies_.begin(), cookies_.end(), ofSite));
}

std::vector<CookieJar::Cookie> CookieJar::cookies() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Cookie> out;
  out.reserve(cookies_.size());
  for (const Entry& e : cookies_) out.push_back(e.cookie);
  return out;
}

std::vector<CookieJar::Cookie> CookieJar::cookiesFor(const std::string& url) const {
  UrlParts where;
  if (!parseUrl(url, where)) return {};
  return cookiesFor(where);
}

std::vector<CookieJar::Cookie> CookieJar::cookiesFor(const UrlParts& where) const {
  std::vector<Cookie> out;
  double now = os::clock().unixTime();
  const bool address = isAddress(where.host);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [c, site] : cookies_) {
      if (c.expires > 0 && c.expires <= now) continue;
      if (c.secure && where.scheme != "https") continue;
      if (c.hostOnly ? where.host != c.domain : !domainMatches(where.host, address, c.domain)) continue;
      if (!pathMatches(where.path.empty() ? "/" : where.path, c.path)) continue;
      out.push_back(c);
    }
  }
  // Longer paths first; otherwise the order they were stored in.
  std::stable_sort(out.begin(), out.end(), [](const Cookie& a, const Cookie& b) { return a.path.size() > b.path.size(); });
  return out;
}

std::string CookieJar::cookieHeaderFor(const std::string& url) const {
  UrlParts where;
  return parseUrl(url, where) ? cookieHeaderFor(where) : std::string();
}

std::string CookieJar::cookieHeaderFor(const UrlParts& where) const {
  std::string out;
  for (const auto& c : cookiesFor(where)) out += (out.empty() ? "" : "; ") + c.name + "=" + c.value;
  return out;
}

void CookieJar::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  cookies_.clear();
}

}  // namespace os::net
