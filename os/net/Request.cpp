#include "os/net/Request.h"

#include <strings.h>

namespace os::net {

std::optional<std::string> headerValue(const Headers& headers, std::string_view name) {
  for (const auto& [key, value] : headers)
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
  return std::nullopt;
}

void setHeaderValue(Headers& headers, std::string name, std::string value) {
  for (auto& [key, v] : headers) {
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) {
      v = std::move(value);
      return;
    }
  }
  headers.emplace_back(std::move(name), std::move(value));
}

Ref<Error> makeError(std::int64_t code, const std::string& url, std::string description) {
  auto info = Dictionary::make();
  info->setText(kFailingUrlKey, url);
  return Error::make(kErrorDomain, code, std::move(description), info);
}

std::string failingUrl(const Error& error) { return error.userInfo() ? stringOf(error.userInfo()->object(kFailingUrlKey)) : ""; }

}  // namespace os::net
