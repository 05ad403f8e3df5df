/*
 * Builds the sign-in tips and moves them on and off the screen. The two top tips go through
 * KYTopTip::showOnTop, which places a tip, fades it in and schedules its hiding, so their callers
 * have nothing to clean up. The logging-in tip has no timer: its owner shows and hides it, and a
 * tap on cancel is only reported to the delegate. Fades hold a reference to their tip, so it
 * outlives its removal from the screen until they end.
 */
#include "REZuzIravurev/Screens/KYLoginTipViews.h"

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/Animation.h"
#include "os/ui/Application.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Layer.h"
#include "os/ui/Screen.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

using os::Ref;
using os::ui::Rect;

namespace {

// Null both when there is no window and when the first one has no root controller.
os::ui::ViewController* firstWindowRoot() {
  const auto& windows = os::ui::Application::shared().windows();
  return windows.empty() ? nullptr : windows.front()->rootViewController();
}

}  // namespace

// ---- showing and fading ----

bool KYTopTip::showOnTop(os::ui::View* tip, bool animated, void (*hide)(os::ui::View*, bool)) {
  os::ui::ViewController* root = firstWindowRoot();
  if (!root) return false;
  root->view()->addSubview(Ref<os::ui::View>(tip));
  const Rect app = os::ui::Screen::applicationFrame();
  const int orientation = os::ui::Application::shared().statusBarOrientation();
  // The application frame is read as portrait-based, so in landscape (3 and 4) its height is the
  // width the player sees. A frame of 300 by 480 gives a centre x of 240 in landscape. Vertically
  // the tip keeps its own place: a top of 10 and a height of 80 give a centre y of 50.
  const bool landscape = orientation == 3 || orientation == 4;
  const Rect own = tip->frame();
  tip->setCenter(os::ui::Point{(landscape ? app.size.height : app.size.width) / 2, own.minY() + own.size.height / 2});
  // The entrance fades in every case; the animated argument only reaches the hiding.
  fadeIn(tip, true);
  // The delayed call keeps the tip until it has hidden it.
  Ref<os::ui::View> kept(tip);
  // The time runs from this call, so the half second of fading in is part of it. The tip's type
  // supplies the hide function, as the views share no common hide method.
  os::RunLoop::main().after(kShownSeconds, [kept, animated, hide] { hide(kept.get(), animated); });
  return true;
}

void KYTopTip::fadeIn(os::ui::View* tip, bool animated) {
  if (!animated) {
    tip->setAlpha(1);
    return;
  }
  // Set outside the animation to give the fade its starting point.
  tip->setAlpha(0);
  Ref<os::ui::View> kept(tip);
  os::ui::animate(kFadeSeconds, [kept] { kept->setAlpha(1); });
}

void KYTopTip::fadeOut(os::ui::View* tip, bool animated) {
  // Taking the tip off its parent may release the last other reference, so one is held here. In
  // the animated case the removal waits for the completion, otherwise the tip would vanish before
  // the fade was seen.
  Ref<os::ui::View> kept(tip);
  if (!animated) {
    tip->setHidden(true);
    tip->removeFromSuperview();
    return;
  }
  os::ui::animate(kFadeSeconds, [kept] { kept->setAlpha(0); }, [kept](bool) { kept->removeFromSuperview(); });
}

// ---- the welcome-back tip ----

KYLoginSuccessTipView::KYLoginSuccessTipView(const std::optional<std::string>& nick)
    : KYBaseView(Rect()), uiGenerator_(KYUIGenerator::kyUIGenerator()) {
  // Only the top and the size matter for a tip shown through showOnTop, which sets the horizontal
  // centre anew. The flexible margins then keep it centred when the parent's width changes.
  setFrame(Rect(10, 10, 300, 80));
  setBackgroundColor(os::ui::Color::white(1));
  setAutoresizingMask(os::ui::kFlexibleLeftMargin | os::ui::kFlexibleRightMargin);
  layer()->setCornerRadius(5);
  logo_ = uiGenerator_->kyImageViewWithImage(KYResourceBundle::image("login_logo_big_iphone.png"), Rect(30, 20, 41, 41));
  addSubview(logo_);
  text_ = uiGenerator_->kyLabelWithFrame(Rect(81, 20, 200, 40));
  addSubview(text_);
  setNick(nick);
}

void KYLoginSuccessTipView::setNick(const std::optional<std::string>& nick) {
  text_->setText(nick ? *nick + "，欢迎回来..." : std::string("欢迎回来..."));
}

Ref<KYLoginSuccessTipView> KYLoginSuccessTipView::showOnTopWithNick(const std::optional<std::string>& nick,
                                                                    bool animated) {
  // Tested before the tip is made, so the caller gets null instead of a tip that never appeared.
  if (!firstWindowRoot()) return nullptr;
  Ref<KYLoginSuccessTipView> tip = os::make<KYLoginSuccessTipView>(nick);
  // The cast back is valid because showOnTop hands the function the very tip it was given.
  KYTopTip::showOnTop(tip.get(), animated, [](os::ui::View* v, bool a) { static_cast<KYLoginSuccessTipView*>(v)->hide(a); });
  return tip;
}

// ---- the temporary-account tip ----

