/*
 * Shows messages that hide themselves after a fade, and loading messages that stay until stopped.
 * The timed ones go through fadeOut, which ends in showEnd directly or by way of stopImageM; the
 * loading ones end through stopActivity. showEnd is where the lock is released and the view
 * hidden, so a new way of closing the view must reach it too. Which child views exist depends on
 * the constructor used, hence the null checks on the spinner and the icon.
 */
#include "REZuzIravurev/UI/KYMessageView.h"

#include <atomic>
#include <numbers>

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/ui/Animation.h"
#include "os/ui/Application.h"
#include "os/ui/Layer.h"
#include "os/ui/Screen.h"

// The spinner and the icon share nearly the same spot above the text. The icon starts hidden and
// is revealed by showImageMessage, while the spinner waits for one of the activity calls.
KYMessageView::KYMessageView(const os::ui::Rect& frame) : os::ui::ImageView(frame) {
  setUserInteractionEnabled(false);
  setImage(KYResourceBundle::image("KY_collectedJumpView.png"));
  labelMessage_ = os::ui::Label::make(os::ui::Rect(0, 30, 162, 57), "已添加收藏");
  labelMessage_->setFont(os::ui::Font::system(15));
  labelMessage_->setTextColor(os::ui::Color::white(1));
  labelMessage_->setNumberOfLines(0);
  labelMessage_->setTextAlignment(os::ui::TextAlignment::Center);
  labelMessage_->setBackgroundColor(os::ui::Color::clear());
  addSubview(labelMessage_);
  setHidden(true);
  activityView_ = os::make<os::ui::ActivityIndicatorView>(os::ui::Rect(70, 20, 20, 20),
                                                          os::ui::ActivityIndicatorStyle::WhiteLarge);
  addSubview(activityView_);
  imageViewReminder_ = os::ui::ImageView::make(os::ui::Rect(70, 15, 20, 20));
  imageViewReminder_->setHidden(true);
  addSubview(imageViewReminder_);
}

KYMessageView::KYMessageView(Form form, const std::string& message)
    : os::ui::ImageView(form == Form::Message ? os::ui::Rect(0, 0, 200, 100) : os::ui::Rect(0, 0, 70, 70)) {
  layer()->setCornerRadius(10);
  const bool loading = form == Form::Loading;
  labelMessage_ = os::ui::Label::make(loading ? os::ui::Rect(10, 50, 50, 20) : os::ui::Rect(10, 10, 180, 80), message);
  labelMessage_->setNumberOfLines(0);
  labelMessage_->setTextAlignment(os::ui::TextAlignment::Center);
  labelMessage_->setBackgroundColor(os::ui::Color::clear());
  labelMessage_->setTextColor(os::ui::Color::white(1));
  labelMessage_->setFont(os::ui::Font::boldSystem(loading ? 16 : 20));
  addSubview(labelMessage_);
  if (loading) {
    activityView_ = os::ui::ActivityIndicatorView::make(os::ui::ActivityIndicatorStyle::WhiteLarge);
    os::ui::Size s = activityView_->bounds().size;
    // Must run before the view is moved to the screen's middle: here the centre is still that of
    // the 70 x 70 frame, so x is 35 and a spinner 20 wide starts at 25.
    activityView_->setFrame(os::ui::Rect(center().x - s.width / 2, 10, s.width, s.height));
    addSubview(activityView_);
  }
  alertWindow_ = os::ui::Window::make(os::ui::Rect());
  alertWindow_->setWindowLevel(os::ui::kWindowLevelAlert);
  alertWindow_->makeKeyAndVisible();
  os::ui::Rect screen = os::ui::Screen::main().bounds;
  setCenter(os::ui::Point{screen.midX(), screen.midY()});
  setBackgroundColor(os::ui::Color::white(0.1, 0.75));
  alertWindow_->addSubview(os::Ref<os::ui::View>(this));
  // The message form is turned once, here; the loading form gets its turn in showActivity, each
  // time it is shown.
  if (!loading) {
    switch (os::ui::Application::shared().statusBarOrientation()) {
      case 2: setTransform(os::ui::Transform::rotation(std::numbers::pi)); break;
      case 3: setTransform(os::ui::Transform::rotation(std::numbers::pi / 2)); break;
      case 4: setTransform(os::ui::Transform::rotation(-std::numbers::pi / 2)); break;
      default: break;
    }
  }
  // makeKeyAndVisible made the alert window the key window; this gives key status to the
  // application's first window.
  const auto& windows = os::ui::Application::shared().windows();
  if (!windows.empty()) windows.front()->makeKeyWindow();
}

os::Ref<KYMessageView> KYMessageView::initWithMessage(const std::string& message) {
  return os::Ref<KYMessageView>(new KYMessageView(Form::Message, message));
}

os::Ref<KYMessageView> KYMessageView::initLoadingViewWithMessage(const std::string& message) {
  return os::Ref<KYMessageView>(new KYMessageView(Form::Loading, message));
}

