#pragma once
// GLib's default main context as a poll source of the main run loop: WebKit's work runs while the
// loop waits, in the loop's own wait. Main thread.
#include <vector>

#include <glib.h>

#include "os/foundation/RunLoop.h"

namespace os::web {

class GLibSource final : public PollSource {
 public:
  explicit GLibSource(GMainContext* context) : context_(context) {}
  void prepare(std::vector<pollfd>& fds, int& timeoutMs) override;
  bool dispatch(const pollfd* fds, std::size_t count) override;

 private:
  GMainContext* context_;
  std::vector<GPollFD> polled_;
  int priority_ = 0;
  bool acquired_ = false;
};

}  // namespace os::web
