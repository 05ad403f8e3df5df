/*
 * Decides by the scheme alone whether a link counts as opened, and records the attempt either way.
 * The record gets the shortened address, while opened_ holds the accepted link in full.
 */
#include "os/services/UrlOpener.h"

#include <cctype>

namespace os::services {

namespace {

// RFC 3986: a letter, then letters, digits, "+", "-" or ".", then ":".
bool hasScheme(const std::string& url) {
  size_t colon = url.find(':');
  // A colon at position 0 means an empty scheme. The cast is needed because isalpha() is undefined
  // for negative char values.
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  // "a/b:c" fails at the slash before the first colon; "weixin:" passes, as nothing has to follow
  // the colon.
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

}  // namespace

UrlOpener& UrlOpener::shared() {
  static UrlOpener* opener = new UrlOpener();
  return *opener;
}

bool UrlOpener::openUrl(const std::string& url) {
  bool ok = hasScheme(url);
  record_.record("openURL", {addressMark(url), ok ? "opened" : "refused"});
  if (!ok) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  opened_.push_back(url);
  return true;
}

std::vector<std::string> UrlOpener::opened() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return opened_;
}

void UrlOpener::reset() {
  record_.clear();
  std::lock_guard<std::mutex> lock(mutex_);
  opened_.clear();
}

}  // namespace os::services
