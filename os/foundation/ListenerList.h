#pragma once
// A process-wide list of listener functions for one kind of event (main thread): add hands back
// the registration handle, call runs every listener in registration order on a copy, so a
// listener may remove itself or others while the event goes round.
#include <functional>
#include <utility>
#include <vector>

#include "os/foundation/Registration.h"

namespace os {

template <typename... Args>
class ListenerList {
 public:
  using Listener = std::function<void(Args...)>;

  [[nodiscard]] Registration add(Listener listener) {
    int id = next_++;
    listeners_.emplace_back(id, std::move(listener));
    return Registration([this, id] {
      for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (it->first == id) {
          listeners_.erase(it);
          return;
        }
    });
  }

  void call(Args... args) const {
    auto copy = listeners_;
    for (auto& [id, listener] : copy) listener(args...);
  }

 private:
  int next_ = 1;
  std::vector<std::pair<int, Listener>> listeners_;
};

}  // namespace os
