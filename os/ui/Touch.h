#pragma once
// One finger on the screen, from began to ended or cancelled: the view that took it at began gets
// every later phase, wherever the finger goes.
#include <vector>

#include "os/input/TouchPhase.h"
#include "os/ui/Geometry.h"
#include "os/values/Object.h"

namespace os::ui {

class GestureRecognizer;
class View;
class Window;

class Touch final : public Object {
 public:
  int id() const { return id_; }
  input::TouchPhase phase() const { return phase_; }
  int tapCount() const { return tapCount_; }
  double timestamp() const { return timestamp_; }
  // Null once the view is gone.
  Ref<View> view() const { return view_.lock(); }
  Ref<Window> window() const;
  // The location in `view`'s coordinates (the window's when null).
  Point locationInView(const View* view) const;
  Point previousLocationInView(const View* view) const;
  Point locationInWindow() const { return location_; }

 protected:
  ~Touch() override;

 private:
  friend class Application;
  int id_ = 0;
  input::TouchPhase phase_ = input::TouchPhase::Began;
  int tapCount_ = 1;
  double timestamp_ = 0;
  Point location_, previous_;  // window points
  Weak<View> view_;
  Weak<View> window_;
  std::vector<Ref<GestureRecognizer>> recognizers_;  // those that took it at began
};

}  // namespace os::ui
