#pragma once
// The login page's view when accounts are remembered on this device: the drop-down of those
// accounts, a login button for the selected one, the row of the platform's own and the outside
// accounts, and a close button. It only hands taps to its delegate, the login page. The phone's
// and the tablet's variant give the frames. Main thread only.
#include "REZuzIravurev/Screens/Login/KYAccountSelectView.h"
#include "REZuzIravurev/Screens/Login/KYLoginEntryParts.h"
#include "REZuzIravurev/UI/KYBaseView.h"
#include "REZuzIravurev/UI/KYTypeButton.h"
#include "os/ui/WeakPointer.h"

class KYUIGenerator;

class KYAccountListLoginViewDelegate {
 public:
  virtual ~KYAccountListLoginViewDelegate() = default;
  virtual void loginWithAccount(const os::Ref<os::Dictionary>& account) = 0;
  virtual void loginWithTarvo() = 0;
  virtual void loginWithSina() = 0;
  virtual void loginWithQQ() = 0;
  virtual void loginWithKyrano() = 0;
  virtual void loginViewDidDeleteAccount(const os::Ref<os::Dictionary>& account, int index) = 0;
  virtual void loginDismissButtonTapped() = 0;
};

class KYAccountListLoginView : public KYBaseView, public KYAccountSelectViewDelegate {
 public:
  // The tablet's or the phone's variant at a zero frame, laid out for the status bar.
  static os::Ref<KYAccountListLoginView> kyAccountListLoginViewWithAccountList(const os::Ref<os::Array>& accountList);
  KYAccountListLoginView(const os::ui::Rect& frame, const os::Ref<os::Array>& accountList);

  KYAccountListLoginViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYAccountListLoginViewDelegate* delegate) {
    if (delegate_.get() != delegate) delegate_ = delegate;
  }
  // The drop-down's list as it is now.
  const os::Ref<os::Array>& accountLists() const { return accountSelectView_->accountList(); }

  void accountSelectViewDidSelectAccount(KYAccountSelectView*, const os::Ref<os::Dictionary>& account,
                                         int index) override;
  void accountSelectViewDidDeleteAccount(KYAccountSelectView*, const os::Ref<os::Dictionary>& account,
                                         int index) override;

  void login();
  void loginPelko();
  void loginSina();
  void loginQQ();
  void loginKyrano();
  void dismiss();
  os::ui::View* hitTest(os::ui::Point point) override;

  KYAccountSelectView* accountSelectView() const { return accountSelectView_.get(); }
  os::ui::ImageView* logoImageView() const { return logoImageView_.get(); }
  KYTypeButton* loginButton() const { return loginButton_.get(); }
  os::ui::ImageView* loginOthersLeftDashSeparator() const { return parts_.leftDash.get(); }
  os::ui::ImageView* loginOthersRightDashSeparator() const { return parts_.rightDash.get(); }
  KYLabel* loginOthersTitleLabel() const { return parts_.caption.get(); }
  KYPlainSegmentedView* loginOthersView() const { return parts_.row.get(); }
  KYButton* dismissButton() const { return parts_.dismissButton.get(); }
  os::Dictionary* selectedAccount() const { return selectedAccount_.get(); }
  int selectedIndex() const { return selectedIndex_; }

 protected:
  KYUIGenerator* uiGenerator_;
  os::ui::WeakPointer<KYAccountListLoginViewDelegate> delegate_;
  os::Ref<KYAccountSelectView> accountSelectView_;
  os::Ref<os::ui::ImageView> logoImageView_;
  os::Ref<KYTypeButton> loginButton_;
  KYLoginEntryParts parts_;
  os::Ref<os::Dictionary> selectedAccount_;
  int selectedIndex_ = 0;
};

class KYAccountListLoginViewIphone : public KYAccountListLoginView {
 public:
  using KYAccountListLoginView::KYAccountListLoginView;
  // One layout for both orientations.
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYAccountListLoginViewIpad : public KYAccountListLoginView {
 public:
  using KYAccountListLoginView::KYAccountListLoginView;
  void layoutWithInterfaceOrientation(int orientation) override;
};
