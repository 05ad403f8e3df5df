#pragma once
// The older pages' writing bar. It rests just below the visible window (its y when made) and
// rides up with the keyboard, shown while the keyboard is up. The reply form (the thread page)
// holds the image strip, a camera button, the reply field and a keyboard button; the toolbar
// form (the new-post page) is a dark toolbar with an end-editing item and a "发送" item. A locked
// bar stays hidden and does not follow the keyboard. Main thread only.
#include "REZuzIravurev/Forum/Older/KYDiscuzNewPostImageShow.h"
#include "os/foundation/NotificationCenter.h"
#include "os/ui/Button.h"
#include "os/ui/TextField.h"
#include "os/ui/Toolbar.h"
#include "os/ui/WeakPointer.h"

class KYReplyViewDelegate {
 public:
  virtual ~KYReplyViewDelegate() = default;
  virtual void addNewImage() {}   // the camera button
  virtual void keyboardDown() {}  // the toolbar's end-editing item
  virtual void sendPost() {}      // the toolbar's send item
};

class KYReplyView : public os::ui::View {
 public:
  static constexpr double kMoveSeconds = 0.3;

  // The reply form.
  static os::Ref<KYReplyView> initWithFrame(const os::ui::Rect& frame) { return os::make<KYReplyView>(frame, false); }
  // The toolbar form.
  static os::Ref<KYReplyView> initSendPostWithFrame(const os::ui::Rect& frame) {
    return os::make<KYReplyView>(frame, true);
  }
  KYReplyView(const os::ui::Rect& frame, bool toolbarForm);

  // The keyboard's notifications: the bar moves to sit on the keyboard's end frame, shows when
  // the keyboard has shown and hides as it goes down.
  void keyboardWillChangeFrame(const os::Notification& notification);
  void show(const os::Notification& notification);
  void hidden(const os::Notification& notification);

  // The camera button: the field's editing ends, then the delegate is asked for an image.
  void jumpToImagePicker();
  // The keyboard button: the field's editing ends.
  void jumpTokeyboard();
  // The toolbar's items.
  void hiddenKeyboard();
  void JumpSend();
  // Empties the field and the strip (for the board `fid`).
  void resetAllInfoWithFid(std::optional<std::string> fid);

  os::ui::TextField* textFieldMain() const { return textFieldMain_.get(); }
  KYDiscuzNewPostImageShow* imageShowMain() const { return imageShowMain_.get(); }
  os::ui::Button* buttonShowMian() const { return buttonShowMian_.get(); }
  os::ui::Button* buttonKeyboard() const { return buttonKeyboard_.get(); }
  os::ui::Toolbar* toolbar() const { return toolbar_.get(); }
  double pointY() const { return pointY_; }
  bool lock() const { return lock_; }
  void setLock(bool lock) { lock_ = lock; }
  KYReplyViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYReplyViewDelegate* delegate) { delegate_ = delegate; }

 private:
  void addNotification();
  void addViews();
  void addPostViews();
  // Ends the field's editing, posting the keyboard-hide notice, when it has the keyboard.
  void endFieldEditing();
  static os::Ref<os::ui::Button> iconButton(const os::ui::Rect& frame, const os::ui::Rect& iconFrame,
                                            const char* picture);

  os::Ref<os::ui::TextField> textFieldMain_;
  os::Ref<KYDiscuzNewPostImageShow> imageShowMain_;
  os::Ref<os::ui::Button> buttonShowMian_;
  os::Ref<os::ui::Button> buttonKeyboard_;
  os::Ref<os::ui::Toolbar> toolbar_;
  double pointY_ = 0;
  bool lock_ = false;
  os::ui::WeakPointer<KYReplyViewDelegate> delegate_;
  os::Subscriptions keyboard_;
};
