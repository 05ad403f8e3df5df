#pragma once
// Tab 0 of the user centre: a scrolling page of the signed-in account (avatar, name, type icon,
// the settings and log-out buttons), optionally the newest order, the icons of the player's games,
// the forum credits with three forum shortcuts and, for a temporary (guest) account, the ways to
// make it a full one. It only shows: every button reports its tag minus 103000 to the delegate,
// the host, which also feeds the page its data. Every text is shown as it is. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "REZuzIravurev/UI/KYBBSControls.h"
#include "REZuzIravurev/UI/KYBaseView.h"
#include "REZuzIravurev/UI/KYCNVLabel.h"
#include "REZuzIravurev/UI/KYTypeButton.h"
#include "REZuzIravurev/UserCenter/KYBBSTopBar.h"
#include "os/ui/ImageView.h"
#include "os/ui/ScrollView.h"
#include "os/ui/WeakPointer.h"

class KYUIGenerator;

class KYPersonalSettingViewDelegate {
 public:
  virtual ~KYPersonalSettingViewDelegate() = default;
  virtual void settingViewButtonDidTapped(int index) = 0;
};

class KYPersonalSettingView : public KYBaseView {
 public:
  static constexpr int kButtonTagBase = 103000;
  static constexpr int kSeparatorTag = 12121;

  // The phone's page (a zero frame: the frame view sizes it) or the tablet's (75, 0, 575, 550).
  static os::Ref<KYPersonalSettingView> kyPersonalSettingView();
  explicit KYPersonalSettingView(const os::ui::Rect& frame);

  KYPersonalSettingViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYPersonalSettingViewDelegate* delegate) { delegate_ = delegate; }

  bool isGuestUser() const { return isGuestUser_; }
  virtual void setGuestUser(bool guest);
  int userType() const { return userType_; }
  // 0-3 full-account modes with their icons; anything else the guest mode and icon.
  void setUserType(int type);
  const std::string& userName() const { return userName_; }
  void setUserName(const std::optional<std::string>& name);
  void setOrderNumber(const std::string& number);
  void setOrderPrice(const std::string& price);
  void setOrderStatus(int status);
  void setIntegral(const std::optional<std::string>& integral);
  void setCoupon(const std::optional<std::string>& coupon);
  // None or an empty list keeps the icons held.
  void setMyGameImages(const std::vector<os::Ref<os::ui::Image>>& images);
  const std::vector<os::Ref<os::ui::Image>>& myGameImages() const { return myGameImages_; }
  // The held icons, 57 x 57 and 15 points apart, in the game strip.
  void setupMyGameImage();
  void setupAvatarImage(const os::Ref<os::ui::Image>& image);

  // The type icon 15 points right of the user name's end, centred on it.
  void relocationUserTypeIcon();
  os::Ref<os::ui::ImageView> separatorline();
  os::Ref<os::ui::Label> tableTitleLabelWithFrame(const os::ui::Rect& frame);
  os::Ref<os::ui::Button> tableInsideButtonWithImage(const std::string& image, int tag);
  static std::string fetchOrderPayString(int status);
  void buttonDidTapped(os::ui::Button* button);

  KYBBSTopBar* topBar() const { return topBar_.get(); }
  os::ui::ScrollView* contentScrollView() const { return contentScrollView_.get(); }
  os::ui::ScrollView* myGameScrollView() const { return myGameScrollView_.get(); }
  os::ui::ImageView* avatarImageView() const { return avatarImageView_.get(); }
  os::ui::ImageView* userTypeIcon() const { return userTypeIcon_.get(); }
  os::ui::Label* userNameLabel() const { return userNameLabel_.get(); }
  os::ui::Label* orderNumberLabel() const { return orderNumberLabel_.get(); }
  KYCNVLabel* orderPriceLabel() const { return orderPriceLabel_.get(); }
  os::ui::Label* orderStatusLabel() const { return orderStatusLabel_.get(); }
  os::ui::Label* integralLabel() const { return integralLabel_.get(); }
  os::ui::Label* couponLabel() const { return couponLabel_.get(); }
  os::ui::Button* settingButton() const { return settingButton_.get(); }
  os::ui::Button* logoutButton() const { return logoutButton_.get(); }
  os::ui::View* myAccountView() const { return myAccountView_.get(); }
  os::ui::View* myOrderView() const { return myOrderView_.get(); }
  os::ui::View* myGameView() const { return myGameView_.get(); }
  os::ui::View* myBBSView() const { return myBBSView_.get(); }
  os::ui::View* myUpgradeView() const { return myUpgradeView_.get(); }

 protected:
  // The per-device numbers of the layout.
  struct Metrics {
    double m, tx, a, w, g, couponOffset;
    bool pad;
    bool landscape;
  };
  // Stacks and places every section for these numbers.
  void layoutSections(const Metrics& metrics);
  // The log-out button where the mode wants it.
  void placeLogoutButton();

  os::ui::Point logoutButtonCenter_;
  double nextStepY_ = 0;

 private:
  os::Ref<KYTypeButton> textButton(const std::string& title, int style, int tag);
  void layoutUpgrade(const Metrics& metrics);

  KYUIGenerator* generator_;
  bool isGuestUser_ = false;
  os::ui::WeakPointer<KYPersonalSettingViewDelegate> delegate_;
  std::vector<os::Ref<os::ui::Image>> myGameImages_;
  int userType_ = 0;
  std::string userName_, orderNumber_, orderPrice_;
  std::optional<std::string> integral_, coupon_;
  bool integralShown_ = false, couponShown_ = false;
  int orderStatus_ = 0;

  os::Ref<KYBBSTopBar> topBar_;
  os::Ref<KYBBSTitleLabel> myAccountTitleLabel_, myOrderTitleLabel_, myGameTitleLabel_, myBBSTitleLabel_,
      myUpgradeTitleLabel_;
  os::Ref<KYLabel> myUpgradeBottomLabel_;
  os::Ref<KYBBSGeneralLabel> userNameLabel_, orderNumberLabel_, orderStatusLabel_, integralLabel_, couponLabel_;
  os::Ref<KYCNVLabel> orderPriceLabel_;
  os::Ref<KYTypeButton> settingButton_, logoutButton_, orderButton_, bbsDetailButton_, bbsFavorButton_, bbsTopicButton_;
  os::Ref<os::ui::Button> mobileButton_, emailButton_, sinaButton_, qqButton_, kyranoButton_;
  os::Ref<os::ui::ScrollView> contentScrollView_, myGameScrollView_;
  os::Ref<os::ui::View> myAccountView_, myOrderView_, myGameView_, myBBSView_, myUpgradeView_;
  os::Ref<os::ui::ImageView> avatarImageView_, userTypeIcon_, orderIcon_;
  os::Ref<os::ui::View> firstPanel_, secondPanel_;
  os::Ref<os::ui::ImageView> upgradeLine_, panelSeparator_;
};

class KYPersonalSettingViewIPhone : public KYPersonalSettingView {
 public:
  explicit KYPersonalSettingViewIPhone(const os::ui::Rect& frame) : KYPersonalSettingView(frame) {}
  void setGuestUser(bool guest) override;
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYPersonalSettingViewIPad : public KYPersonalSettingView {
 public:
  explicit KYPersonalSettingViewIPad(const os::ui::Rect& frame);
  void setGuestUser(bool guest) override;
};
