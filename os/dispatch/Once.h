#pragma once
// A run-once guard: the first call runs its function, concurrent callers wait until it has run,
// later calls do nothing (the kit's shared instances and watchers are made this way).
#include <mutex>
#include <utility>

namespace os {

class Once {
 public:
  template <class F>
  void call(F&& f) {
    std::call_once(flag_, std::forward<F>(f));
  }

 private:
  std::once_flag flag_;
};

}  // namespace os
