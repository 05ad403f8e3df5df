// The widgets that run on the clock, stepped by the manual clock: the resend button's and the
// countdown label's counts, toasts that go after two seconds, the message view's lock on icon
// toasts, and the activity ring's states with a paused ring keeping its angle.
#include <cmath>
#include <numbers>

#include "REZuzIravurev/UI/KYActivityView.h"
#include "REZuzIravurev/UI/KYCountdownLabel.h"
#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/UI/KYMessageView.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "os/ui/Driver.h"
#include "os/ui/Layer.h"
#include "tests/REZuzIravurev/UI/WidgetTestSupport.h"

namespace {

using os::Ref;
using os::ui::Driver;
using os::ui::Rect;

// Drives each widget through its public calls and reads back its text, visibility and state at
// chosen instants. Time moves by Driver::advance, so the expectations between two advances all see
// the same moment, and a 60-second count needs no waiting. The tests check both sides of a limit:
// the last moment a state must hold, then the step that ends it. The fixture adds nothing to
// WidgetTest, whose window hosts the toasts, the message view and the activity ring. Several tests
// reuse one widget, so later steps depend on the state that earlier ones left.
class ClockedWidgets : public widgettest::WidgetTest {};

TEST_F(ClockedWidgets, TheResendButtonCountsDownOnceASecond) {
  Ref<KYCountDownButton> button = KYUIGenerator::kyUIGenerator()->kyCountDownButtonWithFrame(Rect(0, 0, 100, 40));
  button->setCountingTitleMain(std::string("重新发送"), std::string("重新发送"));
  button->setTitle(std::string("获取验证码"), os::ui::kControlStateNormal);
  button->startCountDown(60);
  // The first number is shown at once and is already one less than the argument: 60 gives 59
  // before any time has passed.
  EXPECT_EQ(button->currentTitle(), "重新发送(59)");
  EXPECT_FALSE(button->isEnabled());
  // These 59 steps reach 0 at 59 s. The button is still disabled while it shows 0, and the
  // sixtieth second frees it.
  for (int left = 58; left >= 0; --left) {
    Driver::advance(1.0);
    ASSERT_EQ(button->currentTitle(), "重新发送(" + std::to_string(left) + ")");
    ASSERT_FALSE(button->isEnabled());
  }
  Driver::advance(1.0);  // 60 s after the start
  EXPECT_TRUE(button->isEnabled());
  EXPECT_FALSE(button->isCounting());
  EXPECT_EQ(button->countDownSeconds(), 0);
  // The end title replaces the normal title set before the start, so the button doesn't go back to
  // its first text.
  EXPECT_EQ(button->titleForState(os::ui::kControlStateNormal), "重新发送");
  Driver::advance(5.0);
  EXPECT_EQ(button->titleForState(os::ui::kControlStateNormal), "重新发送");  // the count is over
}

TEST_F(ClockedWidgets, CountsOfZeroWithoutATitleAndAfterTheButtonIsGone) {
  Ref<KYCountDownButton> zero = os::make<KYCountDownButton>(Rect(0, 0, 100, 40));
  zero->setCountingTitleMain(std::nullopt, std::string("再次发送"));
  // A count of zero has no number to show, yet it still takes one tick to finish, so the button is
  // enabled a second later and not within the call.
  zero->startCountDown(0);
  EXPECT_EQ(zero->currentTitle(), "再次发送");  // the end title at once...
  EXPECT_FALSE(zero->isEnabled());              // ...still disabled
  Driver::advance(1.0);
  EXPECT_TRUE(zero->isEnabled());

  Ref<KYCountDownButton> plain = os::make<KYCountDownButton>(Rect(0, 0, 100, 40));
  plain->setEnabledWhileCounting(true);
  plain->startCountDown(3);
  // With no counting title set, only the number in its brackets is left: 3 gives "(2)".
  EXPECT_EQ(plain->currentTitle(), "(2)");
  EXPECT_TRUE(plain->isEnabled());
  // The restart puts the count back to 2, and one second takes it to 1. Two timers running
  // together would have taken off two.
  plain->startCountDown(3);  // again: one count, not two side by side
  Driver::advance(1.0);
  EXPECT_EQ(plain->currentTitle(), "(1)");

  // A button that goes away while counting stops its timer: nothing runs on the dead button.
  os::Weak<KYCountDownButton> weak(plain.get());
  // This drops the test's only strong reference. The weak one must expire at once, which shows
  // that a running timer doesn't keep the button alive.
  plain = nullptr;
  EXPECT_TRUE(weak.expired());
  Driver::advance(5.0);
}

class CountdownDelegate : public os::Object, public KYCountdownLabelDelegate {
 public:
  // Counts the calls instead of setting a flag, so a repeated notification shows up as a wrong
  // number.
  void endCountdown() override { ++ends; }
  int ends = 0;
};

TEST_F(ClockedWidgets, TheCountdownLabelHidesAtTheEndAndTellsItsDelegateOnce) {
  Ref<KYCountdownLabel> label = os::make<KYCountdownLabel>(Rect(0, 0, 300, 30));
  Ref<CountdownDelegate> delegate = os::make<CountdownDelegate>();
  label->setCDDelegate(delegate.get());
  EXPECT_TRUE(label->isHidden());
  label->startCountdown(60);
  EXPECT_FALSE(label->isHidden());
  // Unlike the button, the label starts at the full number. It shows 60 down to 1 and hides on the
  // sixtieth second, without ever showing 0.
  EXPECT_EQ(label->text(), "60秒后可重新发送");
  for (int left = 59; left >= 1; --left) {
    Driver::advance(1.0);
    ASSERT_EQ(label->text(), std::to_string(left) + "秒后可重新发送");
    ASSERT_FALSE(label->isHidden());
  }
  EXPECT_EQ(delegate->ends, 0);
  Driver::advance(1.0);
  EXPECT_TRUE(label->isHidden());
  EXPECT_EQ(delegate->ends, 1);
  Driver::advance(10.0);
  EXPECT_EQ(delegate->ends, 1);

  // Stopping a label that is not counting hides it and still tells the delegate; a delegate that
  // is gone is not called.
  label->stopCountdown();
  EXPECT_EQ(delegate->ends, 2);
  // The label was given a plain pointer and the test held the reference, so the delegate is gone
  // before the next count ends.
  delegate = nullptr;
  label->startCountdown(1);
  Driver::advance(1.0);
  EXPECT_TRUE(label->isHidden());
}

TEST_F(ClockedWidgets, ToastsShowTheirTextAndGoTwoSecondsLater) {
  struct Case {
    std::optional<std::string> text;
    bool shown;
  } cases[] = {{std::nullopt, false}, {std::string(""), false}, {std::string(" "), true}, {std::string("登录成功"), true}};
  for (const Case& c : cases) {
    // Missing and empty text give no toast, while a single space counts as text and isn't trimmed.
    // The two shown cases leave four toasts on the window, which must also be gone when the
    // overlays are counted below.
    EXPECT_EQ(KYMessageTipView::showHUDAddedTo(window.get(), c.text, 1) != nullptr, c.shown) << c.text.value_or("(none)");
    EXPECT_EQ(KYMessageTipView::showInTopWindowWithMessage(c.text) != nullptr, c.shown);
  }
  // Without a view to attach to, the result is null even though there is text.
  EXPECT_EQ(KYMessageTipView::showHUDAddedTo(nullptr, std::string("x")), nullptr);

  Ref<os::ui::ProgressOverlay> icon = KYMessageTipView::showInTopWindowWithMessage(std::string("密码错误"), 2);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->superview(), window.get());
  // A toast with an icon number uses the custom view mode and puts its message in the details
  // text. One without a number uses the text mode and the main label.
  EXPECT_EQ(icon->mode(), os::ui::ProgressOverlayMode::CustomView);
  EXPECT_EQ(icon->detailsText(), "密码错误");
  auto* image = dynamic_cast<os::ui::ImageView*>(icon->customView());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->image()->name(), std::string(KYResourceBundle::kName) + "/KyError.png");
  Ref<os::ui::ProgressOverlay> text = KYMessageTipView::showHUDAddedTo(window.get(), std::string("网络连接错误"));
  EXPECT_EQ(text->mode(), os::ui::ProgressOverlayMode::Text);
  EXPECT_EQ(text->labelText(), "网络连接错误");
  Driver::advance(1.9);
  EXPECT_TRUE(icon->isShowing());
  EXPECT_EQ(icon->superview(), window.get());
  // This completes the two seconds. The toasts have already left the window at this instant, with
  // no extra time for a fade.
  Driver::advance(0.1);
  EXPECT_FALSE(icon->isShowing());
  EXPECT_EQ(icon->superview(), nullptr);
  EXPECT_EQ(text->superview(), nullptr);
  EXPECT_TRUE(os::ui::ProgressOverlay::overlaysOf(window.get()).empty());

  // The two numberings: toasts 1 success, 2 error, others reminder.
  std::pair<int, const char*> icons[] = {{1, "KySuccess.png"}, {2, "KyError.png"}, {0, "KyReminder.png"}, {3, "KyReminder.png"}};
  for (auto [number, name] : icons)
    EXPECT_EQ(KYMessageTipView::imageViewWithImage(number)->image()->name(), std::string(KYResourceBundle::kName) + "/" + name);

  // Hiding the first window's overlays takes every one away after its fade.
  os::Ref<os::ui::ProgressOverlay> loading = os::ui::ProgressOverlay::showOn(window.get(), false);
  // Adds a toast beside the loading overlay, so that the hide call has two overlays of different
  // origin to remove.
  KYMessageTipView::showInTopWindowWithMessage(std::string("a"));
  KYMessageTipView::hideOnTopWindowLoading();
  // Hiding isn't immediate here: the overlays leave after the fade, and the extra 0.01 s puts the
  // clock clearly past its end.
  Driver::advance(os::ui::ProgressOverlay::kFadeDuration + 0.01);
  EXPECT_TRUE(os::ui::ProgressOverlay::overlaysOf(window.get()).empty());
}