KYTempAccountLoginSuccessTipView::KYTempAccountLoginSuccessTipView(const Rect& frame)
    : os::ui::ImageView(frame), uiGenerator_(KYUIGenerator::kyUIGenerator()) {
  setBackgroundColor(os::ui::Color::white(1));
  setAutoresizingMask(os::ui::kFlexibleLeftMargin | os::ui::kFlexibleRightMargin);
  layer()->setCornerRadius(5);
  left_ = uiGenerator_->kyLabelWithFrame(Rect());
  left_->setText("当前账号为试玩账号，");
  left_->setFont(os::ui::Font::system(15));
  right_ = uiGenerator_->kyLabelWithFrame(Rect());
  right_->setText("请完善账号");
  right_->setFont(os::ui::Font::system(15));
  accessory_ = os::ui::ImageView::make(KYResourceBundle::image("login_accessory.png"));
  accessory_->setContentMode(os::ui::ContentMode::Center);
  addSubview(left_);
  addSubview(right_);
  addSubview(accessory_);
  left_->setFrame(Rect(30, 28, 156, 19));
  right_->setFrame(Rect(180, 28, 83, 19));
  accessory_->setFrame(Rect(260, 28, 19, 19));
  // Replaces the frame passed to the constructor, so the size is the same whatever the caller
  // gave. The accessory ends at 279, inside the width of 306.
  setFrame(Rect(0, 10, 306, 75));
  // Image views ignore touches by default, and the tap recognizer added below would never fire.
  setUserInteractionEnabled(true);
  Ref<os::ui::TapGestureRecognizer> tap = os::ui::TapGestureRecognizer::make();
  tap->addTarget(this, [this](os::ui::GestureRecognizer&) { didTap(); });
  addGestureRecognizer(tap);
}

void KYTempAccountLoginSuccessTipView::didTap() { ReZuzIravurev::defaultPlatform().KyEnterUserSetting(); }

Ref<KYTempAccountLoginSuccessTipView> KYTempAccountLoginSuccessTipView::showOnTopAnimated(bool animated) {
  if (!firstWindowRoot()) return nullptr;
  Ref<KYTempAccountLoginSuccessTipView> tip = os::make<KYTempAccountLoginSuccessTipView>();
  KYTopTip::showOnTop(tip.get(), animated,
                      [](os::ui::View* v, bool a) { static_cast<KYTempAccountLoginSuccessTipView*>(v)->hide(a); });
  return tip;
}

// ---- the logging-in tip ----

KYLoginLoadingTipView::KYLoginLoadingTipView(const std::optional<std::string>& nick, bool isTempAccount,
                                             KYLoginLoadingTipViewDelegate* delegate)
    : KYBaseView(Rect()), uiGenerator_(KYUIGenerator::kyUIGenerator()) {
  setFrame(Rect(0, 0, 300, 80));
  loading_ = uiGenerator_->kyImageViewWithImage(KYResourceBundle::image("login_loading_activity.png"), Rect(20, 25, 33, 33));
  loading_->setContentMode(os::ui::ContentMode::Center);
  addSubview(loading_);
  text_ = uiGenerator_->kyLabelWithFrame(Rect(53, 25, 212, 33));
  addSubview(text_);
  cancel_ = uiGenerator_->kyCustomButtonWithFrame(Rect(272, 25, 33, 33));
  cancel_->setImage(KYResourceBundle::image("login_delete_accessory.png"), os::ui::kControlStateNormal);
  cancel_->addTarget(this, [this](os::ui::Control*, unsigned) { cancelLogin(); }, os::ui::kControlEventTouchUpInside);
  addSubview(cancel_);
  seperator_ = uiGenerator_->kyImageViewWithImage(KYResourceBundle::image("login_rightviewseperator.png"), Rect(271, 26, 1, 30));
  addSubview(seperator_);
  setNick(nick, isTempAccount);
  delegate_ = delegate;
}

// A temporary account takes precedence over any nick name, and an empty nick name counts as none.
// So "abc" gives "abc 正在登录...", but the trial text when isTempAccount is set.
void KYLoginLoadingTipView::setNick(const std::optional<std::string>& nick, bool isTempAccount) {
  if (isTempAccount)
    text_->setText("试玩账号 正在登录...");
  else if (!nick || nick->empty())
    text_->setText("正在登录...");
  else
    text_->setText(*nick + " 正在登录...");
}

void KYLoginLoadingTipView::cancelLogin() {
  // The delegate is held weakly, so a tap after it has gone does nothing. The tip stays on screen
  // here; hiding it is left to the delegate.
  if (KYLoginLoadingTipViewDelegate* d = delegate_.get()) d->loginDidTriggerCancel(this);
}

void KYLoginLoadingTipView::showInView(os::ui::View* view, bool animated) {
  if (!view) return;
  const Rect b = view->bounds();
  // In bounds of 480 by 320 the centre is (240, 160), so the tip of 300 by 80 covers 90 to 390
  // across and 120 to 200 down.
  setCenter(os::ui::Point{b.midX(), b.midY()});
  view->addSubview(Ref<os::ui::View>(this));
  if (!animated) {
    // Both values are reset because the tip can be shown again after hiding: hideAnimated leaves
    // it hidden, and its fade also leaves alpha at 0.
    setHidden(false);
    setAlpha(1);
    return;
  }
  setHidden(false);
  setAlpha(0);
  Ref<os::ui::View> kept(this);
  os::ui::animate(kFadeSeconds, [kept] { kept->setAlpha(1); });
}

void KYLoginLoadingTipView::hideAnimated(bool animated) {
  // Keeps the tip alive through its own removal, in case the parent view held the last other
  // reference.
  Ref<os::ui::View> kept(this);
  if (!animated) {
    setHidden(true);
    removeFromSuperview();
    return;
  }
  // Hidden and removed only when the fade has ended, which brings the tip to the same state as the
  // immediate path except for its alpha of 0.
  os::ui::animate(kFadeSeconds, [kept] { kept->setAlpha(0); }, [kept](bool) {
    kept->setHidden(true);
    kept->removeFromSuperview();
  });
}
