/*
 * Supplies what the SDK's pages inherit: answers to rotation questions, closing, messages and the
 * shift above the keyboard. Closing and scrolling act on the current KYSDKRootViewController, not
 * on the page's own view. The text field and text view callbacks meet in beganEditing and
 * endedEditing, which share one lock. The page returns to y 0 through the will-hide notification
 * that the constructor subscribes to, so a hide posted by endedEditing and one from elsewhere take
 * the same path.
 */
#include "REZuzIravurev/Screens/KYBaseViewController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Login/KYLoginManager.h"
#include "REZuzIravurev/Screens/KYSDKRootViewController.h"
#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/UI/KYTopBarView.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "os/foundation/Notification.h"
#include "os/foundation/RunLoop.h"
#include "os/input/Keyboard.h"
#include "os/ui/Animation.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/Screen.h"
#include "os/ui/Window.h"

namespace {

bool landscapeOrientation(int orientation) { return orientation == 3 || orientation == 4; }

os::ui::Window* firstWindow() {
  const auto& windows = os::ui::Application::shared().windows();
  return windows.empty() ? nullptr : windows.front();
}

}  // namespace

KYBaseViewController::KYBaseViewController() {
  // The null sender lets in the notification whoever posts it, endedEditing included. The callback
  // keeps a raw this, so the subscription must end with the page, in the destructor.
  keyboardHide_ = os::NotificationCenter::defaultCenter().observe(
      os::input::kKeyboardWillHideNotification, nullptr, [this](const os::Notification&) { keyboardWillDismiss(); });
}

KYBaseViewController::~KYBaseViewController() {
  // Only a target that is this very page: another page of the same kind may be waiting for it.
  KYLoginManager& manager = KYLoginManager::instance();
  if (manager.kyTarget().get() == this) manager.setKyTarget(nullptr);
  keyboardHide_.reset();
}

void KYBaseViewController::loadView() { os::ui::ViewController::loadView(); }

void KYBaseViewController::viewDidLoad() { view()->setBackgroundColor(os::ui::Color::white(1)); }

os::ui::ViewController* KYBaseViewController::firstWindowRootController() {
  os::ui::Window* window = firstWindow();
  if (!window) window = os::ui::Application::shared().keyWindow();
  return window ? window->rootViewController() : nullptr;
}

os::ui::ViewController* KYBaseViewController::gameViewController() {
  return os::ui::Application::shared().gameViewController();
}

bool KYBaseViewController::shouldAutorotateToInterfaceOrientation(int orientation) {
  // If the page is itself the root controller, asking the root would call this same method again
  // without end, so the base class answers instead. The next two methods keep the same guard.
  os::ui::ViewController* root = firstWindowRootController();
  return root && root != this ? root->shouldAutorotateToInterfaceOrientation(orientation)
                              : os::ui::ViewController::shouldAutorotateToInterfaceOrientation(orientation);
}

bool KYBaseViewController::shouldAutorotate() {
  os::ui::ViewController* root = firstWindowRootController();
  return root && root != this ? root->shouldAutorotate() : os::ui::ViewController::shouldAutorotate();
}

int KYBaseViewController::supportedInterfaceOrientations() {
  os::ui::ViewController* root = firstWindowRootController();
  return root && root != this ? root->supportedInterfaceOrientations()
                              : os::ui::ViewController::supportedInterfaceOrientations();
}

os::ui::Transform KYBaseViewController::transformForOrientation() {
  switch (os::ui::Application::shared().statusBarOrientation()) {
    case 2: return os::ui::Transform::rotation(-std::numbers::pi);
    case 3: return os::ui::Transform::rotation(std::numbers::pi / 2);
    case 4: return os::ui::Transform::rotation(3 * std::numbers::pi / 2);
    default: return os::ui::Transform::identity();
  }
}

void KYBaseViewController::sizeToFitOrientation(bool transform) {
  os::ui::NavigationController* navigation = navigationController();
  os::ui::Window* key = os::ui::Application::shared().keyWindow();
  if (!navigation || !key) return;
  os::ui::View* v = navigation->view();
  if (transform) v->setTransform(transformForOrientation());
  os::ui::Point c = key->center();
  switch (os::ui::Application::shared().statusBarOrientation()) {
    // The axis that moves depends on the orientation: from a centre of (160, 240), case 3 gives
    // (146, 240), case 4 (174, 240), case 2 (160, 226) and the default (160, 254).
    case 3: c.x -= 14; break;
    case 4: c.x += 14; break;
    case 2: c.y -= 14; break;
    default: c.y += 14; break;
  }
  v->setCenter(c);
}

void KYBaseViewController::deviceOrientationDidChange() {
  if (topBarView_) topBarView_->layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
}

void KYBaseViewController::close() {
  if (KYSDKRootViewController* current = KYSDKRootViewController::currentSDKRootViewController()) current->dismiss();
}