TEST_F(ClockedWidgets, ASecondIconMessageIsDroppedUntilTheFirstHasFaded) {
  Ref<KYMessageView> message = KYMessageView::initWithMessage("已发送");
  // The message gets an alert-level window of its own. Making it must not leave the game's window
  // without key status.
  EXPECT_EQ(message->alertWindow()->windowLevel(), os::ui::kWindowLevelAlert);
  EXPECT_TRUE(window->isKeyWindow());  // the first window is key again
  EXPECT_EQ(message->frame().size, (os::ui::Size{200, 100}));
  EXPECT_EQ(message->center(), (os::ui::Point{160, 240}));
  EXPECT_FALSE(message->isHidden());
  message->closeAlertWindow();

  Ref<KYMessageView> view = os::make<KYMessageView>(Rect(0, 0, 162, 87));
  window->addSubview(view);
  EXPECT_TRUE(view->isHidden());
  EXPECT_EQ(view->labelMessage()->text(), "已添加收藏");
  EXPECT_FALSE(view->isUserInteractionEnabled());
  // The arguments are the text, the seconds and the icon number. Here 1 is success and 0 is error,
  // whereas for toasts 0 is the reminder, so the numbers can't be exchanged between the two
  // classes.
  view->showImageMessage("已收藏", 2, 1);
  EXPECT_TRUE(view->isLocked());
  EXPECT_FALSE(view->isHidden());
  EXPECT_EQ(view->labelMessage()->text(), "已收藏");
  EXPECT_EQ(view->imageViewReminder()->image()->name(), std::string(KYResourceBundle::kName) + "/KySuccess.png");
  Driver::advance(1.0);
  // Comes halfway through the first message's two seconds. Had it been accepted, the view would
  // have stayed up until 3 s; had it been queued, its text would follow at 2 s. Instead the view
  // is unlocked and hidden at 2 s.
  view->showImageMessage("第二条", 2, 0);
  EXPECT_EQ(view->labelMessage()->text(), "已收藏");  // dropped
  Driver::advance(1.0);
  EXPECT_FALSE(view->isLocked());
  EXPECT_TRUE(view->isHidden());
  EXPECT_TRUE(view->imageViewReminder()->isHidden());
  // The opacity must be back at 1 after hiding, or the next message would be shown on a
  // transparent view.
  EXPECT_EQ(view->alpha(), 1);
  view->showImageMessage("第二条", 1, 0);
  EXPECT_EQ(view->labelMessage()->text(), "第二条");
  EXPECT_EQ(view->imageViewReminder()->image()->name(), std::string(KYResourceBundle::kName) + "/KyError.png");
  // The icon message from just before still has its full second to run, so this replaces the text
  // while that message is up.
  view->showMessage("plain", 1);  // plain messages are not blocked
  EXPECT_EQ(view->labelMessage()->text(), "plain");
  Driver::advance(1.0);
  EXPECT_TRUE(view->isHidden());

  // The shared loading view is one, whatever text a later call brings.
  KYMessageView* loading = KYMessageView::instanceOfLoadingViewWithMessage("登录中");
  EXPECT_EQ(KYMessageView::instanceOfLoadingViewWithMessage("另一个"), loading);
  EXPECT_EQ(loading->labelMessage()->text(), "登录中");
  // No duration is given: the view stays locked until stopActivity, which also hides it.
  loading->showZNTActivityWithMessage("登录中");
  EXPECT_TRUE(loading->isLocked());
  EXPECT_TRUE(loading->activityView()->isAnimating());
  loading->stopActivity();
  EXPECT_FALSE(loading->isLocked());
  EXPECT_TRUE(loading->isHidden());
}

