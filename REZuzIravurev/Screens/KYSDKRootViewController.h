#pragma once
// The one screen container every full-size SDK page opens in: a dimmed full-screen backdrop over
// the game's controller, a content area with rounded corners holding a navigation stack of pages,
// and a dismiss button at the content area's top right. While shown it is the current container
// (held by the class) and the game's own gesture recognisers are off. Closing is deferred to the
// main queue. The layout is fixed when the container is made or shown, for the status bar's
// orientation of that moment. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/Screens/KYLoginTipViews.h"
#include "REZuzIravurev/UI/KYButton.h"
#include "REZuzIravurev/UI/KYRootHitTestView.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/NavigationController.h"

class KYUIGenerator;

// The content area's navigation stack: it rotates exactly when the game's window does.
class KYNavigationController : public os::ui::NavigationController {
 public:
  explicit KYNavigationController(const os::Ref<os::ui::ViewController>& root)
      : os::ui::NavigationController(root) {}
  bool shouldAutorotateToInterfaceOrientation(int orientation) override;
  bool shouldAutorotate() override;
  int supportedInterfaceOrientations() override;
};

class KYSDKRootViewController : public KYBaseViewController {
 public:
  static constexpr double kDismissButtonSize = 42;
  static constexpr double kCornerRadius = 10;

  // The current container, or null.
  static KYSDKRootViewController* currentSDKRootViewController();
  // Lets go of the current container.
  static void dismissCurrent();

  // Builds the whole view tree for `root`; shows nothing.
  explicit KYSDKRootViewController(const os::Ref<os::ui::ViewController>& root);
  ~KYSDKRootViewController() override;

  // Over the game's controller as its top subview, current, the game's gestures off. Nothing when
  // this container is current already.
  void show();
  // Queued on the main queue: removes the view, lets go of the parent controller, stops being
  // current, and switches the game's gestures on again when no container is current then.
  void dismiss();

  // Shown first when it is not the current container: a new account login page for `account`
  // pushed on the content stack, animated.
  void showWithTarVoLoginWithAccount(const std::string& account);
  // Shown first when it is not the current container: the outside-account login page of `type`
  // presented over the game's controller, animated (over the container, not in it).
  void showWithThirdPartyLogin(int type);

  bool hideDismissButton() const { return hideDismissButton_; }
  void setHideDismissButton(bool hide);
  int dismissButtonPositionType() const { return 0; }
  void setDismissButtonPositionType(int) {}

  // The logging-in tip in place of the content (made on first use, its text set again each time).
  void showLoginLoadingTipViewWithNick(const std::optional<std::string>& nick, bool isTemp);
  void hideLoginLoadingTipView();

  void resetFrameWithOrientation(int orientation);
  static os::ui::Rect viewFrameWithOrientation(int orientation);
  static os::ui::Rect getContentFrameWithOrientation(int orientation);
  static os::ui::Rect getDismissButtonFrameWithOrientation(int orientation);
  static os::ui::Transform viewTransformWithOrientation(int orientation);
  void deviceOrientationDidChange() override;
  void willRotateToInterfaceOrientation(int orientation, double duration) override;

  void dismissTriggered() { closeWithNotfication(); }
  // KYCloseSettingViewNotice: posts kKyCPLeaveSettingNotification from the main queue, then
  // closes (the removal is queued behind the post).
  void closeMessage();
  static void disableGameGestures(const std::vector<os::Ref<os::ui::GestureRecognizer>>& recognizers);
  static void enableGameGestures(const std::vector<os::Ref<os::ui::GestureRecognizer>>& recognizers);

  os::ui::ViewController* rootViewController() const { return root_.get(); }
  KYNavigationController* contentController() const { return content_.get(); }
  KYRootHitTestView* hitTestView() const { return hitTestView_; }
  os::ui::Button* dismissButton() const { return dismissButton_; }
  KYLoginLoadingTipView* loginLoadingTipView() const { return loadingTip_.get(); }

  void loadView() override;
  void viewDidLoad() override;
  void viewDidUnload() override { hitTestView_ = nullptr; }

 private:
  KYUIGenerator* uiGenerator_;
  bool hideDismissButton_ = false;
  KYRootHitTestView* hitTestView_ = nullptr;  // the view tree owns it
  os::Ref<os::ui::ViewController> root_;
  os::Ref<KYNavigationController> content_;
  os::ui::Button* dismissButton_ = nullptr;  // the view tree owns it
  os::Ref<KYLoginLoadingTipView> loadingTip_;
  os::Subscription closeNotice_;
};
