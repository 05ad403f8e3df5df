#pragma once
// The last form of a password recovery: the new password twice on one input frame and a "确定"
// button. It sends nothing to a server, has no scroll view and applies no rule to its fields.
// Main thread only.
#include <string>

#include "REZuzIravurev/Screens/KYFormView.h"
#include "REZuzIravurev/UI/KYTypeButton.h"
#include "os/ui/WeakPointer.h"

// The protocol bears the view's own name.
class KYResetPasswordViewDelegate : public KYProTopBarDelegate {
 public:
  virtual void submitWithPassword(const std::string& password, const std::string& confirmPassword) = 0;
};

class KYResetPasswordView : public KYFormView {
 public:
  static os::Ref<KYResetPasswordView> kyResetPasswordView();
  KYResetPasswordView();

  KYResetPasswordViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYResetPasswordViewDelegate* delegate);
  os::ui::ImageView* textFieldArea() const { return textFieldArea_.get(); }
  KYTextField* passwordTextField() const { return passwordTextField_.get(); }
  KYTextField* confirmPasswordTextField() const { return confirmPasswordTextField_.get(); }
  KYTypeButton* submitButton() const { return submitButton_.get(); }

  // "确定": the keyboard closed, then the delegate hears both stripped texts.
  void submit();
  void dismissKeyboard() override;

 protected:
  os::ui::WeakPointer<KYResetPasswordViewDelegate> delegate_;
  os::Ref<os::ui::ImageView> textFieldArea_;
  os::Ref<KYTextField> passwordTextField_, confirmPasswordTextField_;
  os::Ref<KYTypeButton> submitButton_;
};

class KYResetPasswordViewIphone : public KYResetPasswordView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override { layoutPhone(orientation); }

 protected:
  void layoutPortrait() override;
  void layoutLandscape() override;
};

class KYResetPasswordViewIpad : public KYResetPasswordView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override;
};
