#pragma once
// A controller of one view: the view is made on first use (loadView, then viewDidLoad), told when
// it will and did appear and disappear, may have child controllers, answers rotation questions
// and presents other controllers modally over itself. The controller retains its view; the view's
// link back to it is weak. Main thread only.
#include <functional>
#include <vector>

#include "os/ui/Responder.h"
#include "os/ui/View.h"

namespace os::ui {

class NavigationController;

// Interface orientations and their masks (1 << orientation).
enum InterfaceOrientation : int {
  kOrientationPortrait = 1,
  kOrientationPortraitUpsideDown = 2,
  kOrientationLandscapeRight = 3,
  kOrientationLandscapeLeft = 4,
};
inline constexpr int kOrientationMaskPortrait = 1 << kOrientationPortrait;
inline constexpr int kOrientationMaskAll = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4);
inline constexpr int kOrientationMaskAllButUpsideDown = (1 << 1) | (1 << 3) | (1 << 4);

class ViewController : public Responder {
 public:
  static Ref<ViewController> make() { return os::make<ViewController>(); }
  ViewController() = default;

  // ---- the view ----
  // The view, loaded first when there is none yet.
  View* view();
  // Replaces the view (null unloads it; the next view() loads again).
  void setView(const Ref<View>& view);
  bool isViewLoaded() const { return static_cast<bool>(view_); }
  View* viewIfLoaded() const { return view_.get(); }
  // Makes the view; the default is a plain view of the main screen's bounds.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool) {}
  virtual void viewDidAppear(bool) {}
  virtual void viewWillDisappear(bool) {}
  virtual void viewDidDisappear(bool) {}
  virtual void viewWillLayoutSubviews() {}
  virtual void didReceiveMemoryWarning() {}
  virtual void viewDidUnload() {}
  bool wantsFullScreenLayout() const { return fullScreen_; }
  void setWantsFullScreenLayout(bool on) { fullScreen_ = on; }

  // ---- rotation ----
  virtual bool shouldAutorotateToInterfaceOrientation(int orientation) { return orientation == kOrientationPortrait; }
  virtual bool shouldAutorotate() { return true; }
  virtual int supportedInterfaceOrientations() { return kOrientationMaskAllButUpsideDown; }
  virtual void willRotateToInterfaceOrientation(int, double) {}
  virtual void didRotateFromInterfaceOrientation(int) {}
  // The orientation the controller's interface is shown in: the status bar's when the status bar
  // last turned to one the controller allows as a window's root (or inside one), else the one it
  // was shown in before; the status bar's until it first turns.
  int interfaceOrientation() const;

  // ---- containment ----
  ViewController* parentViewController() const { return parent_; }
  const std::vector<Ref<ViewController>>& childViewControllers() const { return children_; }
  void addChildViewController(const Ref<ViewController>& child);
  void removeFromParentViewController();
  virtual void willMoveToParentViewController(ViewController*) {}
  virtual void didMoveToParentViewController(ViewController*) {}
  // The navigation controller this is on the stack of (itself or an ancestor's), or null.
  NavigationController* navigationController() const;

  // ---- modal presentation ----
  // The controller's view covers the presenter's window; the presenter's top view disappears.
  // `completion` runs once, after the appear calls.
  void presentViewController(const Ref<ViewController>& controller, bool animated,
                             std::function<void()> completion = nullptr);
  // Dismisses what this controller presents (or, when it presents nothing, itself from its
  // presenter); `completion` runs once after the disappear calls.
  void dismissViewController(bool animated, std::function<void()> completion = nullptr);
  ViewController* presentedViewController() const { return presented_.get(); }
  ViewController* presentingViewController() const { return presenting_; }

  // The next responder: the view's superview, else the parent or presenting controller.
  Responder* nextResponder() const override;

  // Tells this controller (and its children) that its view will/did appear or disappear.
  void beginAppearance(bool appearing, bool animated);
  void endAppearance(bool animated);
  // Between did appear and will disappear.
  bool isVisible() const { return visible_; }

 protected:
  // The child whose view is shown as part of this one's and appears with it (a navigation
  // controller's top controller); null for none.
  virtual ViewController* appearanceChild() const { return nullptr; }

 protected:
  ~ViewController() override;

 private:
  friend class NavigationController;
  friend class Application;  // turns the interfaces with the status bar
  Ref<View> view_;
  bool fullScreen_ = false;
  bool appearing_ = false;  // between will and did
  bool visible_ = false;
  int orientation_ = 0;  // 0: never turned
  ViewController* parent_ = nullptr;
  std::vector<Ref<ViewController>> children_;
  Ref<ViewController> presented_;
  ViewController* presenting_ = nullptr;
};

}  // namespace os::ui
