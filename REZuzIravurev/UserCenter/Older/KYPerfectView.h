#pragma once
// The content view of the older upgrade pages: under the title bar, a tips label with a key word,
// one text field, the main button "确定", a separator and an invisible full-view button that puts
// the keyboard away. It lays its controls out and hands the taps to its delegate, the page, which
// is also the title bar's and the field's delegate. Main thread only.
#include "REZuzIravurev/Screens/KYOlderScreenFrame.h"
#include "REZuzIravurev/UI/KYCNVLabel.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "os/ui/ImageView.h"
#include "os/ui/TextField.h"

class KYPerfectViewDelegate : public SettingTopViewDelegate {
 public:
  // Whether the delegate answers each of the two; a button is connected only to what it does.
  virtual bool answersButtonForKeyboard() const { return false; }
  virtual bool answersSendInfo() const { return false; }
  // The background was tapped.
  virtual void buttonForKeyboard(os::ui::Control*) {}
  // The main button was tapped.
  virtual void sendInfo(os::ui::Control*) {}
};

class KYPerfectView : public KYControllerBaseView {
 public:
  static constexpr int kMainFieldTag = 1;
  static constexpr int kReturnKeyGo = 1;

  explicit KYPerfectView(const os::ui::Rect& frame);
  ~KYPerfectView() override;

  void setupImageView();
  void setupButton();
  void setupTextField();
  void setupLabel();

  // A new delegate becomes the title bar's and the field's (when it is a field delegate too) and
  // takes the taps of the buttons it answers; the one before it hears no more taps.
  void setDelegate(KYPerfectViewDelegate* delegate);
  KYPerfectViewDelegate* delegate() const { return delegate_.get(); }

  bool lock() const { return lock_; }
  bool isHorizontal() const { return isHorizontal_; }
  KYUIGenerator* generator() const { return generator_; }
  os::ui::Button* buttonMain() const { return buttonMain_.get(); }
  // Declared, not made.
  os::ui::Button* buttonClose() const { return buttonClose_.get(); }
  os::ui::Button* buttonBG() const { return buttonBG_.get(); }
  KYCNVLabel* labelMain() const { return labelMain_.get(); }
  os::ui::TextField* textFieldMain() const { return textFieldMain_.get(); }
  os::ui::ImageView* line() const { return line_.get(); }

 private:
  bool lock_ = false;
  bool isHorizontal_ = false;
  KYUIGenerator* generator_;
  os::ui::WeakPointer<KYPerfectViewDelegate> delegate_;
  os::Ref<os::ui::Button> buttonMain_, buttonClose_, buttonBG_;
  os::Ref<KYCNVLabel> labelMain_;
  os::Ref<os::ui::TextField> textFieldMain_;
  os::Ref<os::ui::ImageView> line_;
};
