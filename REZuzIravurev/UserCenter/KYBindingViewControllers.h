#pragma once
// Binding a phone number or an e-mail address to the signed-in account, three pages each: the
// send page takes the number or address, checks its form and then its availability (for an
// address the code is sent next; a new number gets its first code from the server itself), the
// code page takes the code with a 60-second resend countdown, and the success page names the
// account and what was bound. Changing a bound value first opens the code page in unbinding mode
// for the old one; its correct code leads to the send page for the new one. Every page works on its
// own copy of the creator's manager, so the subject flows forward page by page while the account
// dictionary stays shared. Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Screens/KYFormView.h"
#include "REZuzIravurev/Screens/KYTokenViews.h"
#include "REZuzIravurev/UserCenter/KYBindingBasicViewController.h"

class KYCNVLabel;
class KYTypeButton;

class KYBindingSuccessViewDelegate : public KYProTopBarDelegate {
 public:
  virtual void bindingCompleteBack() = 0;
};

class KYBindingSuccessView : public KYFormView {
 public:
  static os::Ref<KYBindingSuccessView> kyBindingSuccessView();
  KYBindingSuccessView();

  void setDelegate(KYBindingSuccessViewDelegate* delegate);
  os::ui::ImageView* successTipImageView() const { return successTipImageView_.get(); }
  os::ui::Label* successTipLabel() const { return successTipLabel_.get(); }
  KYCNVLabel* accountLabel() const { return accountLabel_.get(); }
  KYCNVLabel* mobileLabel() const { return mobileLabel_.get(); }
  os::ui::Label* bottomTipLabel() const { return bottomTipLabel_.get(); }
  KYTypeButton* submitButton() const { return submitButton_.get(); }
  os::ui::ImageView* successTipSeperatorView() const { return successTipSeperatorView_.get(); }
  os::ui::ImageView* submitButtonSeperatorView() const { return submitButtonSeperatorView_.get(); }
  void dismissKeyboard() override {}

 protected:
  void setSeparatorImage(const std::string& name);

  os::ui::WeakPointer<KYBindingSuccessViewDelegate> delegate_;
  os::Ref<os::ui::ImageView> successTipImageView_;
  os::Ref<os::ui::Label> successTipLabel_;
  os::Ref<KYCNVLabel> accountLabel_, mobileLabel_;
  os::Ref<os::ui::Label> bottomTipLabel_;
  os::Ref<KYTypeButton> submitButton_;
  os::Ref<os::ui::ImageView> successTipSeperatorView_, submitButtonSeperatorView_;
};

class KYBindingSuccessViewIphone : public KYBindingSuccessView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override { layoutPhone(orientation); }

 protected:
  void layoutPortrait() override;
  void layoutLandscape() override;
};

class KYBindingSuccessViewIpad : public KYBindingSuccessView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override;
};

// What the phone and e-mail pages share; `email` picks the kind.
class KYBindingSendTokenPage : public KYBindingBasicViewController, public KYSendTokenViewDelegate {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidUnload() override { sendTokenView_ = nullptr; }
  void deviceOrientationDidChange() override;
  void kyTopBarButtonDidTapped(int index) override;
  bool textFieldShouldReturn(os::ui::TextField* field) override;
  // Insertions stop at 11 (phone) or 50 (e-mail) UTF-16 units; replacing and deleting pass.
  bool textFieldShouldChangeCharacters(os::ui::TextField* field, os::Utf16Range range, const std::string& text) override;

  void submitWithText(const std::string& text) override;
  void loadingSuccess(bool success, const os::Ref<os::Object>& result, const std::optional<std::string>& error,
                      int type) override;

  KYSendTokenView* sendTokenView() const { return sendTokenView_.get(); }
  const std::optional<std::string>& account() const { return account_; }

 protected:
  KYBindingSendTokenPage(KYMYSettingDataManager* manager, int type, int status, bool email)
      : KYBindingBasicViewController(manager, type, status), email_(email) {}

  bool email_;
  os::Ref<KYSendTokenView> sendTokenView_;
  std::optional<std::string> account_;
};

class KYBindingInputTokenPage : public KYBindingBasicViewController, public KYInputTokenViewDelegate {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidUnload() override { inputTokenView_ = nullptr; }
  void deviceOrientationDidChange() override;
  void kyTopBarButtonDidTapped(int index) override;
  bool textFieldShouldReturn(os::ui::TextField* field) override;

  void submitWithToken(const std::string& token) override;
  void resendToken() override;
  void loadingSuccess(bool success, const os::Ref<os::Object>& result, const std::optional<std::string>& error,
                      int type) override;

  bool unBinding() const { return unBinding_; }
  KYInputTokenView* inputTokenView() const { return inputTokenView_.get(); }

 protected:
  KYBindingInputTokenPage(KYMYSettingDataManager* manager, int type, int status, bool unBinding, bool email)
      : KYBindingBasicViewController(manager, type, status), unBinding_(unBinding), email_(email) {}

  bool unBinding_;
  bool email_;
  os::Ref<KYInputTokenView> inputTokenView_;
};

class KYBindingSuccessPage : public KYBindingBasicViewController, public KYBindingSuccessViewDelegate {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidUnload() override { bindingSuccessView_ = nullptr; }
  void deviceOrientationDidChange() override;
  // The back button does nothing here: only "确定" leaves, to the root page.
  void kyTopBarButtonDidTapped(int) override {}
  void bindingCompleteBack() override;
  void loadingSuccess(bool, const os::Ref<os::Object>&, const std::optional<std::string>&, int) override {}

  KYBindingSuccessView* bindingSuccessView() const { return bindingSuccessView_.get(); }

 protected:
  KYBindingSuccessPage(KYMYSettingDataManager* manager, int type, int status, bool email)
      : KYBindingBasicViewController(manager, type, status), email_(email) {}

  bool email_;
  os::Ref<KYBindingSuccessView> bindingSuccessView_;
};

class KYBindingMobileSendTokenViewController : public KYBindingSendTokenPage {
 public:
  KYBindingMobileSendTokenViewController(KYMYSettingDataManager* manager, int type, int status)
      : KYBindingSendTokenPage(manager, type, status, false) {}
};

class KYBindingMobileInputTokenViewController : public KYBindingInputTokenPage {
 public:
  KYBindingMobileInputTokenViewController(KYMYSettingDataManager* manager, int type, int status, bool unBinding)
      : KYBindingInputTokenPage(manager, type, status, unBinding, false) {}
};

class KYBindingMobileSuccessViewController : public KYBindingSuccessPage {
 public:
  KYBindingMobileSuccessViewController(KYMYSettingDataManager* manager, int type, int status)
      : KYBindingSuccessPage(manager, type, status, false) {}
};

class KYBindingEmailSendTokenViewController : public KYBindingSendTokenPage {
 public:
  KYBindingEmailSendTokenViewController(KYMYSettingDataManager* manager, int type, int status)
      : KYBindingSendTokenPage(manager, type, status, true) {}
};

class KYBindingEmailInputTokenViewController : public KYBindingInputTokenPage {
 public:
  KYBindingEmailInputTokenViewController(KYMYSettingDataManager* manager, int type, int status, bool unBinding)
      : KYBindingInputTokenPage(manager, type, status, unBinding, true) {}
};

class KYBindingEmailSuccessViewController : public KYBindingSuccessPage {
 public:
  KYBindingEmailSuccessViewController(KYMYSettingDataManager* manager, int type, int status)
      : KYBindingSuccessPage(manager, type, status, true) {}
};