void KYBaseViewController::closeWithNotfication() {
  os::NotificationCenter::defaultCenter().post(kKyCPLoginNotification, nullptr, nlohmann::ordered_json{{"error_code", -12}});
  close();
}

void KYBaseViewController::back() {
  if (os::ui::NavigationController* navigation = navigationController()) navigation->popViewController(true);
}

void KYBaseViewController::showError(const std::optional<std::string>& text) {
  if (!text || text->empty()) return;
  // The task runs later, when the caller's string may be gone, so it carries its own copy. It does
  // not capture the page, which may be destroyed before the toast appears.
  std::string message = *text;
  os::RunLoop::main().post([message] { KYMessageTipView::showInTopWindowWithMessage(message); });
}

void KYBaseViewController::showLoadingAnimated(bool animated) {
  if (os::ui::Window* window = firstWindow()) os::ui::ProgressOverlay::showOn(window, animated);
}

void KYBaseViewController::hideLoadingAnimated(bool animated) {
  if (os::ui::Window* window = firstWindow()) os::ui::ProgressOverlay::hideAllOn(window, animated);
}

// ---- the keyboard ----

void KYBaseViewController::beganEditing(const os::ui::View* field) {
  // While the lock is set, a further begin leaves before the scroll and the post, so the page
  // stays where the first field put it until endedEditing clears the lock.
  if (keyboardLock_) return;
  scrollViewWithFirstResponder(field, true);
  os::NotificationCenter::defaultCenter().post(os::input::kKeyboardDidShowNotification, this);
  keyboardLock_ = true;
}

void KYBaseViewController::endedEditing() {
  // This post is what brings the page down again: the constructor's subscription turns it into a
  // scroll to 0. Without an earlier beganEditing the lock is clear and nothing is posted.
  if (keyboardLock_) os::NotificationCenter::defaultCenter().post(os::input::kKeyboardWillHideNotification, this);
  keyboardLock_ = false;
}

void KYBaseViewController::textFieldDidBeginEditing(os::ui::TextField* field) { beganEditing(field); }
void KYBaseViewController::textFieldDidEndEditing(os::ui::TextField*) { endedEditing(); }
void KYBaseViewController::textViewDidBeginEditing(os::ui::TextView* view) { beganEditing(view); }
void KYBaseViewController::textViewDidEndEditing(os::ui::TextView*) { endedEditing(); }

void KYBaseViewController::keyboardWillDismiss() { scrollViewWithDistance(0); }

void KYBaseViewController::scrollViewWithFirstResponder(const os::ui::View* field, bool keyboardShow) {
  scrollViewWithDistance(keyboardShow ? getScrollDistanceWithFirstResponder(field) : 0);
}

void KYBaseViewController::scrollViewWithDistance(double distance) {
  KYSDKRootViewController* current = KYSDKRootViewController::currentSDKRootViewController();
  if (!current) return;
  // The animation block holds its own reference, so the view stays alive even if the container
  // lets go of it first.
  os::Ref<os::ui::View> page(current->view());
  os::ui::animate(kScrollDuration, [page, distance] {
    os::ui::Rect frame = page->frame();
    frame.origin.y = distance;
    page->setFrame(frame);
  });
}

double KYBaseViewController::getScrollDistanceWithFirstResponder(const os::ui::View* field) const {
  KYSDKRootViewController* current = KYSDKRootViewController::currentSDKRootViewController();
  if (!field || !current) return 0;
  // Coordinates inside the container's view do not depend on that view's own y, so a page already
  // moved up gives the same bottom edge and its shift is not counted twice.
  const os::ui::Rect inPage = field->convertRectTo(field->bounds(), current->view());
  const double bottom = inPage.maxY();
  const os::ui::Rect app = os::ui::Screen::applicationFrame();
  const double visible =
      landscapeOrientation(os::ui::Application::shared().statusBarOrientation()) ? app.size.width : app.size.height;
  // On a phone in portrait, with a frame 460 high and a field ending at 300, this is 460 − (252 +
  // 300) = −92, so the page rises by 92. A field ending at 150 gives 58, which the minimum turns
  // into 0, so the page is never pushed down.
  return std::min(0.0, visible - (getKeyboardMaxHeight() + bottom));
}

double KYBaseViewController::getKeyboardMaxHeight() {
  if (KYUIKitHelper::deviceIsIPad()) return kPadKeyboardHeight;
  return landscapeOrientation(os::ui::Application::shared().statusBarOrientation()) ? kPhoneLandscapeKeyboardHeight
                                                                                    : kPhonePortraitKeyboardHeight;
}

os::Ref<os::Object> NSNullToNil(const os::Ref<os::Object>& value) {
  // The placeholder is recognised by identity with the shared null object, not by its content; an
  // empty reference skips the test and comes back as it is.
  if (value && value.get() == os::Null::null().get()) return nullptr;
  return value;
}
