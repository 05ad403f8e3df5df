#pragma once
// The login page's view when no account is remembered on this device: a quick start with a
// temporary account, a button to the account login form, the row of outside accounts and a close
// button. It only hands taps to its delegate, the login page. The phone's and the tablet's
// variant give the frames. Main thread only.
#include "REZuzIravurev/Screens/Login/KYLoginEntryParts.h"
#include "REZuzIravurev/UI/KYBaseView.h"
#include "REZuzIravurev/UI/KYTypeButton.h"
#include "os/ui/WeakPointer.h"

class KYFirstLoginViewDelegate {
 public:
  virtual ~KYFirstLoginViewDelegate() = default;
  virtual void loginFast() = 0;
  virtual void loginWithTarvo() = 0;
  virtual void loginWithSina() = 0;
  virtual void loginWithQQ() = 0;
  virtual void loginWithKyrano() = 0;
  virtual void loginDismissButtonTapped() = 0;
};

class KYFirstLoginView : public KYBaseView {
 public:
  // The tablet's or the phone's variant, laid out for the status bar.
  static os::Ref<KYFirstLoginView> kyFirstLoginView();
  KYFirstLoginView();

  KYFirstLoginViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYFirstLoginViewDelegate* delegate) { delegate_ = delegate; }

  void loginFast();
  void loginPelko();
  void loginSina();
  void loginQQ();
  void loginKyrano();
  void dismiss();
  os::ui::View* hitTest(os::ui::Point point) override;

  os::ui::ImageView* logoImageView() const { return logoImageView_.get(); }
  KYTypeButton* fastLoginButton() const { return fastLoginButton_.get(); }
  KYTypeButton* pelkoLoginButton() const { return pelkoLoginButton_.get(); }
  os::ui::ImageView* loginOthersLeftDashSeparator() const { return parts_.leftDash.get(); }
  os::ui::ImageView* loginOthersRightDashSeparator() const { return parts_.rightDash.get(); }
  KYLabel* loginOthersTitleLabel() const { return parts_.caption.get(); }
  KYPlainSegmentedView* loginOthersView() const { return parts_.row.get(); }
  KYButton* dismissButton() const { return parts_.dismissButton.get(); }

 protected:
  os::ui::WeakPointer<KYFirstLoginViewDelegate> delegate_;
  os::Ref<os::ui::ImageView> logoImageView_;
  os::Ref<KYTypeButton> fastLoginButton_, pelkoLoginButton_;
  KYLoginEntryParts parts_;
};

class KYFirstLoginViewIphone : public KYFirstLoginView {
 public:
  // One layout for both orientations.
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYFirstLoginViewIpad : public KYFirstLoginView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override;
};
