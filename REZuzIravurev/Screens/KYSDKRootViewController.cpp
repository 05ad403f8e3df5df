/*
 * Lays the SDK's pages over the game: a dimmed view holds a navigation stack of fixed size,
 * centred, with a dismiss button on top. One static slot names the current container and owns it,
 * so showing a second one retires the first. show() attaches the container to the game's
 * controller, fills the slot and turns the game's gestures off; dismiss() undoes this on a later
 * turn of the main run loop. Frames are computed from the status bar orientation and set again
 * whenever it may have changed.
 */
#include "REZuzIravurev/Screens/KYSDKRootViewController.h"

#include <numbers>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Screens/Login/KYLoginExtViewController.h"
#include "REZuzIravurev/Screens/Login/KYThirdPartyLoginViewController.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "os/foundation/Notification.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/Application.h"
#include "os/ui/Layer.h"
#include "os/ui/Screen.h"
#include "os/ui/Window.h"

using os::Ref;
using os::ui::Rect;

namespace {

// A function-local static, made at first use; the reference in it keeps the shown container alive
// without help from the caller.
Ref<KYSDKRootViewController>& currentContainer() {
  static Ref<KYSDKRootViewController> current;
  return current;
}

// 3 and 4 are UIKit's two landscape values; any other value, 0 for unknown included, is laid out
// as portrait.
bool containerLandscape(int orientation) { return orientation == 3 || orientation == 4; }

int statusBarOrientation() { return os::ui::Application::shared().statusBarOrientation(); }

// Covers the recognizers attached to the game controller's own view; with no game controller there
// is nothing to switch.
void setGameGestures(bool enabled) {
  os::ui::ViewController* game = KYBaseViewController::gameViewController();
  if (!game) return;
  const auto recognizers = game->view()->gestureRecognizers();
  if (enabled)
    KYSDKRootViewController::enableGameGestures(recognizers);
  else
    KYSDKRootViewController::disableGameGestures(recognizers);
}

}  // namespace

// Rotation follows the root controller of the first window, so the SDK's pages turn only where the
// game does. Without such a controller the navigation controller's own answer stands; the two
// methods below work the same way.
bool KYNavigationController::shouldAutorotateToInterfaceOrientation(int orientation) {
  os::ui::ViewController* root = KYBaseViewController::firstWindowRootController();
  return root ? root->shouldAutorotateToInterfaceOrientation(orientation)
              : os::ui::NavigationController::shouldAutorotateToInterfaceOrientation(orientation);
}

bool KYNavigationController::shouldAutorotate() {
  os::ui::ViewController* root = KYBaseViewController::firstWindowRootController();
  return root ? root->shouldAutorotate() : os::ui::NavigationController::shouldAutorotate();
}

int KYNavigationController::supportedInterfaceOrientations() {
  os::ui::ViewController* root = KYBaseViewController::firstWindowRootController();
  return root ? root->supportedInterfaceOrientations() : os::ui::NavigationController::supportedInterfaceOrientations();
}

KYSDKRootViewController* KYSDKRootViewController::currentSDKRootViewController() { return currentContainer().get(); }

// Only empties the slot. Taking the view off the screen and restoring the gestures is the work of
// dismiss(), which calls this.
void KYSDKRootViewController::dismissCurrent() { currentContainer().reset(); }

// The generator and the root page are set in the initializer list because loadView() needs both,
// and view() in the body can bring it on.
KYSDKRootViewController::KYSDKRootViewController(const Ref<os::ui::ViewController>& root)
    : uiGenerator_(KYUIGenerator::kyUIGenerator()), root_(root) {
  view()->setFrame(os::ui::Screen::main().bounds);
  view()->setBackgroundColor(os::ui::Color::rgba(0, 0, 0, 0.5));
  view()->setAutoresizesSubviews(true);
  closeNotice_ = os::NotificationCenter::defaultCenter().observe(KYCloseSettingViewNotice, nullptr,
                                                                 [this](const os::Notification&) { closeMessage(); });
}

// Ends the subscription before the members go, as its callback uses this object.
KYSDKRootViewController::~KYSDKRootViewController() { closeNotice_.reset(); }

