#pragma once
// The two forms of every flow that proves a player owns an e-mail address or a phone number: the
// code-sending form (one field for the address or number, a "确定" button) and the code-input form
// (a tips label saying where the code went, one field for the code, a "重新发送" countdown button
// and a "确定" button side by side in a plain segmented row). Their controllers fill in the rest;
// the forms send nothing to a server and neither limits nor filters their fields. Each has a phone
// and a tablet variant. Main thread only.
#include <string>

#include "REZuzIravurev/Screens/KYFormView.h"
#include "REZuzIravurev/UI/KYCNVLabel.h"
#include "REZuzIravurev/UI/KYCountDownButton.h"
#include "REZuzIravurev/UI/KYPlainSegmentedView.h"
#include "REZuzIravurev/UI/KYTextField.h"
#include "REZuzIravurev/UI/KYTypeButton.h"
#include "os/ui/WeakPointer.h"

// The controller of a code-sending form; it also hears the top bar.
class KYSendTokenViewDelegate : public KYProTopBarDelegate {
 public:
  virtual void submitWithText(const std::string& text) = 0;
};

class KYInputTokenViewDelegate : public KYProTopBarDelegate {
 public:
  virtual void resendToken() = 0;
  virtual void submitWithToken(const std::string& token) = 0;
};

class KYSendTokenView : public KYFormView {
 public:
  // The tablet's variant on a tablet, else the phone's.
  static os::Ref<KYSendTokenView> kySendTokenView();
  KYSendTokenView();

  KYSendTokenViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYSendTokenViewDelegate* delegate);
  KYBorderedTextField* textField() const { return textField_.get(); }
  KYTypeButton* submitButton() const { return submitButton_.get(); }

  // "确定": the keyboard closed, then the delegate hears the stripped text.
  void submit();
  void dismissKeyboard() override;

 protected:
  os::ui::WeakPointer<KYSendTokenViewDelegate> delegate_;
  os::Ref<KYBorderedTextField> textField_;
  os::Ref<KYTypeButton> submitButton_;
};

class KYSendTokenViewIphone : public KYSendTokenView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override { layoutPhone(orientation); }

 protected:
  void layoutPortrait() override;
  void layoutLandscape() override;
};

class KYSendTokenViewIpad : public KYSendTokenView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYInputTokenView : public KYFormView {
 public:
  static os::Ref<KYInputTokenView> kyInputTokenView();
  KYInputTokenView();

  KYInputTokenViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYInputTokenViewDelegate* delegate);
  KYCNVLabel* tipsLabel() const { return tipsLabel_.get(); }
  KYBorderedTextField* textField() const { return textField_.get(); }
  KYCountDownButton* resendButton() const { return resendButton_.get(); }
  KYTypeButton* submitButton() const { return submitButton_.get(); }
  KYPlainSegmentedView* submitButtonsArea() const { return submitButtonsArea_.get(); }

  // "确定": the keyboard closed, then the delegate hears the stripped code.
  void submit();
  // "重新发送": the delegate is asked to send again; the keyboard stays.
  void resendTokenTapped();
  void dismissKeyboard() override;

 protected:
  // Each button's size; the segmented row places them.
  void sizeButtons(double width, double height);

  os::ui::WeakPointer<KYInputTokenViewDelegate> delegate_;
  os::Ref<KYCNVLabel> tipsLabel_;
  os::Ref<KYBorderedTextField> textField_;
  os::Ref<KYCountDownButton> resendButton_;
  os::Ref<KYTypeButton> submitButton_;
  os::Ref<KYPlainSegmentedView> submitButtonsArea_;
};

class KYInputTokenViewIphone : public KYInputTokenView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override { layoutPhone(orientation); }

 protected:
  void layoutPortrait() override;
  void layoutLandscape() override;
};

class KYInputTokenViewIpad : public KYInputTokenView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override;
};
