/*
 * Helpers shared by URL loading: case-blind header lookup and replacement, character checks for
 * text going into header lines, the body limit a request loads under, and errors that carry their
 * failing address. They work on what the caller passes in, apart from the body limit, which may
 * consult the settings.
 */
#include "os/net/Request.h"

#include <strings.h>

#include "os/foundation/Settings.h"

namespace os::net {

std::optional<std::string> headerValue(const Headers& headers, std::string_view name) {
  for (const auto& [key, value] : headers)
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
  return std::nullopt;
}

void setHeaderValue(Headers& headers, std::string name, std::string value) {
  for (auto& [key, v] : headers) {
    // Sizes are compared first because strncasecmp alone would accept a longer key that merely
    // starts with the name. Only the first match is changed, and it keeps its place and spelling.
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) {
      v = std::move(value);
      return;
    }
  }
  headers.emplace_back(std::move(name), std::move(value));
}

bool isHeaderSafe(std::string_view text) {
  // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, pass instead of comparing as
  // negative and failing.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

bool isHeaderValueSafe(std::string_view value) {
  for (unsigned char c : value)
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  return true;
}

bool isToken(std::string_view text) {
  if (text.empty()) return false;
  static constexpr std::string_view kSeparators = "()<>@,;:\\\"/[]?={}";
  // "X-Token" passes; "X Token" fails on the space and "a:b" on the separator.
  for (unsigned char c : text)
    if (c <= 0x20 || c >= 0x7F || kSeparators.find(static_cast<char>(c)) != std::string_view::npos) return false;
  return true;
}

Ref<Error> makeError(std::int64_t code, const std::string& url, std::string description) {
  auto info = Dictionary::make();
  info->setText(kFailingUrlKey, url);
  return Error::make(kErrorDomain, code, std::move(description), info);
}

std::size_t maxBodyBytesOf(const Request& request) {
  if (request.maxBodyBytes > 0) return request.maxBodyBytes;
  long long setting = Settings::instance().getInt(kMaxBodySetting, static_cast<long long>(kDefaultMaxBodyBytes));
  // A zero or negative setting falls back to the default instead of becoming a huge unsigned
  // limit: -1 gives 33554432 bytes.
  return setting > 0 ? static_cast<std::size_t>(setting) : kDefaultMaxBodyBytes;
}

std::string failingUrl(const Error& error) { return error.userInfo() ? stringOf(error.userInfo()->object(kFailingUrlKey)) : ""; }

}  // namespace os::net