namespace {
// A second pointer to the shared view, so that loadingViewIfMade can look for it without
// triggering its creation.
std::atomic<KYMessageView*> sharedLoadingView{nullptr};
}

// The text counts on the first call alone; to change it later, pass it to showActivityWithMessage
// or showZNTActivityWithMessage.
KYMessageView* KYMessageView::instanceOfLoadingViewWithMessage(const std::string& message) {
  // Made once, even under concurrent first calls; it lives with its window for the process.
  static KYMessageView* shared = [&] {
    KYMessageView* view = initLoadingViewWithMessage(message).detach();
    sharedLoadingView = view;
    return view;
  }();
  return shared;
}

KYMessageView* KYMessageView::loadingViewIfMade() { return sharedLoadingView; }

// Does nothing for a view without its own window or when called again after closing.
void KYMessageView::closeAlertWindow() {
  if (!alertWindow_) return;
  // Keeps the view alive to the end of the method, since leaving the window may drop the last
  // other reference to it.
  os::Ref<os::ui::View> keep(this);
  removeFromSuperview();
  alertWindow_->setHidden(true);
  alertWindow_ = nullptr;
}

// The whole duration is spent fading, with no time at full opacity first. The completion runs
// `then` whether or not the animation finished, and holds the view weakly so that a pending fade
// does not keep it alive.
void KYMessageView::fadeOut(double seconds, void (KYMessageView::*then)()) {
  os::Weak<KYMessageView> self(this);
  os::ui::animate(
      seconds, [this] { setAlpha(0); },
      [self, then](bool) {
        if (os::Ref<KYMessageView> view = self.lock()) {
          // Opacity is restored before the view is hidden by `then`, otherwise the next message
          // would be shown fully transparent.
          view->setAlpha(1);
          (view.get()->*then)();
        }
      });
}

// The lock is taken here and stays until stopImageM reaches showEnd at the end of the fade; calls
// made in between are dropped, not queued.
void KYMessageView::showImageMessage(const std::string& message, int seconds, int type) {
  if (lock_) return;
  lock_ = true;
  setHidden(false);
  labelMessage_->setText(message);
  // Only the favourites form has an icon view; the others show the text alone.
  if (imageViewReminder_) {
    imageViewReminder_->setHidden(false);
    // These numbers differ from those of KYMessageTipView: 0 is the error and 2 the reminder here,
    // and any other value gives success.
    const char* name = type == 0 ? "KyError.png" : type == 2 ? "KyReminder.png" : "KySuccess.png";
    imageViewReminder_->setImage(KYResourceBundle::image(name));
  }
  showOnTop();
  fadeOut(seconds, &KYMessageView::stopImageM);
}

// Neither checks nor takes the lock, unlike showImageMessage.
void KYMessageView::showMessage(const std::string& message, int seconds) {
  showOnTop();
  setHidden(false);
  labelMessage_->setText(message);
  fadeOut(seconds, &KYMessageView::showEnd);
}

void KYMessageView::show() {
  showOnTop();
  setHidden(false);
  fadeOut(2.0, &KYMessageView::showEnd);
}

void KYMessageView::showActivityWithMessage(const std::string& message) {
  labelMessage_->setText(message);
  showActivity();
}

// The turn is worked out afresh on each call, so a view kept for long follows the orientation at
// the time it is shown.
void KYMessageView::showActivity() {
  showOnTop();
  setHidden(false);
  setTransform(transformForOrientation());
  if (activityView_) activityView_->startAnimating();
}

// Takes the lock, so icon toasts on this view are dropped until stopActivity or another path to
// showEnd. The view's current turn is left as it is.
void KYMessageView::showZNTActivityWithMessage(const std::string& message) {
  showOnTop();
  lock_ = true;
  labelMessage_->setText(message);
  setHidden(false);
  if (activityView_) activityView_->startAnimating();
}

void KYMessageView::stopActivity() {
  if (activityView_) activityView_->stopAnimating();
  showEnd();
}

void KYMessageView::stopImageM() {
  if (imageViewReminder_) imageViewReminder_->setHidden(true);
  showEnd();
}

void KYMessageView::showEnd() {
  lock_ = false;
  setHidden(true);
}

// Reorders the view among its siblings; without a parent it does nothing.
void KYMessageView::showOnTop() {
  if (os::ui::View* parent = superview()) parent->bringSubviewToFront(this);
}

// The angles for 2 and 4 are written differently from the constructor's but give the same resting
// position: -180 degrees equals 180, and 270 equals -90.
os::ui::Transform KYMessageView::transformForOrientation() {
  switch (os::ui::Application::shared().statusBarOrientation()) {
    case 2: return os::ui::Transform::rotation(-std::numbers::pi);
    case 3: return os::ui::Transform::rotation(std::numbers::pi / 2);
    case 4: return os::ui::Transform::rotation(3 * std::numbers::pi / 2);
    default: return os::ui::Transform::identity();
  }
}
