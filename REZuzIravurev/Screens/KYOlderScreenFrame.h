#pragma once
// The plainer frame of the older generation of SDK screens: a base view with a 46-point title bar
// (a left settings or back button, a centred title, a right close button) and a message view, the
// switch bar of image tabs along the bottom of the older settings window, and a label that draws
// its own text. The screens that use them create them and take their callbacks. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "REZuzIravurev/UI/KYMessageView.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/WeakPointer.h"

class SettingTopViewDelegate {
 public:
  virtual ~SettingTopViewDelegate() = default;
  // Whether the delegate answers each of the two; the buttons are connected only to what it does.
  virtual bool answersLeftTouchDown() const { return false; }
  virtual bool answersRightTouchDown() const { return false; }
  virtual void leftTouchDown(os::ui::Control*) {}
  virtual void rightTouchDown(os::ui::Control*) {}
};

class KYSettingTopView : public os::ui::View {
 public:
  static constexpr double kButtonWidth = 60;

  explicit KYSettingTopView(const os::ui::Rect& frame) : KYSettingTopView(std::nullopt, frame) {}
  KYSettingTopView(const std::optional<std::string>& title, const os::ui::Rect& frame);
  ~KYSettingTopView() override;

  void addLabel(const std::optional<std::string>& title);
  void setTitle(const std::string& text);
  // The left button: the settings kind (YES) or the back kind, connected when the delegate
  // answers leftTouchDown.
  void addLeftButtonSetting(bool settings);
  void addRightButton();
  // The left button without images (no screen uses it).
  void addLeftButton();
  // Stores a new delegate and connects the buttons that exist to what it answers.
  void setButtonDelegate(SettingTopViewDelegate* delegate);
  // Stores only.
  void setDelegate(SettingTopViewDelegate* delegate) { delegate_ = delegate; }
  SettingTopViewDelegate* delegate() const { return delegate_.get(); }
  // The superview's width; the title centred, the right button at the right end.
  void viewToRefit();

  os::ui::Label* labelTitle() const { return labelTitle_; }
  os::ui::Button* buttonLeft() const { return buttonLeft_.get(); }
  os::ui::Button* buttonRight() const { return buttonRight_.get(); }

 private:
  void connect(os::ui::Button* button, bool left);

  os::ui::Label* labelTitle_ = nullptr;  // the view tree owns it
  os::Ref<os::ui::Button> buttonLeft_, buttonRight_;
  os::ui::WeakPointer<SettingTopViewDelegate> delegate_;
  // The delegates each button was connected to, so none is connected twice.
  std::vector<const SettingTopViewDelegate*> leftConnected_, rightConnected_;
};

class KYControllerBaseView : public os::ui::View {
 public:
  static constexpr double kTopHeight = 46;
  explicit KYControllerBaseView(const os::ui::Rect& frame);
  ~KYControllerBaseView() override;

  void setupTopView();
  void setupMessageView();
  KYSettingTopView* settingTopView() const { return settingTopView_.get(); }
  KYMessageView* messageView() const { return messageView_.get(); }

 private:
  os::Ref<KYSettingTopView> settingTopView_;
  os::Ref<KYMessageView> messageView_;
};

class KYSwitchBarView;

class KYSwitchBarViewDelegate {
 public:
  virtual ~KYSwitchBarViewDelegate() = default;
  virtual void SwitchBarDidSelectedChange(KYSwitchBarView* bar) = 0;
};

class KYSwitchBarView : public os::ui::View {
 public:
  KYSwitchBarView(const os::ui::Rect& frame, int currentIndex);

  // One tab per normal image across the bar, tagged by index; nothing without images.
  void customSwitchBar();
  // Touch-down on a tab: its selected image; a new index takes the old tab's normal image back.
  void selectedTab(os::ui::Button* button);
  // Touch-up-inside on a tab: the delegate is told.
  void selectedTab2(os::ui::Button* button);
  // Nothing for −1; otherwise the tab at that index as if touched down.
  void setCurrentSelectedIndex(int index);
  int currentSelectedIndex() const { return currentSelectedIndex_; }

  const std::vector<os::Ref<os::ui::Button>>& buttons() const { return buttons_; }
  const std::vector<os::Ref<os::ui::Image>>& buttonNormalImages() const { return normalImages_; }
  void setButtonNormalImages(std::vector<os::Ref<os::ui::Image>> images) { normalImages_ = std::move(images); }
  const std::vector<os::Ref<os::ui::Image>>& buttonSelectedImages() const { return selectedImages_; }
  void setButtonSelectedImages(std::vector<os::Ref<os::ui::Image>> images) { selectedImages_ = std::move(images); }
  KYSwitchBarViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYSwitchBarViewDelegate* delegate) { delegate_ = delegate; }

 private:
  os::Ref<os::ui::Image> selectedImage(std::size_t i) const;
  os::Ref<os::ui::Image> normalImage(std::size_t i) const;

  std::vector<os::Ref<os::ui::Image>> normalImages_, selectedImages_;
  std::vector<os::Ref<os::ui::Button>> buttons_;
  int currentSelectedIndex_;
  os::ui::WeakPointer<KYSwitchBarViewDelegate> delegate_;
};

// A label that lays its own text out and draws it from the top left of its bounds.
class KYTitleArrowLabel : public os::ui::Label {
 public:
  explicit KYTitleArrowLabel(const os::ui::Rect& frame) : os::ui::Label(frame) {}
  void drawRect(os::ui::Canvas& canvas, const os::ui::Rect& rect) override;
  // Kept, not drawn.
  const os::Ref<os::ui::Image>& image() const { return image_; }
  void setImage(os::Ref<os::ui::Image> image) { image_ = std::move(image); }

 private:
  os::Ref<os::ui::Image> image_;
};
