#pragma once
// A window: the root of one view tree, at a level (normal, alert) that orders it among the other
// windows. The application lists windows in creation order; the key window takes typed text.
// A window's root controller's view fills it. Main thread only.
#include "os/ui/View.h"

namespace os::ui {

class ViewController;

inline constexpr double kWindowLevelNormal = 0;
inline constexpr double kWindowLevelStatusBar = 1000;
inline constexpr double kWindowLevelAlert = 2000;

class Window : public View {
 public:
  // A window of the main screen's bounds unless given; hidden until made visible.
  static Ref<Window> make();
  static Ref<Window> make(const Rect& frame);
  explicit Window(const Rect& frame);

  double windowLevel() const { return level_; }
  void setWindowLevel(double level);

  // Shown and key.
  void makeKeyAndVisible();
  void makeKeyWindow();
  bool isKeyWindow() const;

  ViewController* rootViewController() const { return root_.get(); }
  // The controller's view becomes the window's (only) root content, filling the window.
  void setRootViewController(const Ref<ViewController>& controller);

  // Between screen points and the window's own: the window's centre and transform (a turned or
  // scaled window) as well as its place.
  Point windowPointFromScreen(Point p) const;
  Point screenPointFromWindow(Point p) const;

  ViewKind kind() const override { return ViewKind::Window; }
  Window* window() const override { return const_cast<Window*>(this); }
  // A window's next responder is the application.
  Responder* nextResponder() const override;

 protected:
  ~Window() override;

 private:
  double level_ = kWindowLevelNormal;
  Ref<ViewController> root_;
};

}  // namespace os::ui
