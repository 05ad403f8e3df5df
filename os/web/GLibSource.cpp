/*
 * Splits one GLib main-context iteration around the run loop's own poll: prepare() acquires the
 * context and adds its descriptors and timeout, then dispatch() feeds the results back and
 * releases it.
 */
#include "os/web/GLibSource.h"

namespace os::web {

void GLibSource::prepare(std::vector<pollfd>& fds, int& timeoutMs) {
  acquired_ = g_main_context_acquire(context_);
  if (!acquired_) return;
  bool ready = g_main_context_prepare(context_, &priority_);
  int wait = -1;
  polled_.resize(std::max<std::size_t>(polled_.size(), 8));
  // The query returns how many descriptors it needs: with room for 8 and 11 needed, the array
  // grows and the query runs again.
  for (;;) {
    int n = g_main_context_query(context_, priority_, &wait, polled_.data(), static_cast<gint>(polled_.size()));
    if (n <= static_cast<int>(polled_.size())) {
      polled_.resize(static_cast<std::size_t>(n));
      break;
    }
    polled_.resize(static_cast<std::size_t>(n));
  }
  for (const GPollFD& p : polled_) fds.push_back(pollfd{p.fd, static_cast<short>(p.events), 0});
  if (ready) wait = 0;
  if (wait >= 0 && (timeoutMs < 0 || wait < timeoutMs)) timeoutMs = wait;
}

bool GLibSource::dispatch(const pollfd* fds, std::size_t count) {
  if (!acquired_) return false;
  acquired_ = false;
  // Relies on fds starting at this source's first descriptor.
  for (std::size_t i = 0; i < polled_.size() && i < count; ++i) polled_[i].revents = static_cast<gushort>(fds[i].revents);
  bool ready = g_main_context_check(context_, priority_, polled_.data(), static_cast<gint>(polled_.size()));
  if (ready) g_main_context_dispatch(context_);
  g_main_context_release(context_);
  return ready;
}

}  // namespace os::web