void KYSDKRootViewController::loadView() {
  os::ui::ViewController::loadView();
  os::ui::View* v = view();
  Ref<KYRootHitTestView> hit = KYRootHitTestView::make(v->bounds());
  // The content's frame is always set explicitly by orientation, so automatic resizing must not
  // move it as well.
  hit->setAutoresizesSubviews(false);
  v->addSubview(hit);
  // The local reference ends with this method; from then on the parent view keeps the object
  // alive, as it does the dismiss button below.
  hitTestView_ = hit.get();

  content_ = os::make<KYNavigationController>(root_);
  os::ui::View* area = content_->view();
  area->setFrame(getContentFrameWithOrientation(statusBarOrientation()));
  area->setBackgroundColor(os::ui::Color::clear());
  content_->setNavigationBarHidden(true);
  hit->addSubview(Ref<os::ui::View>(area));
  if (KYUIKitHelper::isIOS5Later()) addChildViewController(content_);
  // The rounding alone would not cut the pages' own views; clipping makes them follow the corners.
  area->layer()->setCornerRadius(kCornerRadius);
  area->setClipsToBounds(true);

  Ref<KYButton> button = uiGenerator_->kyButtonWithFrame(getDismissButtonFrameWithOrientation(statusBarOrientation()));
  button->setImage(KYResourceBundle::image("common_dismissbutton.png"), os::ui::kControlStateNormal);
  button->setImage(KYResourceBundle::image("common_dismissbutton_down.png"), os::ui::kControlStateHighlighted);
  button->addTarget(this, [this](os::ui::Control*, unsigned) { dismissTriggered(); }, os::ui::kControlEventTouchUpInside);
  // Applies a choice made through setHideDismissButton() before the button existed.
  button->setHidden(hideDismissButton_);
  // Added to the outer view after the content, so it lies above it and can overlap its edge
  // without being clipped.
  v->addSubview(button);
  dismissButton_ = button.get();
}

void KYSDKRootViewController::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  view()->setAutoresizingMask(os::ui::kFlexibleLeftMargin | os::ui::kFlexibleRightMargin | os::ui::kFlexibleTopMargin |
                              os::ui::kFlexibleBottomMargin);
  // The frames are set once more on a later turn of the run loop, from the orientation at that
  // time; the reference keeps the container alive until then.
  Ref<KYSDKRootViewController> self(this);
  os::RunLoop::main().post([self] { self->resetFrameWithOrientation(statusBarOrientation()); });
}

void KYSDKRootViewController::showWithTarVoLoginWithAccount(const std::string& account) {
  if (currentSDKRootViewController() != this) show();
  Ref<KYLoginExtViewController> form = os::make<KYLoginExtViewController>();
  form->setAccount(account);
  view();  // the content stack is made with the view
  content_->pushViewController(form, true);
}

void KYSDKRootViewController::showWithThirdPartyLogin(int type) {
  if (currentSDKRootViewController() != this) show();
  // Presented by the game's controller and not pushed onto the content stack; without a game
  // controller no page appears.
  if (os::ui::ViewController* game = gameViewController())
    game->presentViewController(os::make<KYThirdPartyLoginViewController>(type), true);
}

void KYSDKRootViewController::setHideDismissButton(bool hide) {
  hideDismissButton_ = hide;
  if (dismissButton_ && dismissButton_->isHidden() != hide) dismissButton_->setHidden(hide);
}

// ---- layout ----

Rect KYSDKRootViewController::viewFrameWithOrientation(int orientation) {
  return Rect(0, 0, KYUIKitHelper::kySDKScreenWidthWithOrientation(orientation),
              KYUIKitHelper::kySDKScreenHeightWithOrientation(orientation));
}

// The screen bounds are taken as portrait, so landscape swaps the sides. On a 320 by 480 phone,
// portrait gives x = (320 - 300) / 2 = 10 and y = (480 - 446) / 2 = 17; landscape gives x = (480 -
// 446) / 2 = 17 and y = (320 - 300) / 2 = 10.
Rect KYSDKRootViewController::getContentFrameWithOrientation(int orientation) {
  const Rect b = os::ui::Screen::main().bounds;
  const double W = b.size.width, H = b.size.height;
  const bool landscape = containerLandscape(orientation);
  if (KYUIKitHelper::deviceIsIPad())
    return landscape ? Rect((H - 650) / 2, (W - 550) / 2, 650, 550) : Rect((W - 650) / 2, (H - 550) / 2, 650, 550);
  return landscape ? Rect((H - 446) / 2, (W - 300) / 2, 446, 300) : Rect((W - 300) / 2, (H - 446) / 2, 300, 446);
}

// Tied to the content frame, so both must change together. On a 480-point-high phone, landscape
// gives x = 17 + 446 + 6 - 42 = 427 and portrait y = 17 - 6 = 11. The tablet's figures are
// constants: on a 768 by 1024 screen they put the button 14 points above the content, at 223
// against 237 and 95 against 109.
Rect KYSDKRootViewController::getDismissButtonFrameWithOrientation(int orientation) {
  const Rect b = os::ui::Screen::main().bounds;
  const double H = b.size.height;
  const bool landscape = containerLandscape(orientation);
  if (KYUIKitHelper::deviceIsIPad())
    return landscape ? Rect(810, 95, kDismissButtonSize, kDismissButtonSize)
                     : Rect(681, 223, kDismissButtonSize, kDismissButtonSize);
  return landscape ? Rect((H - 446) / 2 + 446 + 6 - 42, 3, kDismissButtonSize, kDismissButtonSize)
                   : Rect(274, (H - 446) / 2 - 6, kDismissButtonSize, kDismissButtonSize);
}

