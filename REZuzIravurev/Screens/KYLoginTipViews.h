#pragma once
// The three tips about a sign-in: the welcome-back tip and the temporary-account tip, each shown
// at the top of the game's screen for 5 seconds (the second opens the user centre when tapped),
// and the logging-in tip with a cancel button that the screen container shows over its page.
// Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/UI/KYBaseView.h"
#include "REZuzIravurev/UI/KYButton.h"
#include "REZuzIravurev/UI/KYLabel.h"
#include "os/ui/ImageView.h"
#include "os/ui/WeakPointer.h"

class KYUIGenerator;

// Fading in and out, and the 5 seconds a top tip stays.
struct KYTopTip {
  static constexpr double kShownSeconds = 5;
  static constexpr double kFadeSeconds = 0.5;
  // Adds `tip` to the first window's root controller's view, centred on the application frame's
  // width for the status bar's orientation, fades it in and hides it (`animated`) 5 s later.
  // False when the first window has no root controller.
  static bool showOnTop(os::ui::View* tip, bool animated, void (*hide)(os::ui::View*, bool));
  static void fadeIn(os::ui::View* tip, bool animated);
  static void fadeOut(os::ui::View* tip, bool animated);
};

class KYLoginSuccessTipView : public KYBaseView {
 public:
  // A new tip on the game's screen; none (and nothing shown) without a root controller.
  static os::Ref<KYLoginSuccessTipView> showOnTopWithNick(const std::optional<std::string>& nick, bool animated);
  explicit KYLoginSuccessTipView(const std::optional<std::string>& nick);

  // "<nick>，欢迎回来...", or "欢迎回来..." without a nick name.
  void setNick(const std::optional<std::string>& nick);
  void showAnimated(bool animated) { KYTopTip::fadeIn(this, animated); }
  void hide(bool animated) { KYTopTip::fadeOut(this, animated); }

  os::ui::ImageView* logoImageView() const { return logo_.get(); }
  os::ui::Label* textLabel() const { return text_.get(); }

 private:
  KYUIGenerator* uiGenerator_;
  os::Ref<os::ui::ImageView> logo_;
  os::Ref<KYLabel> text_;
};

class KYTempAccountLoginSuccessTipView : public os::ui::ImageView {
 public:
  static os::Ref<KYTempAccountLoginSuccessTipView> showOnTopAnimated(bool animated);
  explicit KYTempAccountLoginSuccessTipView(const os::ui::Rect& frame = os::ui::Rect());

  void showAnimated(bool animated) { KYTopTip::fadeIn(this, animated); }
  void hide(bool animated) { KYTopTip::fadeOut(this, animated); }
  // Opens the user centre through the facade.
  void didTap();

  os::ui::Label* leftTipLabel() const { return left_.get(); }
  os::ui::Label* rightTipLabel() const { return right_.get(); }
  os::ui::ImageView* accessoryImageView() const { return accessory_.get(); }

 private:
  KYUIGenerator* uiGenerator_;
  os::Ref<KYLabel> left_, right_;
  os::Ref<os::ui::ImageView> accessory_;
};

class KYLoginLoadingTipView;

class KYLoginLoadingTipViewDelegate {
 public:
  virtual ~KYLoginLoadingTipViewDelegate() = default;
  virtual void loginDidTriggerCancel(KYLoginLoadingTipView*) {}
};

class KYLoginLoadingTipView : public KYBaseView {
 public:
  static constexpr double kFadeSeconds = 0.5;

  KYLoginLoadingTipView(const std::optional<std::string>& nick, bool isTempAccount,
                        KYLoginLoadingTipViewDelegate* delegate);

  // "试玩账号 正在登录..." for a temporary account; else "正在登录..." without a nick name, or
  // "<nick> 正在登录...".
  void setNick(const std::optional<std::string>& nick, bool isTempAccount);
  // Centred in `view`'s bounds and added; faded in over 0.5 s when animated.
  void showInView(os::ui::View* view, bool animated);
  void hideAnimated(bool animated);
  void cancelLogin();

  KYLoginLoadingTipViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYLoginLoadingTipViewDelegate* delegate) { delegate_ = delegate; }
  os::ui::ImageView* loadingImageView() const { return loading_.get(); }
  os::ui::Label* textLabel() const { return text_.get(); }
  os::ui::Button* cancelButton() const { return cancel_.get(); }
  os::ui::ImageView* seperatorImageView() const { return seperator_.get(); }

 private:
  KYUIGenerator* uiGenerator_;
  os::ui::WeakPointer<KYLoginLoadingTipViewDelegate> delegate_;
  os::Ref<os::ui::ImageView> loading_;
  os::Ref<KYLabel> text_;
  os::Ref<KYCustomButton> cancel_;
  os::Ref<os::ui::ImageView> seperator_;
};
