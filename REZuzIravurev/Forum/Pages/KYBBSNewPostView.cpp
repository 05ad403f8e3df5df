/*
 * Builds the new-thread form in two device forms over one shared set of controls. The base
 * constructor creates the controls without frames and wires their taps; the phone and tablet
 * constructors then hang them into a view tree and place them. Taps and menu choices leave through
 * the delegate, which also serves the top bar and the image strip. The phone form has a lowered
 * and a raised position recorded in isBottomShow_, so its frames and that flag must change
 * together. The tablet shows the strip from the start and does not slide.
 */
#include "REZuzIravurev/Forum/Pages/KYBBSNewPostView.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/input/Keyboard.h"
#include "os/ui/Animation.h"

namespace {

using os::ui::Rect;

}  // namespace

os::Ref<KYBBSNewPostView> KYBBSNewPostView::kyBBSNewPostView() {
  // The tablet form places its controls with fixed numbers for exactly this 650 by 550 frame. The
  // phone form starts upright at 300 by 446 and swaps the two sides when it is laid out for
  // landscape.
  if (KYUIKitHelper::deviceIsIPad()) return os::make<KYBBSNewPostViewIPad>(Rect(0, 0, 650, 550));
  return os::make<KYBBSNewPostViewIPhone>(Rect(0, 0, 300, 446));
}

// Leaves the controls unparented and without positions: a subclass must add and place them before
// the view is of use. The tap handlers capture this directly, so they are meant to live no longer
// than the view that owns the buttons.
KYBBSNewPostView::KYBBSNewPostView(const Rect& frame) : KYBaseView(frame) {
  KYUIGenerator* generator = KYUIGenerator::kyUIGenerator();
  topBar_ = KYProTopBar::kyProTopBar();
  topBar_->setTitle("发新帖");
  topBar_->setIsBackbutton(true);
  dropdownButton_ = generator->kyDropdownButtonWithFrame(Rect());
  dropdownButton_->setTitle(std::string("选择分类"), os::ui::kControlStateNormal);
  dropdownButton_->addTarget(this, [this](os::ui::Control*, unsigned) { openTypes(); }, os::ui::kControlEventTouchUpInside);
  titleTextField_ = generator->kyBorderedTextFieldWithFrame(Rect());
  titleTextField_->setClearButtonMode(1);
  titleTextField_->setTextColor(os::ui::Color::white(0.36));
  titleTextField_->setPlaceholder("请输入标题");
  titleTextField_->setFont(os::ui::Font::system(16));
  titleTextField_->setTextStartX(10);
  contentTextView_ = os::make<KYPlaceHolderTextView>();
  contentTextView_->setTextColor(os::ui::Color::white(0.36));
  contentTextView_->setPlaceholder("请输入内容");
  contentTextView_->setFont(os::ui::Font::system(16));
  grayBackground_ = os::ui::ImageView::make();
  grayBackground_->setBackgroundColor(os::ui::Color::white(0.95));
  grayBackground_->setUserInteractionEnabled(true);
  os::Ref<os::ui::Image> frameImage = KYResourceBundle::image("common_single_input.png");
  // The image may be missing, and kyResizeImage takes a dereferenced one, hence the test; without
  // it the border view simply has no picture.
  contentBorderBackground_ = os::ui::ImageView::make(
      frameImage ? KYUIKitHelper::kyResizeImage(*frameImage, os::ui::EdgeInsets{5, 8, 5, 8}) : nullptr);
  contentBorderBackground_->setUserInteractionEnabled(true);
  sendButton_ = generator->kyTypeButtonWithFrame(Rect(), 0, "发 布");
  sendButton_->titleLabel()->setFont(os::ui::Font::boldSystem(16));
  sendButton_->setTag(kTagBase);
  sendButton_->addTarget(
      this,
      [this](os::ui::Control*, unsigned) {
        // The form goes back down before the delegate hears of the send. On the tablet this call
        // reaches the base's empty method.
        setBottomShow(false);
        if (KYBBSNewPostViewDelegate* d = delegate()) d->bbsNewPostButtonDidTapped(0);
      },
      os::ui::kControlEventTouchUpInside);
  uploadImageButton_ = os::ui::Button::make();
  uploadImageButton_->setTag(kTagBase + 1);
  // On the phone, setBottomShow has already flipped the flag when the delegate gets code 1, so a
  // delegate that asks isBottomShow() then reads the new position.
  uploadImageButton_->addTarget(
      this,
      [this](os::ui::Control*, unsigned) {
        // The phone's form slides to show the strip, and the keyboard goes.
        setBottomShow(!isBottomShow_);
        contentTextView_->resignFirstResponder();
        KYUtil::postKeyboardNeedHideNofificationWithFirstResponder(contentTextView_.get());
        if (KYBBSNewPostViewDelegate* d = delegate()) d->bbsNewPostButtonDidTapped(1);
      },
      os::ui::kControlEventTouchUpInside);
  uploadImageScrollView_ = KYBBSNewPostImage::initWithFrame(Rect());
  bottomView_ = os::ui::View::make();
}

