#pragma once
// The older my-account page's content: under a "我的账号" title bar with a settings button, a
// vertical scroll area holding the avatar, the account name, the credits, the account-type icon,
// the strip of the player's games and the buttons "切换账号" and (hidden) "我的订单". It only lays
// its controls out; its delegate takes the taps of the buttons it answers. Main thread only.
#include "REZuzIravurev/Screens/KYOlderScreenFrame.h"
#include "os/ui/ImageView.h"
#include "os/ui/ScrollView.h"

class KYMyAccountViewDelegate : public SettingTopViewDelegate {
 public:
  // Whether the delegate answers each of the two; a button is connected only to what it does.
  virtual bool answersQuitTouchDown() const { return false; }
  virtual bool answersCheckAccount() const { return false; }
  // "切换账号" was tapped.
  virtual void quitTouchDown(os::ui::Control*) {}
  // "我的订单" was tapped.
  virtual void checkAccount(os::ui::Control*) {}
};

class KYMyAccountView : public KYControllerBaseView {
 public:
  explicit KYMyAccountView(const os::ui::Rect& frame);
  ~KYMyAccountView() override;

  void setupSettingTopView();
  void setupMainScrollView();
  void setupAllViews();

  // A new delegate becomes the title bar's and takes the taps of the buttons it answers; the one
  // before it hears no more taps.
  void setDelegate(KYMyAccountViewDelegate* delegate);
  KYMyAccountViewDelegate* delegate() const { return delegate_.get(); }

  os::ui::ScrollView* scrollViewBg() const { return scrollViewBg_.get(); }
  os::ui::ImageView* imageType() const { return imageType_.get(); }
  os::ui::Button* buttonQuit() const { return buttonQuit_.get(); }
  os::ui::Button* buttonCheck() const { return buttonCheck_.get(); }
  os::ui::ImageView* imageMyAvatar() const { return imageMyAvatar_.get(); }
  os::ui::ImageView* imageLine1() const { return imageLine1_.get(); }
  os::ui::ImageView* imageLine2() const { return imageLine2_.get(); }
  os::ui::Label* labelName() const { return labelName_.get(); }
  os::ui::Label* labelCredit() const { return labelCredit_.get(); }
  os::ui::Label* labelMyGame() const { return labelMyGame_.get(); }
  os::ui::ScrollView* scrollMain() const { return scrollMain_.get(); }

 private:
  os::Ref<os::ui::ScrollView> scrollViewBg_;
  os::ui::WeakPointer<KYMyAccountViewDelegate> delegate_;
  os::Ref<os::ui::ImageView> imageType_;
  os::Ref<os::ui::Button> buttonQuit_, buttonCheck_;
  os::Ref<os::ui::ImageView> imageMyAvatar_, imageLine1_, imageLine2_;
  os::Ref<os::ui::Label> labelName_, labelCredit_, labelMyGame_;
  os::Ref<os::ui::ScrollView> scrollMain_;
};