// A half turn for upside down, a quarter and three quarters for the two landscapes; unknown values
// leave the view unrotated.
os::ui::Transform KYSDKRootViewController::viewTransformWithOrientation(int orientation) {
  switch (orientation) {
    case 1: return os::ui::Transform::rotation(0);
    case 2: return os::ui::Transform::rotation(std::numbers::pi);
    case 3: return os::ui::Transform::rotation(std::numbers::pi / 2);
    case 4: return os::ui::Transform::rotation(3 * std::numbers::pi / 2);
    default: return os::ui::Transform::identity();
  }
}

void KYSDKRootViewController::resetFrameWithOrientation(int orientation) {
  // The outer frame goes first, because the hit-test view copies the bounds that follow from it.
  view()->setFrame(viewFrameWithOrientation(orientation));
  if (hitTestView_) hitTestView_->setFrame(view()->bounds());
  content_->view()->setFrame(getContentFrameWithOrientation(orientation));
  if (dismissButton_) dismissButton_->setFrame(getDismissButtonFrameWithOrientation(orientation));
}

void KYSDKRootViewController::deviceOrientationDidChange() { resetFrameWithOrientation(statusBarOrientation()); }

void KYSDKRootViewController::willRotateToInterfaceOrientation(int orientation, double duration) {
  KYBaseViewController::willRotateToInterfaceOrientation(orientation, duration);
  // Closes the keyboard before the turn, whichever field on the pages holds it.
  view()->endEditing(true);
}

// ---- showing and closing ----

void KYSDKRootViewController::show() {
  Ref<KYSDKRootViewController> self(this);
  // Showing the current container again is harmless: it is not attached twice and does not dismiss
  // itself.
  if (currentContainer().get() == this) return;
  view()->setFrame(viewFrameWithOrientation(statusBarOrientation()));
  os::ui::ViewController* game = gameViewController();
  if (game) {
    // Controller containment exists from iOS 5 on; earlier systems get the view alone.
    if (KYUIKitHelper::isIOS5Later()) game->addChildViewController(self);
    game->view()->addSubview(Ref<os::ui::View>(view()));
  }
  // The pages appear with the container (and disappear with it), as pages shown on screen do.
  if (!content_->isVisible()) {
    content_->beginAppearance(true, false);
    content_->endAppearance(false);
  }
  // dismiss() only queues its work. By the time that runs, the slot already holds the new
  // container, so the old one neither clears the slot nor turns the game's gestures back on.
  if (Ref<KYSDKRootViewController> previous = currentContainer()) {
    previous->dismiss();
    currentContainer().reset();
  }
  currentContainer() = self;
  // The container's view lies inside the game's view, whose recognizers would otherwise also see
  // touches meant for the SDK's pages.
  setGameGestures(false);
}

void KYSDKRootViewController::dismiss() {
  Ref<KYSDKRootViewController> self(this);
  // The slot and the view are still unchanged when dismiss() returns. The captured reference keeps
  // the container alive until the queued work is done, even if the slot is emptied first.
  os::RunLoop::main().post([self] {
    if (self->content_ && self->content_->isVisible()) {
      self->content_->beginAppearance(false, false);
      self->content_->endAppearance(false);
    }
    self->view()->removeFromSuperview();
    if (KYUIKitHelper::isIOS5Later()) self->removeFromParentViewController();
    // Compared first because another container may have taken the slot since the call was queued.
    if (currentContainer() == self) dismissCurrent();
    // A container that replaced this one keeps the game's gestures off.
    if (!currentContainer()) setGameGestures(true);
  });
}

void KYSDKRootViewController::closeMessage() {
  Ref<KYSDKRootViewController> self(this);
  os::RunLoop::main().post([self] {
    // Observers hear of the leaving before the container starts to close.
    os::NotificationCenter::defaultCenter().post(kKyCPLeaveSettingNotification);
    self->close();
  });
}

void KYSDKRootViewController::disableGameGestures(const std::vector<Ref<os::ui::GestureRecognizer>>& recognizers) {
  for (const auto& r : recognizers) r->setEnabled(false);
}

void KYSDKRootViewController::enableGameGestures(const std::vector<Ref<os::ui::GestureRecognizer>>& recognizers) {
  for (const auto& r : recognizers) r->setEnabled(true);
}

// ---- the logging-in tip ----

void KYSDKRootViewController::showLoginLoadingTipViewWithNick(const std::optional<std::string>& nick, bool isTemp) {
  // Also ensures that content_ exists, since show() loads the view that creates it.
  if (currentContainer().get() != this) show();
  content_->view()->setHidden(true);
  // The tip is made once and reused; setNick() then brings a reused one up to date with this
  // login.
  if (!loadingTip_) loadingTip_ = os::make<KYLoginLoadingTipView>(nick, isTemp, nullptr);
  loadingTip_->setNick(nick, isTemp);
  // Goes into the outer view, because the content view has just been hidden.
  loadingTip_->showInView(view(), true);
}

void KYSDKRootViewController::hideLoginLoadingTipView() {
  // Brings back the pages hidden for the tip. The tip only leaves the screen and is kept for the
  // next login.
  content_->view()->setHidden(false);
  if (loadingTip_) loadingTip_->removeFromSuperview();
}
