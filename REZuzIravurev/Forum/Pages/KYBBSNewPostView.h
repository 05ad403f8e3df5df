/*
 * Declares the form's shared base, its phone and tablet variants, and the delegate through which
 * they report. The base holds the controls and the thread-type menu; a variant supplies the view
 * tree, the frames and, on the phone, the slide. The owner sets the delegate and the type names,
 * then reads the fields through the accessors when it publishes.
 */
#pragma once
// The new-thread page's view: the top bar "发新帖", the thread-type button, the title field, the
// body on a grey panel, the send button, and the image strip; on the phone the form slides up to
// show the strip (and back down when the keyboard shows). Main thread only.
#include <string>
#include <vector>

#include "REZuzIravurev/Forum/KYBBSNewPostImage.h"
#include "REZuzIravurev/UI/KYBaseView.h"
#include "REZuzIravurev/UI/KYDropdownButton.h"
#include "REZuzIravurev/UI/KYPlaceHolderTextView.h"
#include "REZuzIravurev/UI/KYProTopBar.h"
#include "REZuzIravurev/UI/KYTextField.h"
#include "REZuzIravurev/UI/KYTypeButton.h"
#include "os/foundation/NotificationCenter.h"
#include "os/ui/ImageView.h"
#include "os/ui/PopoverList.h"

// One object answers for the form, the top bar and the image strip, since setDelegate passes it to
// all of them.
class KYBBSNewPostViewDelegate : public KYProTopBarDelegate, public KYBBSNewPostImageDelegate {
 public:
  // The index counts from 0 in the names given to setPopoverInfo.
  virtual void bbsNewPostChangeCategory(int /*index*/) {}
  // 0 send, 1 picture button.
  virtual void bbsNewPostButtonDidTapped(int /*code*/) {}
};

class KYBBSNewPostView : public KYBaseView, public os::ui::PopoverListDelegate {
 public:
  // The send button carries this tag and the picture button the next one, 107001.
  static constexpr int kTagBase = 107000;
  static constexpr double kSlideSeconds = 0.2;

  static os::Ref<KYBBSNewPostView> kyBBSNewPostView();
  explicit KYBBSNewPostView(const os::ui::Rect& frame);

  KYBBSNewPostViewDelegate* delegate() const { return delegate_.get(); }
  // Also the delegate of the top bar and of the image strip.
  void setDelegate(KYBBSNewPostViewDelegate* delegate);
  bool isBottomShow() const { return isBottomShow_; }
  // Does nothing in the base, so isBottomShow_ stays false unless a variant overrides it, as the
  // phone does.
  virtual void setBottomShow(bool) {}
  const std::vector<std::string>& popoverInfo() const { return popoverInfo_; }
  // An empty list, which is also the starting state, means that the type button opens no menu.
  void setPopoverInfo(std::vector<std::string> info) { popoverInfo_ = std::move(info); }

  KYProTopBar* topBar() const { return topBar_.get(); }
  KYDropdownButton* dropdownButton() const { return dropdownButton_.get(); }
  KYBorderedTextField* titleTextField() const { return titleTextField_.get(); }
  KYPlaceHolderTextView* contentTextView() const { return contentTextView_.get(); }
  KYTypeButton* sendButton() const { return sendButton_.get(); }
  os::ui::Button* uploadImageButton() const { return uploadImageButton_.get(); }
  KYBBSNewPostImage* uploadImageScrollView() const { return uploadImageScrollView_.get(); }
  os::ui::View* bottomView() const { return bottomView_.get(); }
  os::ui::PopoverList* popover() const { return popover_.get(); }

  void popoverListDidChooseIndex(os::ui::PopoverList*, int index) override;
  // Releases the menu once it is gone; popover() is then null until the next opening.
  void popoverListDidDismiss(os::ui::PopoverList*) override { popover_ = nullptr; }

 protected:
  void openTypes();

  bool isBottomShow_ = false;
  os::Ref<KYProTopBar> topBar_;
  os::Ref<KYDropdownButton> dropdownButton_;
  os::Ref<KYBorderedTextField> titleTextField_;
  os::Ref<KYPlaceHolderTextView> contentTextView_;
  os::Ref<os::ui::ImageView> grayBackground_, contentBorderBackground_;
  os::Ref<os::ui::View> bottomView_;
  os::Ref<KYTypeButton> sendButton_;
  os::Ref<os::ui::Button> uploadImageButton_;
  os::Ref<KYBBSNewPostImage> uploadImageScrollView_;
  // In the coordinates of the whole view, not of the type button's parent.
  os::ui::Point popoverCenter_;
  // The tablet keeps these defaults; the phone's layout sets both for each orientation.
  double popoverBoxMinWidth_ = 146, popoverArrowLeftMargin_ = 130;

 private:
  os::ui::WeakPointer<KYBBSNewPostViewDelegate> delegate_;
  std::vector<std::string> popoverInfo_;
  os::Ref<os::ui::PopoverList> popover_;
};

class KYBBSNewPostViewIPhone : public KYBBSNewPostView {
 public:
  // Must lift the strip fully into the page: upright its lower edge is at 523.5 and comes to 430.5
  // of 446, in landscape it goes from 377 to 284 of 300.
  static constexpr double kBottomDistance = 93;
  explicit KYBBSNewPostViewIPhone(const os::ui::Rect& frame);
  void setBottomShow(bool show) override;
  void layoutWithInterfaceOrientation(int orientation) override;
  os::ui::View* hitTest(os::ui::Point point) override;

 private:
  // Held as a member because its handler calls back into this view.
  os::Subscription keyboardWillShow_;
};

class KYBBSNewPostViewIPad : public KYBBSNewPostView {
 public:
  explicit KYBBSNewPostViewIPad(const os::ui::Rect& frame);
};
