#pragma once
// The resend count: "<n>秒后可重新发送" once a second down to 0, then the label hides and its
// delegate hears endCountdown. The run loop's timer holds the label weakly.
#include <string>

#include "os/foundation/RunLoop.h"
#include "os/ui/Label.h"
#include "os/ui/WeakPointer.h"

class KYCountdownLabelDelegate {
 public:
  virtual ~KYCountdownLabelDelegate() = default;
  virtual void endCountdown() {}
};

class KYCountdownLabel : public os::ui::Label {
 public:
  // Hidden; white, centred, system font 20.
  explicit KYCountdownLabel(const os::ui::Rect& frame = os::ui::Rect());

  void startCountdown(int seconds);
  // One second (the timer's call).
  void timerFireMethod();
  // Hides the label, stops the timer and tells the delegate, counting or not.
  void stopCountdown();

  KYCountdownLabelDelegate* CDDelegate() const { return delegate_.get(); }
  void setCDDelegate(KYCountdownLabelDelegate* delegate) { delegate_ = delegate; }
  const std::string& stringMain() const { return stringMain_; }
  void setStringMain(std::string s) { stringMain_ = std::move(s); }
  int countdownNumber() const { return countdownNumber_; }

 protected:
  ~KYCountdownLabel() override;

 private:
  void showNumber();
  os::TimerId countdownTimer_ = 0;
  int countdownNumber_ = 0;
  os::ui::WeakPointer<KYCountdownLabelDelegate> delegate_;
  std::string stringMain_ = "后可重新发送";
};
