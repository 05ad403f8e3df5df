#pragma once
// The resend button: brown, grey while disabled; startCountDown shows "<title>(<n>)" once a second
// down to 0, then the end title, and is touchable again. Disabled while counting unless
// enabledWhileCounting. The count's timer is the run loop's and holds the button weakly: a button
// that goes away while counting stops it.
#include <optional>
#include <string>

#include "REZuzIravurev/UI/KYButton.h"
#include "os/foundation/RunLoop.h"

class KYCountDownButton : public KYButton {
 public:
  explicit KYCountDownButton(const os::ui::Rect& frame = os::ui::Rect());

  bool enabledWhileCounting() const { return enabledWhileCounting_; }
  void setEnabledWhileCounting(bool on) { enabledWhileCounting_ = on; }
  int countDownSeconds() const { return countDownSeconds_; }
  bool isCounting() const { return countDownTimer_ != 0; }
  const std::optional<std::string>& countingTitleMain() const { return countingTitleMain_; }
  const std::optional<std::string>& countOverTitle() const { return countOverTitle_; }

  void startCountDown(int seconds);
  void setCountingTitleMain(std::optional<std::string> main, std::optional<std::string> endTitle);
  // One second of the count (the timer's call).
  void timeDown();

 protected:
  ~KYCountDownButton() override;

 private:
  void stopTimer();
  bool enabledWhileCounting_ = false;
  int countDownSeconds_ = 0;
  os::TimerId countDownTimer_ = 0;
  std::optional<std::string> countingTitleMain_, countOverTitle_;
};
