#pragma once
// The nick-name and password pages of the account settings. The nick-name page edits the name in
// a one-field form, checks it (characters, 4 to 16 display units, not the current one), sends it
// and, once the server took it, carries it to the facade, the remembered accounts, the shared
// account dictionary and the forum session before it closes. The password page takes the old
// password and the new one twice, checks them in order and sends the change; a success closes it
// after 1.5 s. Failures toast and leave the page ready for another try. Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Screens/KYFormView.h"
#include "REZuzIravurev/Screens/KYTokenViews.h"
#include "REZuzIravurev/UserCenter/KYBindingBasicViewController.h"

class KYTextField;
class KYTypeButton;

class KYUpdatePasswordViewDelegate : public KYProTopBarDelegate {
 public:
  virtual void submitWithOldPassword(const std::string& oldPassword, const std::string& newPassword,
                                     const std::string& confirmPassword) = 0;
};

// Three secure fields (old, new, new again) on one input frame and a "确定" button.
class KYUpdatePasswordView : public KYFormView {
 public:
  static os::Ref<KYUpdatePasswordView> kyUpdatePasswordView();
  KYUpdatePasswordView();

  KYUpdatePasswordViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYUpdatePasswordViewDelegate* delegate);
  os::ui::ImageView* textFieldArea() const { return textFieldArea_.get(); }
  KYTextField* oldPasswordTextField() const { return oldPasswordTextField_.get(); }
  KYTextField* passwordTextField() const { return passwordTextField_.get(); }
  KYTextField* confirmPasswordTextField() const { return confirmPasswordTextField_.get(); }
  KYTypeButton* submitButton() const { return submitButton_.get(); }

  // "确定": the keyboard closed, then the delegate hears the three trimmed texts.
  void submit();
  void dismissKeyboard() override;

 protected:
  void layoutFields(double areaX, double areaWidth);

  os::ui::WeakPointer<KYUpdatePasswordViewDelegate> delegate_;
  os::Ref<os::ui::ImageView> textFieldArea_;
  os::Ref<KYTextField> oldPasswordTextField_, passwordTextField_, confirmPasswordTextField_;
  os::Ref<KYTypeButton> submitButton_;
};

class KYUpdatePasswordViewIphone : public KYUpdatePasswordView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override { layoutPhone(orientation); }

 protected:
  void layoutPortrait() override;
  void layoutLandscape() override;
};

class KYUpdatePasswordViewIpad : public KYUpdatePasswordView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYBindingNicknameViewController : public KYBindingBasicViewController, public KYSendTokenViewDelegate {
 public:
  explicit KYBindingNicknameViewController(KYMYSettingDataManager* manager) : KYBindingBasicViewController(manager, 7, 2) {}

  void loadView() override;
  void viewDidLoad() override;
  void viewDidUnload() override { sendTokenView_ = nullptr; }
  void deviceOrientationDidChange() override;
  void kyTopBarButtonDidTapped(int index) override;
  bool textFieldShouldReturn(os::ui::TextField* field) override;

  void submitWithText(const std::string& text) override;
  // The facade's nick name and the remembered accounts take the new name.
  void updateNickName(const std::string& name);
  void loadingSuccess(bool success, const os::Ref<os::Object>& result, const std::optional<std::string>& error,
                      int type) override;

  KYSendTokenView* sendTokenView() const { return sendTokenView_.get(); }

 private:
  os::Ref<KYSendTokenView> sendTokenView_;
};

class KYBindingPasswordViewController : public KYBindingBasicViewController, public KYUpdatePasswordViewDelegate {
 public:
  explicit KYBindingPasswordViewController(KYMYSettingDataManager* manager) : KYBindingBasicViewController(manager, 5, 1) {}

  void loadView() override;
  void viewDidLoad() override;
  void viewDidUnload() override { updatePasswordView_ = nullptr; }
  void deviceOrientationDidChange() override;
  void kyTopBarButtonDidTapped(int index) override;
  bool textFieldShouldReturn(os::ui::TextField* field) override;

  void submitWithOldPassword(const std::string& oldPassword, const std::string& newPassword,
                             const std::string& confirmPassword) override;
  void loadingSuccess(bool success, const os::Ref<os::Object>& result, const std::optional<std::string>& error,
                      int type) override;

  KYUpdatePasswordView* updatePasswordView() const { return updatePasswordView_.get(); }

 private:
  os::Ref<KYUpdatePasswordView> updatePasswordView_;
};