TEST_F(ClockedWidgets, TheActivityRingsStatesAndAPausedRingKeepsItsAngle) {
  Ref<KYActivityView> ring = os::make<KYActivityView>();
  window->addSubview(ring);
  EXPECT_FALSE(ring->isActivity());
  // A ring that isn't running reports itself as paused too, so isPause alone can't tell a paused
  // ring from a stopped one; isActivity is needed as well.
  EXPECT_TRUE(ring->isPause());
  EXPECT_EQ(ring->activityIcon()->center(), (os::ui::Point{16, 16}));
  EXPECT_EQ(ring->radius(), 16);
  os::ui::Layer* layer = ring->activityIcon()->layer();

  ring->activityPause();  // stopped: nothing
  EXPECT_TRUE(ring->isPause());
  EXPECT_FALSE(ring->isActivity());
  ring->activityStart(true);
  EXPECT_TRUE(ring->isActivity());
  EXPECT_FALSE(ring->isPause());
  EXPECT_TRUE(layer->hasAnimation("transform.agree"));
  Driver::advance(0.25);
  // The angle is read from the layer's presentation value, which follows the running animation. It
  // is kept to compare with the angle during and after the pause.
  const double quarter = layer->presentationRotation();
  EXPECT_GT(quarter, 1.0);
  ring->activityStart(false);  // turning already: nothing changes
  EXPECT_TRUE(layer->hasAnimation("transform.agree"));

  ring->activityPause();
  EXPECT_TRUE(ring->isPause());
  Driver::advance(3.3);
  EXPECT_NEAR(layer->presentationRotation(), quarter, 1e-9);
  ring->activityResume();
  EXPECT_FALSE(ring->isPause());
  // The 3.3 s spent paused must not count as turning time, or the ring would jump ahead on
  // resuming.
  EXPECT_NEAR(layer->presentationRotation(), quarter, 1e-9);  // continues from the same angle
  Driver::advance(0.1);
  EXPECT_GT(layer->presentationRotation(), quarter);

  ring->activityStop();
  EXPECT_FALSE(ring->isActivity());
  EXPECT_TRUE(ring->isPause());
  EXPECT_FALSE(layer->hasAnimation("transform.agree"));
  ring->activityResume();  // after a stop: nothing
  EXPECT_TRUE(ring->isPause());

  // The radius is 16, so a distance of 8 turns the icon by 2 * 8 / 16 = 1 radian, which atan2 of b
  // and a reads back from the transform.
  ring->setAngle(8);  // rolls by 2 d / r
  EXPECT_NEAR(std::atan2(ring->activityIcon()->transform().b, ring->activityIcon()->transform().a), 1.0, 1e-9);
  ring->recover();
  EXPECT_TRUE(ring->activityIcon()->transform().isIdentity() ||
              std::abs(ring->activityIcon()->transform().b) < 1e-12);

  // The small icon stops where it is.
  Ref<KYActivityIcon> icon = os::make<KYActivityIcon>();
  window->addSubview(icon);
  icon->animationStart();
  EXPECT_TRUE(icon->isActivity());
  Driver::advance(0.125);
  icon->animationStop();
  EXPECT_FALSE(icon->isActivity());
  // An eighth of a second gives an eighth of a turn, 2 pi / 8 = pi / 4, so the icon turns once a
  // second. The angle is read from the view's own transform, so stopping must store the angle
  // reached there.
  EXPECT_NEAR(std::atan2(icon->transform().b, icon->transform().a), std::numbers::pi / 4, 1e-6);
}

}  // namespace