// One call points all three senders at the same receiver, and null clears all three. Setting only
// delegate_ would leave the bar's buttons and the strip's image events unanswered.
void KYBBSNewPostView::setDelegate(KYBBSNewPostViewDelegate* delegate) {
  delegate_ = delegate;
  topBar_->setDelegate(delegate);
  uploadImageScrollView_->setDelegate(delegate);
}

// With no names set, the button does nothing. The list is built anew from popoverInfo_ on each
// opening, so names set later show the next time.
void KYBBSNewPostView::openTypes() {
  if (popoverInfo_.empty()) return;
  popover_ = os::ui::PopoverList::make(popoverInfo_);
  popover_->setTheme(1);
  popover_->setMinimumWidth(popoverBoxMinWidth_);
  popover_->setArrowMargin(popoverArrowLeftMargin_);
  popover_->setArrowDirection(1);
  popover_->setDelegate(this);
  popover_->showAtPoint(popoverCenter_, this);
}

void KYBBSNewPostView::popoverListDidChooseIndex(os::ui::PopoverList* list, int index) {
  // dismiss may lead to popoverListDidDismiss, which drops popover_; this extra reference keeps
  // the list alive until the call returns.
  os::Ref<os::ui::PopoverList> keep(list);
  if (KYBBSNewPostViewDelegate* d = delegate()) d->bbsNewPostChangeCategory(index);
  list->dismiss(false);
}

// ---- the phone ----

KYBBSNewPostViewIPhone::KYBBSNewPostViewIPhone(const Rect& frame) : KYBBSNewPostView(frame) {
  setClipsToBounds(true);
  uploadImageButton_->setImage(KYResourceBundle::image("bbs_reply_upload_normal.png"), os::ui::kControlStateNormal);
  uploadImageButton_->setImage(KYResourceBundle::image("bbs_reply_upload_highlighted.png"),
                               os::ui::kControlStateHighlighted);
  uploadImageButton_->sizeToFit();
  // Everything but the top bar hangs under bottomView_, so moving that one view slides the whole
  // form. The top bar is added last and therefore stays above the form when it slides up beneath
  // it.
  addSubview(bottomView_);
  bottomView_->addSubview(dropdownButton_);
  bottomView_->addSubview(titleTextField_);
  bottomView_->addSubview(grayBackground_);
  grayBackground_->addSubview(contentBorderBackground_);
  contentBorderBackground_->addSubview(contentTextView_);
  grayBackground_->addSubview(sendButton_);
  grayBackground_->addSubview(uploadImageButton_);
  grayBackground_->addSubview(uploadImageScrollView_);
  addSubview(topBar_);
  // The keyboard hides the strip: the form slides down when it shows.
  keyboardWillShow_ = os::NotificationCenter::defaultCenter().observe(
      os::input::kKeyboardWillShowNotification, nullptr, [this](const os::Notification&) { setBottomShow(false); });
  layoutWithInterfaceOrientation(1);
}

// Places the form in its lowered position. Upright, the grey panel starts at y 135 of bottomView_
// and the strip at 261.5 of the panel, so with the 56 of the top bar the strip lies at 452.5,
// below the 446 high page, and clipping hides it.
void KYBBSNewPostViewIPhone::layoutWithInterfaceOrientation(int orientation) {
  const bool landscape = orientation == 3 || orientation == 4;
  const double w = landscape ? 446 : 300, h = landscape ? 300 : 446;
  setFrame(Rect(frame().origin.x, frame().origin.y, w, h));
  // The frames below are those of the lowered form. Were the flag left true, the next
  // setBottomShow(false) would push the form down another 93.
  isBottomShow_ = false;
  // Taller than the room under the bar by the slide distance, so that the part which comes up
  // still belongs to the view: 446 - 56 + 93 = 483 upright.
  bottomView_->setFrame(Rect(0, 56, w, h - 56 + kBottomDistance));
  // Only the size is read here; the constructor's sizeToFit must have run before the first layout.
  os::ui::Size picture = uploadImageButton_->frame().size;
  if (landscape) {
    dropdownButton_->setFrame(Rect(10, 15, 135, 44));
    double x = dropdownButton_->frame().maxX() + 7;
    titleTextField_->setFrame(Rect(x, 15, w - 10 - x, 44));
    grayBackground_->setFrame(Rect(0, titleTextField_->frame().maxY() + 10, w, 302));
    contentBorderBackground_->setFrame(Rect(10, 9, w - 20, 118));
    contentTextView_->setFrame(Rect(5, 6, w - 30, 106));
    Rect body = contentBorderBackground_->frame();
    sendButton_->setFrame(Rect(body.maxX() - 87, body.maxY() + 6, 87, 37));
    uploadImageButton_->setFrame(Rect(body.minX(), body.maxY() + 12, picture.width, picture.height));
    uploadImageScrollView_->setFrame(Rect(10, sendButton_->frame().maxY() + 11, 426, 71));
    // The point is in this view's coordinates, while the type button's frame is in bottomView_'s,
    // hence the added 56. In landscape: x 77.5 + 48 = 125.5, y 37 + 5 + 56 = 98.
    popoverCenter_ = os::ui::Point{dropdownButton_->frame().midX() + 48, dropdownButton_->frame().midY() + 5 + 56};
    popoverBoxMinWidth_ = 140;
    popoverArrowLeftMargin_ = 120;
  } else {
    dropdownButton_->setFrame(Rect(10, 20, 280, 45));
    titleTextField_->setFrame(Rect(10, dropdownButton_->frame().maxY() + 15, 280, 45));
    grayBackground_->setFrame(Rect(0, titleTextField_->frame().maxY() + 10, w, 351));
    contentBorderBackground_->setFrame(Rect(10, 10, 280, 205));
    contentTextView_->setFrame(Rect(5, 6, 270, 193));
    Rect body = contentBorderBackground_->frame();
    sendButton_->setFrame(Rect(body.maxX() - 50, body.maxY() + 5.5, 50, 30));
    uploadImageButton_->setFrame(Rect(body.minX(), body.maxY() + 10, picture.width, picture.height));
    uploadImageScrollView_->setFrame(Rect(10, sendButton_->frame().maxY() + 11, 280, 71));
    popoverCenter_ = os::ui::Point{dropdownButton_->frame().midX() + 120, dropdownButton_->frame().midY() + 8 + 56};
    popoverBoxMinWidth_ = 146;
    popoverArrowLeftMargin_ = 130;
  }
  topBar_->setFrame(Rect(0, 0, w, 56));
  topBar_->layoutWithInterfaceOrientation(orientation);
}

