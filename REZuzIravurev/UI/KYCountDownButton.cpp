/*
 * Counts down in a button's title with a repeating one-second timer. Starting sets the number,
 * shows the first step at once and then leaves the rest to the timer; the step that falls below 0
 * ends the count. A timer id of 0 means that no count is running.
 */
#include "REZuzIravurev/UI/KYCountDownButton.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"

KYCountDownButton::KYCountDownButton(const os::ui::Rect& frame) : KYButton(frame) {
  const os::ui::EdgeInsets caps{4, 3, 4, 3};
  setBackgroundImage(KYResourceBundle::resizableImage("common_button_brownbackground.png", caps),
                     os::ui::kControlStateNormal);
  setBackgroundImage(KYResourceBundle::resizableImage("common_button_brownbackground_down.png", caps),
                     os::ui::kControlStateHighlighted);
  setBackgroundImage(KYResourceBundle::resizableImage("common_button_graybackground.png", caps),
                     os::ui::kControlStateDisabled);
}

KYCountDownButton::~KYCountDownButton() { stopTimer(); }

void KYCountDownButton::stopTimer() {
  if (countDownTimer_) os::RunLoop::main().cancel(countDownTimer_);
  countDownTimer_ = 0;
}

// The titles are only stored here; a running count shows the new one at its next step.
void KYCountDownButton::setCountingTitleMain(std::optional<std::string> main, std::optional<std::string> endTitle) {
  countingTitleMain_ = std::move(main);
  countOverTitle_ = std::move(endTitle);
}

void KYCountDownButton::startCountDown(int seconds) {
  // A count started again replaces the running one instead of ticking beside it.
  stopTimer();
  countDownSeconds_ = seconds;
  // The first step comes at once, so 3 shows (2) now, (1) and (0) after one and two seconds, and
  // the end title after three.
  timeDown();
  setEnabled(enabledWhileCounting_);
  os::Weak<KYCountDownButton> self(this);
  countDownTimer_ = os::RunLoop::main().every(1.0, [self] {
    if (os::Ref<KYCountDownButton> alive = self.lock()) alive->timeDown();
  });
}

void KYCountDownButton::timeDown() {
  --countDownSeconds_;
  if (countDownSeconds_ < 0) {
    stopTimer();
    // Put back from -1, so readers of countDownSeconds() see 0 once the count is over.
    countDownSeconds_ = 0;
    setTitle(countOverTitle_, os::ui::kControlStateNormal);
    setEnabled(true);
    return;
  }
  std::string count = "(" + std::to_string(countDownSeconds_) + ")";
  setTitle(countingTitleMain_ ? *countingTitleMain_ + count : count, os::ui::kControlStateNormal);
}
