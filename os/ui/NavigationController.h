#pragma once
// A stack of controllers of which the top one's view is shown inside this controller's view,
// below a navigation bar (44 pt, unless hidden). Push, pop, pop to the root and a new stack tell
// the controllers that leave and come their disappear and appear calls in order (the leaving one
// will disappear, the coming one will appear, then did disappear, did appear), and the delegate
// that a controller was shown. Main thread only.
#include <functional>
#include <vector>

#include "os/ui/ViewController.h"

namespace os::ui {

class NavigationController : public ViewController {
 public:
  static Ref<NavigationController> make(const Ref<ViewController>& root = nullptr) {
    return os::make<NavigationController>(root);
  }
  explicit NavigationController(const Ref<ViewController>& root = nullptr);

  static constexpr double kBarHeight = 44;

  const std::vector<Ref<ViewController>>& viewControllers() const { return stack_; }
  void setViewControllers(std::vector<Ref<ViewController>> controllers, bool animated);
  ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
  // The top controller, or what it presents.
  ViewController* visibleViewController() const;

  void pushViewController(const Ref<ViewController>& controller, bool animated);
  // The popped controller, or null when only the root is left.
  Ref<ViewController> popViewController(bool animated);
  std::vector<Ref<ViewController>> popToRootViewController(bool animated);
  std::vector<Ref<ViewController>> popToViewController(const ViewController* controller, bool animated);

  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated = false);
  // The bar (a view of the controller's view; hidden with the bar).
  View* navigationBar();

  // Told after a controller was shown as the top one.
  std::function<void(NavigationController&, ViewController&, bool animated)> didShowViewController;

  void loadView() override;
  void viewWillLayoutSubviews() override;

 protected:
  ~NavigationController() override;
  ViewController* appearanceChild() const override { return topViewController(); }

 private:
  // Shows `to` in place of `from` (either may be null), with the appearance calls when visible.
  void transition(ViewController* from, ViewController* to, bool animated);
  Rect contentFrame();

  std::vector<Ref<ViewController>> stack_;
  bool barHidden_ = false;
  Ref<View> bar_;
};

}  // namespace os::ui
