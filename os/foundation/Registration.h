#pragma once
// The handle of a registration (a pass hook, a window listener, a teardown listener): the
// registration lasts as long as the handle; reset() or destroying the handle undoes it, once.
// Handles move, never copy.
#include <functional>
#include <utility>

namespace os {

class Registration {
 public:
  Registration() = default;
  // `unregister` undoes the registration; it runs once, when the handle is reset or destroyed.
  explicit Registration(std::function<void()> unregister) : unregister_(std::move(unregister)) {}
  Registration(Registration&& other) noexcept : unregister_(std::exchange(other.unregister_, nullptr)) {}
  Registration& operator=(Registration&& other) noexcept {
    if (this != &other) {
      reset();
      unregister_ = std::exchange(other.unregister_, nullptr);
    }
    return *this;
  }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;
  ~Registration() { reset(); }

  void reset() {
    if (auto unregister = std::exchange(unregister_, nullptr)) unregister();
  }
  bool active() const { return static_cast<bool>(unregister_); }
  // Empties the handle and leaves the registration in place, for one that ends with what it was
  // made with (a teardown listener that lasts as long as its VM).
  void keep() { unregister_ = nullptr; }

 private:
  std::function<void()> unregister_;
};

}  // namespace os