// Moves the form by a relative step, so asking for the position it already has must return early
// or the form would drift.
void KYBBSNewPostViewIPhone::setBottomShow(bool show) {
  if (show == isBottomShow_) return;
  isBottomShow_ = show;
  // The picture button stays disabled until the slide ends, so a second tap cannot start the
  // opposite move halfway.
  uploadImageButton_->setEnabled(false);
  const double move = show ? -kBottomDistance : kBottomDistance;
  // Held by the completion block, which keeps the view alive until the animation has finished.
  os::Ref<KYBBSNewPostViewIPhone> keep(this);
  os::ui::animate(
      kSlideSeconds,
      [this, move] {
        os::ui::Point c = bottomView_->center();
        bottomView_->setCenter(os::ui::Point{c.x, c.y + move});
      },
      [keep](bool) { keep->uploadImageButton_->setEnabled(true); });
}

// Widens the picture button's target to a 40 by 40 square round its centre, but only for touches
// that land on this view itself. Other touches on the bare view give null and are not taken by it.
os::ui::View* KYBBSNewPostViewIPhone::hitTest(os::ui::Point point) {
  os::ui::View* hit = KYBBSNewPostView::hitTest(point);
  if (hit != this) return hit;
  Rect button = uploadImageButton_->convertRectTo(uploadImageButton_->bounds(), this);
  if (Rect(button.midX() - 20, button.midY() - 20, 40, 40).contains(point)) return uploadImageButton_.get();
  return nullptr;
}

// ---- the tablet ----

KYBBSNewPostViewIPad::KYBBSNewPostViewIPad(const Rect& frame) : KYBBSNewPostView(frame) {
  uploadImageButton_->setImage(KYResourceBundle::image("bbs_newpost_imageadd.png"), os::ui::kControlStateNormal);
  // The controls hang directly on the view, without bottomView_, so the type button's frame is
  // already in the view's coordinates and the menu point needs no 56.
  addSubview(dropdownButton_);
  addSubview(titleTextField_);
  addSubview(grayBackground_);
  grayBackground_->addSubview(contentBorderBackground_);
  contentBorderBackground_->addSubview(contentTextView_);
  grayBackground_->addSubview(sendButton_);
  grayBackground_->addSubview(uploadImageScrollView_);
  addSubview(topBar_);
  dropdownButton_->setFrame(Rect(20, 76, 153, 49));
  titleTextField_->setFrame(Rect(dropdownButton_->frame().maxX() + 15, 76, 443, 50));
  grayBackground_->setFrame(Rect(0, titleTextField_->frame().maxY() + 20, 650, 402));
  contentBorderBackground_->setFrame(Rect(20, 20, 610, 280));
  contentTextView_->setFrame(Rect(5, 6, 600, 270));
  Rect body = contentBorderBackground_->frame();
  sendButton_->setFrame(Rect(body.maxX() - 87, body.maxY() + 35, 87, 37));
  // The strip fills the room left of the send button less a gap of 5: the button starts at 630 -
  // 87 = 543, so the width is 543 - 5 - 20 = 518.
  uploadImageScrollView_->setFrame(Rect(body.minX(), body.maxY() + 11, sendButton_->frame().minX() - 5 - body.minX(), 71));
  popoverCenter_ = os::ui::Point{dropdownButton_->frame().midX() + 55, dropdownButton_->frame().midY() + 16};
}
