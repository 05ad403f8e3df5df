#pragma once
// What URL loading sends and receives: a request (address, method, headers, body, time-out,
// redirect rule, cookie jar), a response (status, headers, final address) and the errors of
// failed transfers, in the phone's URL-loading error domain with the failing address.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "os/values/Value.h"

namespace os::net {

class CookieJar;

using Headers = std::vector<std::pair<std::string, std::string>>;

// Header names compare without case.
std::optional<std::string> headerValue(const Headers& headers, std::string_view name);
void setHeaderValue(Headers& headers, std::string name, std::string value);

// Where a load may take its answer from (the phone's numbers): the protocol's rules, or what the
// cache holds, loading only when it holds nothing.
enum class CachePolicy { UseProtocol = 0, ReturnCacheElseLoad = 2 };

struct Request {
  explicit Request(std::string address = {}) : url(std::move(address)) {}
  std::string url;
  std::string method = "GET";
  Headers headers;
  std::string body;
  // Seconds for the whole transfer; 0 or less takes the setting "net.timeout" (default 60).
  double timeout = 0;
  // Kept with the request; the loaders have no cache of their own, so every policy loads.
  CachePolicy cachePolicy = CachePolicy::UseProtocol;
  // Whether the request may be pipelined with others on one connection (GET and HEAD of a
  // request client set it); kept with the request, the loader does not act on it.
  bool allowsPipelining = false;
  // Ordinary loads follow redirects; web-view loads set this off and are offered each hop.
  bool followRedirects = true;
  // Where cookies are taken from and stored: null takes the shared jar.
  CookieJar* cookies = nullptr;
  // The address of the page the load belongs to (the main-document cookie policy); empty: url.
  std::string mainDocumentUrl;
  // The most body bytes (after content decoding) the load may deliver; 0 takes the setting
  // "net.maxBodyBytes" (default 32 MiB). A reply announced or found larger fails the load with
  // kReplyTooLarge, so no server can make the client hold more than this.
  std::size_t maxBodyBytes = 0;

  void setHeader(std::string name, std::string value) { setHeaderValue(headers, std::move(name), std::move(value)); }
  std::optional<std::string> header(std::string_view name) const { return headerValue(headers, name); }
};

struct Response {
  std::string url;  // the address the response came from (after followed redirects)
  int status = 0;
  Headers headers;
  std::optional<std::string> header(std::string_view name) const { return headerValue(headers, name); }
};

// The error domain and codes of URL loading.
inline constexpr const char* kErrorDomain = "NSURLErrorDomain";
inline constexpr const char* kFailingUrlKey = "NSErrorFailingURLStringKey";
enum ErrorCode : std::int64_t {
  kUnknown = -1,
  kCancelled = -999,
  kBadUrl = -1000,
  kTimedOut = -1001,
  kUnsupportedUrl = -1002,
  kCannotFindHost = -1003,
  kCannotConnectToHost = -1004,
  kNetworkConnectionLost = -1005,
  kTooManyRedirects = -1007,
  kNotConnectedToInternet = -1009,
  kSecureConnectionFailed = -1200,
  kServerCertificateUntrusted = -1202,
  kReplyTooLarge = -1103,
  // A header of the request could not be sent as it is: its name is no token, or its value holds
  // a control character that would end or cut the line. Nothing was sent.
  kUnsafeHeader = -1150,
};

// The body bytes a load had received when it stopped for being too large (in the error's info).
inline constexpr const char* kReceivedBytesKey = "receivedBytes";
inline constexpr const char* kMaxBodySetting = "net.maxBodyBytes";
inline constexpr std::size_t kDefaultMaxBodyBytes = 32u << 20;
// The limit a request loads under: its own, else the setting's, else the default.
std::size_t maxBodyBytesOf(const Request& request);

// Whether a text may stand in a header line as it is: no CR, LF, NUL or other control character
// (which would end the line, start another or cut it).
bool isHeaderSafe(std::string_view text);
// Whether a text may stand as a header's value: as isHeaderSafe, but a tab is allowed (as browsers
// allow it there).
bool isHeaderValueSafe(std::string_view value);
// Whether a text is an HTTP token (what a header or cookie name and a WebSocket protocol name must
// be): one or more visible ASCII characters, none of them a separator.
bool isToken(std::string_view text);

// An error of the domain with the failing address in its user info.
Ref<Error> makeError(std::int64_t code, const std::string& url, std::string description);
// The failing address of such an error (empty when it has none).
std::string failingUrl(const Error& error);

}  // namespace os::net
