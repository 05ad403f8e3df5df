#pragma once
// The older settings window: an overlay laid over the game's view that follows the status bar's
// orientation and closes itself. Its three entry points pick the mode: the purchase page in the
// box (`initWithPayInfo`), the account centre (`initWithMainView`: the personal page for a full
// account, the upgrade for a temporary one, with the older forum as second tab), and a passing
// notice (`initWithMessageShow`: a welcome-back banner, with a reminder box for a temporary
// account whose "完善账号" turns the notice into the upgrade window). The caller puts the overlay
// over the game; closing removes it. Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Core/KyBuyInfo.h"
#include "REZuzIravurev/UserCenter/Older/KYSettingMainViewController.h"
#include "os/foundation/NotificationCenter.h"

// The overlay's tag once it holds the account centre; the older forum pages find it by it.
inline constexpr int KYSettingWindowTag = KYDiscuzBasicViewController::kSettingWindowTag;

class KYSettingMainView : public os::ui::View {
 public:
  static constexpr int kCloseButtonTag = KYDiscuzBasicViewController::kCloseButtonTag;
  static constexpr int kMessageViewTag = KYDiscuzBasicViewController::kMessageViewTag;
  // The orientation modes of the overlay.
  enum Satbar : int { kNotPlaced = 0, kPortrait = 1, kLandscape = 2 };
  static constexpr double kNobodyCloseSeconds = 0.3;

  // Full size for the status bar, observing the close request and the status bar's turns.
  KYSettingMainView();
  ~KYSettingMainView() override;

  static os::Ref<KYSettingMainView> initWithPayInfo(const os::Ref<KyBuyInfo>& payInfo);
  static os::Ref<KYSettingMainView> initWithMainView();
  static os::Ref<KYSettingMainView> initWithMessageShow(bool reminder);

  // (0, 0) and the application frame's size, turned for a landscape status bar; kept.
  os::ui::Rect getFrame();
  // Centred on the application frame and turned for the status bar.
  void changeFrame();
  // The status bar is about to turn to the notification's orientation.
  void turnStatusBar(const os::Notification& notice);

  void addPayInfo(const os::Ref<KyBuyInfo>& payInfo);
  // The account centre: the personal page for a full account, the upgrade otherwise.
  void addSetMainViewSetting(bool full);
  void addCloseButton();
  void addMessageShowView();
  void addPromptView(const std::string& text);
  // The welcome-back banner (the flag plays no part).
  void addMessageView(bool);
  void addlogoImageView() {}

  // "完善账号": the notice becomes the upgrade window.
  void jumpToPerfectView(os::ui::Control*);
  // "关闭" in the reminder box.
  void closeReminderView(os::ui::Control*);
  void cleanMessageView();
  // The notice's timer: closes a notice overlay.
  void closeNotice();
  // The close request: closes with {"result": "1", "error": "0"}.
  void closeMessage();
  // Removes the overlay; a dictionary is first posted as the game's leave notification.
  void closeSendinfo(const os::Ref<os::Object>& object);

  KYSettingMainViewController* theSettingView() const { return theSettingView_.get(); }
  os::ui::ImageView* messageView() const { return messageView_.get(); }
  os::ui::ImageView* reminderView() const { return reminderView_.get(); }
  const os::ui::Rect& mainViewFrame() const { return mainViewFrame_; }
  bool isCloseNotice() const { return closeNotice_; }
  int satbar() const { return satbar_; }

 private:
  // `task` after `seconds` while the overlay lives.
  void later(double seconds, void (KYSettingMainView::*task)());
  // closeSendinfo with `object` after a moment, while the overlay lives (nobody to show it to).
  void closeSoon(const os::Ref<os::Object>& object);
  void setTurn(double radians);

  os::Ref<KYSettingMainViewController> theSettingView_;
  os::Ref<os::ui::ImageView> imageViewLogo_;
  os::Ref<os::ui::ImageView> messageView_;
  os::Ref<os::ui::ImageView> reminderView_;
  os::ui::Rect mainViewFrame_;
  bool closeNotice_ = false;
  int satbar_ = kNotPlaced;
  os::Subscription closeObserver_, turnObserver_;
};
