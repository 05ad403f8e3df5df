#include "os/net/CookieJar.h"

#include <cstdlib>

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cctype>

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

bool domainMatches(const std::string& host, const std::string& domain) {
  if (host == domain) return true;
  return host.size() > domain.size() && host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
         host[host.size() - domain.size() - 1] == '.';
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
    bool valid = true;
    while (semi != std::string::npos) {
      std::size_t next = line.find(';', semi + 1);
      std::string attr = trim(std::string_view(line).substr(semi + 1, next == std::string::npos ? std::string::npos : next - semi - 1));
      semi = next;
      std::size_t aeq = attr.find('=');
      std::string key = lower(trim(std::string_view(attr).substr(0, aeq)));
      std::string value = aeq == std::string::npos ? std::string() : trim(std::string_view(attr).substr(aeq + 1));
      if (key == "domain" && !value.empty()) {
        std::string d = lower(value[0] == '.' ? value.substr(1) : value);
        // A host may only set cookies for itself or a domain above it.
        if (!domainMatches(where.host, d)) valid = false;
        c.domain = d;
        c.hostOnly = false;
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
    if (!valid) continue;
    if (policy == Policy::MainDocumentDomain && !domainMatches(main.host, c.domain) && !domainMatches(c.domain, main.host))
      continue;
    store(std::move(c));
  }
}

void CookieJar::set(Cookie cookie) { store(std::move(cookie)); }

bool CookieJar::remove(const std::string& name, const std::string& domain, const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = std::find_if(cookies_.begin(), cookies_.end(), [&](const Cookie& o) {
    return o.name == name && o.domain == domain && o.path == path;
  });
  if (it == cookies_.end()) return false;
  cookies_.erase(it);
  return true;
}

void CookieJar::store(Cookie cookie) {
  // Refused, whoever hands it over (a response, a page): it could end or cut the Cookie line.
  if (!isHeaderSafe(cookie.name) || !isHeaderSafe(cookie.value)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  auto same = [&](const Cookie& o) { return o.name == cookie.name && o.domain == cookie.domain && o.path == cookie.path; };
  auto it = std::find_if(cookies_.begin(), cookies_.end(), same);
  if (cookie.expires < 0) {  // expired: deletes the stored one
    if (it != cookies_.end()) cookies_.erase(it);
    return;
  }
  if (it != cookies_.end())
    *it = std::move(cookie);
  else
    cookies_.push_back(std::move(cookie));
}

std::vector<CookieJar::Cookie> CookieJar::cookies() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return cookies_;
}

std::vector<CookieJar::Cookie> CookieJar::cookiesFor(const std::string& url) const {
  std::vector<Cookie> out;
  UrlParts where;
  if (!parseUrl(url, where)) return out;
  double now = os::clock().unixTime();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& c : cookies_) {
      if (c.expires > 0 && c.expires <= now) continue;
      if (c.secure && where.scheme != "https") continue;
      if (c.hostOnly ? where.host != c.domain : !domainMatches(where.host, c.domain)) continue;
      if (!pathMatches(where.path.empty() ? "/" : where.path, c.path)) continue;
      out.push_back(c);
    }
  }
  // Longer paths first; otherwise the order they were stored in.
  std::stable_sort(out.begin(), out.end(), [](const Cookie& a, const Cookie& b) { return a.path.size() > b.path.size(); });
  return out;
}

std::string CookieJar::cookieHeaderFor(const std::string& url) const {
  std::string out;
  for (const auto& c : cookiesFor(url)) out += (out.empty() ? "" : "; ") + c.name + "=" + c.value;
  return out;
}

void CookieJar::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  cookies_.clear();
}

}  // namespace os::net
