/*
 * Shows a number of seconds going down, then hides itself and tells its delegate. The label is
 * visible only during a count, and destroying it cancels the timer without calling the delegate.
 */
#include "REZuzIravurev/UI/KYCountdownLabel.h"

KYCountdownLabel::KYCountdownLabel(const os::ui::Rect& frame) : os::ui::Label(frame) {
  setHidden(true);
  setBackgroundColor(os::ui::Color::clear());
  setTextColor(os::ui::Color::white(1));
  setFont(os::ui::Font::system(20));
  setTextAlignment(os::ui::TextAlignment::Center);
}

KYCountdownLabel::~KYCountdownLabel() {
  if (countdownTimer_) os::RunLoop::main().cancel(countdownTimer_);
}

void KYCountdownLabel::showNumber() { setText(std::to_string(countdownNumber_) + "秒" + stringMain_); }

void KYCountdownLabel::startCountdown(int seconds) {
  // A count started again replaces the running one instead of ticking beside it.
  if (countdownTimer_) os::RunLoop::main().cancel(countdownTimer_);
  setHidden(false);
  countdownNumber_ = seconds;
  showNumber();
  os::Weak<KYCountdownLabel> self(this);
  countdownTimer_ = os::RunLoop::main().every(1.0, [self] {
    if (os::Ref<KYCountdownLabel> alive = self.lock()) alive->timerFireMethod();
  });
}

// Started with 3, the label shows 3, 2 and 1 for a second each; the third tick sets 0 and hides
// the label in the same call.
void KYCountdownLabel::timerFireMethod() {
  --countdownNumber_;
  showNumber();
  if (countdownNumber_ <= 0) stopCountdown();
}

// Also hides the label and calls the delegate when no count is running. The delegate comes last,
// so a count it starts from endCountdown() is neither hidden nor cancelled here.
void KYCountdownLabel::stopCountdown() {
  setHidden(true);
  if (countdownTimer_) {
    os::RunLoop::main().cancel(countdownTimer_);
    countdownTimer_ = 0;
  }
  if (KYCountdownLabelDelegate* delegate = delegate_.get()) delegate->endCountdown();
}
