#pragma once
// The last form of a registration: a tips label (two lines at most) naming the address or number
// being bound, three fields (nick name, password, the password again) on one input frame and the
// button "进入游戏平台", all in a vertical scroll view so that the form stays reachable on a small
// screen and above the keyboard. The phone variant sets the scroll extent to end 20 points below
// the button; the tablet's sets none. The form sends nothing to a server and applies no rule to
// its fields. Main thread only.
#include <string>

#include "REZuzIravurev/Screens/KYFormView.h"
#include "REZuzIravurev/UI/KYCNVLabel.h"
#include "REZuzIravurev/UI/KYTypeButton.h"
#include "os/ui/ScrollView.h"
#include "os/ui/WeakPointer.h"

class KYRegisterViewDelegate : public KYProTopBarDelegate {
 public:
  virtual void submitWithNick(const std::string& nick, const std::string& password,
                              const std::string& confirmPassword) = 0;
};

class KYRegisterView : public KYFormView {
 public:
  static os::Ref<KYRegisterView> kyRegisterView();
  KYRegisterView();

  KYRegisterViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYRegisterViewDelegate* delegate);
  os::ui::ImageView* textFieldArea() const { return textFieldArea_.get(); }
  os::ui::ScrollView* scrollView() const { return scrollView_.get(); }
  KYCNVLabel* tipsLabel() const { return tipsLabel_.get(); }
  KYTextField* nickTextField() const { return nickTextField_.get(); }
  KYTextField* passwordTextField() const { return passwordTextField_.get(); }
  KYTextField* confirmPasswordTextField() const { return confirmPasswordTextField_.get(); }
  KYTypeButton* submitButton() const { return submitButton_.get(); }

  // "进入游戏平台": the keyboard closed, then the delegate hears the three stripped texts.
  void submit();
  void dismissKeyboard() override;

 protected:
  os::ui::WeakPointer<KYRegisterViewDelegate> delegate_;
  os::Ref<os::ui::ImageView> textFieldArea_;
  os::Ref<os::ui::ScrollView> scrollView_;
  os::Ref<KYCNVLabel> tipsLabel_;
  os::Ref<KYTextField> nickTextField_, passwordTextField_, confirmPasswordTextField_;
  os::Ref<KYTypeButton> submitButton_;
};

class KYRegisterViewIphone : public KYRegisterView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override;

 protected:
  void layoutPortrait() override;
  void layoutLandscape() override;
};

class KYRegisterViewIpad : public KYRegisterView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override;
};
