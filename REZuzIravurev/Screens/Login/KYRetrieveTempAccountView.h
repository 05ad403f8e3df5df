#pragma once
// The form for recovering a temporary account: a top bar with a back button and, in a vertical
// scroll view, the instructions, the UID and recovery-code fields in their two-line frame and the
// submit button. It only hands the two texts to its delegate (after closing the keyboard); the
// phone's and the tablet's variant give the frames and, on the phone, the scroll extent. Main
// thread only.
#include <string>

#include "REZuzIravurev/Screens/Login/KYLoginFormParts.h"
#include "REZuzIravurev/UI/KYBaseView.h"
#include "REZuzIravurev/UI/KYLabel.h"
#include "REZuzIravurev/UI/KYTypeButton.h"
#include "os/ui/ScrollView.h"
#include "os/ui/WeakPointer.h"

class KYUIGenerator;

class KYRetrieveTempAccountViewDelegate : public KYProTopBarDelegate {
 public:
  virtual void submitWithUID(const std::string& uid, const std::string& retrieveCode) = 0;
};

class KYRetrieveTempAccountView : public KYBaseView {
 public:
  // The tablet's or the phone's variant, laid out for the status bar.
  static os::Ref<KYRetrieveTempAccountView> kyRetrieveTempAccountView();
  KYRetrieveTempAccountView();

  KYRetrieveTempAccountViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYRetrieveTempAccountViewDelegate* delegate);
  void submit();
  void dismissKeyboard();

  KYProTopBar* topBar() const { return topBar_.get(); }
  os::ui::ScrollView* scrollView() const { return scrollView_.get(); }
  os::ui::ImageView* textFieldArea() const { return textFieldArea_.get(); }
  KYLabel* tipsLabel() const { return tipsLabel_.get(); }
  KYTextField* accountUIDTextField() const { return accountUIDTextField_.get(); }
  KYTextField* retrieveCodeTextField() const { return retrieveCodeTextField_.get(); }
  KYTypeButton* submitButton() const { return submitButton_.get(); }

 protected:
  KYUIGenerator* uiGenerator_;
  os::ui::WeakPointer<KYRetrieveTempAccountViewDelegate> delegate_;
  os::Ref<KYProTopBar> topBar_;
  os::Ref<os::ui::ScrollView> scrollView_;
  os::Ref<os::ui::ImageView> textFieldArea_;
  os::Ref<KYLabel> tipsLabel_;
  os::Ref<KYTextField> accountUIDTextField_, retrieveCodeTextField_;
  os::Ref<KYTypeButton> submitButton_;
};

class KYRetrieveTempAccountViewIphone : public KYRetrieveTempAccountView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override;
  void layoutPortrait();
  void layoutLandscape();
};

class KYRetrieveTempAccountViewIpad : public KYRetrieveTempAccountView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override;
};
