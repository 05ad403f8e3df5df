#pragma once
// Stand-in of the application's "open this link elsewhere" (the system browser or another app):
// the links are kept in order for tests; the record and the log show them without their query
// and fragment. Any thread.
#include <mutex>
#include <string>
#include <vector>

#include "os/services/CallRecord.h"

namespace os::services {

class UrlOpener {
 public:
  static UrlOpener& shared();

  // True for a link with a scheme ("https:...", "weixin:..."); false, and nothing opened, else.
  bool openUrl(const std::string& url);
  std::vector<std::string> opened() const;

  // Test control.
  CallRecord& record() { return record_; }
  void reset();

 private:
  UrlOpener() : record_("open URL") {}

  CallRecord record_;
  mutable std::mutex mutex_;
  std::vector<std::string> opened_;
};

}  // namespace os::services
