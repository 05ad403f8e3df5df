#pragma once
// The base of the older window's pages (older forum screens, older upgrade screens). A page runs
// inside the older settings window's box, a navigation controller 302 points wide in portrait:
// it borrows the window's close button and message view (found by their tags inside the window's
// main view, itself found by its tag in the key window), sizes itself to the box's content area
// (302 x 438, or 460 x 276 for any other box width), places its top bar, a hidden no-content
// picture and a hidden full-page button that ends text editing, lifts the box while one of its
// text fields is edited and pops itself when the bar's left button is pressed. Without the window
// it still works: it makes a message view of its own and a close button that is never shown.
// Main thread only.
#include "REZuzIravurev/Forum/Older/Frame/KYTopView.h"
#include "REZuzIravurev/UI/KYMessageView.h"
#include "os/ui/TextField.h"
#include "os/ui/ViewController.h"

// What the older window's box controller tells the pages inside it.
class KYOlderBoxController {
 public:
  virtual ~KYOlderBoxController() = default;
  // The box uses its landscape size.
  virtual bool isHorizontal() const = 0;
};

class KYDiscuzBasicViewController : public os::ui::ViewController,
                                    public KYTopViewDelegate,
                                    public os::ui::TextFieldDelegate {
 public:
  // The tags of the older window's views that pages look up: the window's main view (in the key
  // window), and inside it the close button, the message view, the thread page's reply bar, the
  // new-post type sheet, the attachment viewer and the new-post toolbar.
  static constexpr int kSettingWindowTag = 5500;
  static constexpr int kCloseButtonTag = 188;
  static constexpr int kMessageViewTag = 166;
  static constexpr int kReplyBarTag = 177;
  static constexpr int kTypeSheetTag = 199;
  static constexpr int kAttachmentViewerTag = 211;
  static constexpr int kNewPostToolbarTag = 300;

  static constexpr double kPortraitBoxWidth = 302;
  static constexpr double kMessageWidth = 162, kMessageHeight = 87;
  static constexpr double kKeyboardLiftSeconds = 0.3;

  KYDiscuzBasicViewController() = default;
  ~KYDiscuzBasicViewController() override;

  // The key window (the first window when none is key), or null.
  static os::ui::Window* olderKeyWindow();
  // The older window's main view in that window, or null.
  static os::ui::View* settingMainView();

  // Sets the page up, then addAllViews; subclasses call it first, then add their own views.
  void viewDidLoad() override;
  // The top bar across the page, with the page as its delegate.
  void addAllViews();
  // The keyboard button's action: nothing here; pages with text fields end editing.
  virtual void buttonForKeyboard(os::ui::Button* button);
  void textFieldDidBeginEditing(os::ui::TextField* field) override;
  void textFieldDidEndEditing(os::ui::TextField* field) override;
  void viewWillDisappear(bool animated) override;

  bool answersLeftTouchDown() const override { return true; }
  // Pops the page, animated.
  void leftTouchDown(os::ui::Button* button) override;

  KYTopView* topViewMain() const { return topViewMain_.get(); }
  void setTopViewMain(KYTopView* bar) { topViewMain_ = os::Ref<KYTopView>(bar); }
  bool isHorizontal() const { return isHorizontal_; }
  KYMessageView* messageViewMain() const { return messageViewMain_.get(); }
  os::ui::Button* buttonKeyboard() const { return buttonKeyboard_.get(); }
  os::ui::Button* buttonClose() const { return buttonClose_.get(); }
  void setButtonClose(os::ui::Button* button) { buttonClose_ = os::Ref<os::ui::Button>(button); }
  const os::ui::Rect& navFrame() const { return navFrame_; }
  const os::ui::Rect& messageFrame() const { return messageFrame_; }
  os::ui::ImageView* imageviewNoContent() const { return imageviewNoContent_.get(); }

 protected:
  // The message view to `message` at once, the box to `box` in a 0.3 s animation with the close
  // button following.
  void moveBox(const os::ui::Rect& box, const os::ui::Rect& message);

 public:
  // The navigation controller's view (the box the page shows in), or null.
  os::ui::View* navigationView() const;

 private:
  // The close button over the box's top right corner, from outside.
  void placeCloseButton(const os::ui::Rect& box);

  os::Ref<KYTopView> topViewMain_;
  bool isHorizontal_ = false;
  os::Ref<KYMessageView> messageViewMain_;
  os::Ref<os::ui::Button> buttonKeyboard_;
  os::Ref<os::ui::Button> buttonClose_;
  os::ui::Rect navFrame_;
  os::ui::Rect messageFrame_;
  os::Ref<os::ui::ImageView> imageviewNoContent_;
};
