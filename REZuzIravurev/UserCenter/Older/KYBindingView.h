#pragma once
// The older form for binding a new phone number: the number and code fields, a prompt and an
// info line, a resend countdown and the main button. It holds no request logic: its delegate
// edits the fields, hears the countdown and the title bar, and takes the taps. Main thread only.
#include "REZuzIravurev/Screens/KYOlderScreenFrame.h"
#include "REZuzIravurev/UI/KYCountdownLabel.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "os/ui/ImageView.h"
#include "os/ui/TextField.h"

class KYBindingViewDelegate : public SettingTopViewDelegate,
                              public os::ui::TextFieldDelegate,
                              public KYCountdownLabelDelegate {
 public:
  // Whether the delegate answers each of the two; a button is connected only to what it does.
  virtual bool answersMainButton() const { return false; }
  virtual bool answersButtonForKeyboard() const { return false; }
  // The main button was tapped.
  virtual void mainButton() {}
  // The view's background was tapped (to put the keyboard away).
  virtual void buttonForKeyboard() {}
};

class KYBindingView : public KYControllerBaseView {
 public:
  static constexpr int kCodeFieldTag = 1;
  static constexpr int kMobileFieldTag = 2;
  static constexpr int kReturnKeyGo = 1;

  explicit KYBindingView(const os::ui::Rect& frame);
  ~KYBindingView() override;

  // A new delegate becomes the title bar's, both fields' and the countdown's, and takes the taps
  // of the buttons it answers; the one before it hears no more taps.
  void setDelegate(KYBindingViewDelegate* delegate);
  KYBindingViewDelegate* delegate() const { return delegate_.get(); }

  KYUIGenerator* generator() const { return generator_; }
  os::ui::Button* buttonMain() const { return buttonMain_.get(); }
  // Declared for the form's close button, which is not made.
  os::ui::Button* buttonClose() const { return buttonClose_.get(); }
  os::ui::Button* buttonBG() const { return buttonBG_.get(); }
  os::ui::Label* labelPrompt() const { return labelPrompt_.get(); }
  os::ui::Label* labelInfo() const { return labelInfo_.get(); }
  os::ui::TextField* textFieldCode() const { return textFieldCode_.get(); }
  os::ui::TextField* textFieldMobile() const { return textFieldMobile_.get(); }
  os::ui::ImageView* imageviewLine() const { return imageviewLine_.get(); }
  KYCountdownLabel* countdownMain() const { return countdownMain_.get(); }

 private:
  os::Ref<os::ui::TextField> field(const os::ui::Rect& frame, const char* placeholder, int tag);

  KYUIGenerator* generator_;
  os::ui::WeakPointer<KYBindingViewDelegate> delegate_;
  os::Ref<os::ui::Button> buttonMain_, buttonClose_, buttonBG_;
  os::Ref<os::ui::Label> labelPrompt_, labelInfo_;
  os::Ref<os::ui::TextField> textFieldCode_, textFieldMobile_;
  os::Ref<os::ui::ImageView> imageviewLine_;
  os::Ref<KYCountdownLabel> countdownMain_;
};
