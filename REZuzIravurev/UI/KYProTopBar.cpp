/*
 * Builds a top bar with a title button, an optional title view, tool buttons and a bottom
 * separator, in one variant for iPad and one for iPhone. The base class makes the parts and
 * handles taps; the variants set the margins and add and place the parts. Taps on the title and
 * tool buttons meet in buttonTapped, which tells the delegate which one by its tag. Tool buttons
 * are created when first needed, so code that touches them either checks for null or must run
 * after setupToolButton.
 */
#include "REZuzIravurev/UI/KYProTopBar.h"

#include <numbers>

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "os/ui/Canvas.h"

namespace {

struct SeparatorKind {
  const char* image;
  double width;
};

// Type 0 is the portrait image and 2 the widest one; any other number, including the 1 passed by
// layoutLandscape, gives the landscape image.
SeparatorKind separatorOfType(int type) {
  if (type == 0) return {"common_topbar_seperator_iphone_portrait.png", 280};
  if (type == 2) return {"common_topbar_seperator.png", 610};
  return {"common_topbar_seperator_iphone_landscape.png", 426};
}

}  // namespace

// Both variants start from the same 650 x 56 frame, from which their constructors derive the right
// margin.
os::Ref<KYProTopBar> KYProTopBar::kyProTopBar() {
  const os::ui::Rect frame(0, 0, 650, 56);
  if (KYUIKitHelper::deviceIsIPad()) return os::make<KYProTopBarIPad>(frame);
  return os::make<KYProTopBarIPhone>(frame);
}

KYProTopBar::KYProTopBar(const os::ui::Rect& frame) : KYBaseView(frame), generator_(KYUIGenerator::kyUIGenerator()) {
  titleButton_ = generator_->kyTopBarTitleButtonWithFrame(os::ui::Rect());
  titleButton_->setTag(kTitleTag);
  titleButton_->addTarget(
      this, [this](os::ui::Control* c, unsigned) { buttonTapped(static_cast<os::ui::Button*>(c)); },
      os::ui::kControlEventTouchUpInside);
  separatorImage_ = os::ui::ImageView::make();
}

KYProTopBar::~KYProTopBar() { delegate_ = nullptr; }

// The button has an empty frame and no parent yet; the caller sizes, places and adds it.
os::Ref<os::ui::Button> KYProTopBar::makeToolButton(const char* normal, const char* highlighted, int tag) {
  os::Ref<os::ui::Button> button = generator_->kyCustomButtonWithFrame(
      os::ui::Rect(), KYResourceBundle::image(normal), KYResourceBundle::image(highlighted));
  button->setTag(tag);
  button->addTarget(
      this, [this](os::ui::Control* c, unsigned) { buttonTapped(static_cast<os::ui::Button*>(c)); },
      os::ui::kControlEventTouchUpInside);
  return button;
}

// The back button is the post button with other images. It keeps kPostTag, so the delegate gets
// the same number in both roles and has to tell them apart by itself.
void KYProTopBar::setIsBackbutton(bool on) {
  isBackbutton_ = on;
  if (!postButton_) postButton_ = makeToolButton("bbs_new_post_normal.png", "bbs_new_post_highlighted.png", kPostTag);
  postButton_->setImage(KYResourceBundle::image(on ? "common_back.png" : "bbs_new_post_normal.png"),
                        os::ui::kControlStateNormal);
  postButton_->setImage(KYResourceBundle::image(on ? "common_back_down.png" : "bbs_new_post_highlighted.png"),
                        os::ui::kControlStateHighlighted);
  if (!postButton_->superview()) addSubview(postButton_);
  postButton_->sizeToFit();
  // Puts the left edge at 20: a button 30 wide is centred at 35.
  postButton_->setCenter(os::ui::Point{postButton_->frame().size.width / 2 + 20, center().y});
}

void KYProTopBar::setTitle(const std::string& title) {
  title_ = title;
  titleButton_->setTitle(title, os::ui::kControlStateNormal);
  relocationTitleIcon();
}

void KYProTopBar::setTitleView(const os::Ref<os::ui::View>& view) {
  titleView_ = view;
  if (view) {
    addSubview(view);
    view->setCenter(center());
  }
  relocationTitleIcon();
}

// Turning it off changes the flag alone; tool buttons already made stay where they are.
void KYProTopBar::setTool(bool on) {
  isTool_ = on;
  if (on) setupToolButton();
}

// The tools come first because setTitle moves the title icon, and relocationTitleIcon does nothing
// until that icon is in the bar.
void KYProTopBar::setupToolWithTitle(const std::string& title) {
  setTool(true);
  setTitle(title);
}

void KYProTopBar::setupToolButton() {
  if (!titleIcon_) titleIcon_ = os::ui::ImageView::make(KYResourceBundle::image("bbs_topbar_title_icon.png"));
  if (!postButton_) postButton_ = makeToolButton("bbs_new_post_normal.png", "bbs_new_post_highlighted.png", kPostTag);
  if (!moreButton_) moreButton_ = makeToolButton("bbs_more_normal.png", "bbs_more_highlighted.png", kMoreTag);
  if (KYUIKitHelper::deviceIsIPad() && !refreshButton_)
    refreshButton_ = makeToolButton("bbs_refresh_normal.png", "bbs_refresh_highlighted.png", kRefreshTag);
}

void KYProTopBar::setIsTitleDropDown(bool on) {
  isTitleDropDown_ = on;
  if (titleIcon_)
    titleIcon_->setTransform(os::ui::Transform::rotation(on ? std::numbers::pi : 2 * std::numbers::pi));
}

// Puts the icon just right of the title text, which is taken to be centred in the button. With a
// button from 256 to 394, text 60 wide and an icon 10 wide, the text ends at 394 - 39 = 355 and
// the icon is centred at 365. The width is measured in system font 16, so a different title font
// would shift the icon.
void KYProTopBar::relocationTitleIcon() {
  if (!titleIcon_ || titleIcon_->superview() != this) return;
  const double T = os::ui::measureText(title_, os::ui::Font::system(16)).width;
  const os::ui::Rect b = titleButton_->frame();
  const double Wi = titleIcon_->frame().size.width;
  titleIcon_->setCenter(os::ui::Point{b.maxX() - (b.size.width - T) / 2 + Wi, titleButton_->center().y});
}

void KYProTopBar::setupSeparatorWithType(int type) {
  // An unset image marks the first call; later calls, as on rotation, reuse the view already
  // added.
  if (!separatorImage_->image()) addSubview(separatorImage_);
  SeparatorKind kind = separatorOfType(type);
  separatorImage_->setImage(KYResourceBundle::image(kind.image));
  separatorImage_->sizeToFit();
  separatorImage_->setContentMode(os::ui::ContentMode::Top);
  separatorImage_->setFrame(os::ui::Rect(0, 0, kind.width, 6));
  // A missing image counts as height 0, which centres the view on the bar's bottom edge.
  const double imageHeight = separatorImage_->image() ? separatorImage_->image()->size().height : 0;
  separatorImage_->setCenter(os::ui::Point{center().x, frame().size.height - imageHeight / 2});
}

// The title reports 0 and the others their tag's distance from kTitleTag. The arrow turns before
// the delegate is told, and a tap does not turn it back: that takes setIsTitleDropDown(false).
void KYProTopBar::buttonTapped(os::ui::Button* button) {
  if (button->tag() == kTitleTag) setIsTitleDropDown(true);
  if (KYProTopBarDelegate* d = delegate_.get()) d->kyTopBarButtonDidTapped(button->tag() - kTitleTag);
}

// Widens the tool buttons' touch area to 40 x 40 around their centres: one centred at (30, 28)
// takes touches from x 10 to 50 and y 8 to 48. Elsewhere on the bare bar the result is null, so
// the bar itself does not claim the touch.
os::ui::View* KYProTopBar::hitTest(os::ui::Point point) {
  os::ui::View* hit = KYBaseView::hitTest(point);
  if (hit != this) return hit;
  for (os::ui::Button* b : {postButton_.get(), moreButton_.get(), refreshButton_.get()}) {
    if (!b) continue;
    const os::ui::Point c = b->center();
    if (os::ui::Rect(c.x - 20, c.y - 20, 40, 40).contains(point)) return b;
  }
  return nullptr;
}

void KYProTopBar::addProTitleButton() {
  titleButton_->setFrame(os::ui::Rect(0, 0, 138, 48));
  titleButton_->setCenter(center());
  addSubview(titleButton_);
}

// Needs the icon and both buttons to exist, so the base setupToolButton must have run. Sizing
// comes before placeSideButtons, which uses the widths.
void KYProTopBar::addToolButtons() {
  titleIcon_->sizeToFit();
  addSubview(titleIcon_);
  postButton_->sizeToFit();
  moreButton_->sizeToFit();
  placeSideButtons();
  addSubview(postButton_);
  addSubview(moreButton_);
}

// Aligns outer edges, not centres: with a right limit of 587.5, a button 30 wide is centred at
// 572.5.
void KYProTopBar::placeSideButtons() {
  if (postButton_)
    postButton_->setCenter(os::ui::Point{buttonLeftMinX_ + postButton_->frame().size.width / 2, center().y});
  if (moreButton_)
    moreButton_->setCenter(os::ui::Point{buttonRightMaxX_ - moreButton_->frame().size.width / 2, center().y});
}

KYProTopBarIPhone::KYProTopBarIPhone(const os::ui::Rect& frame) : KYProTopBar(frame) {
  setupSeparatorWithType(0);
  buttonLeftMinX_ = 10;
  buttonRightMaxX_ = static_cast<float>(frame.size.width - 62.5);
  buttonSpace_ = 60;
  addProTitleButton();
}

void KYProTopBarIPhone::setupToolButton() {
  KYProTopBar::setupToolButton();
  addToolButtons();
}

// The right limit is recomputed after the base class's layout, from the frame as it is then.
// Centring follows the layout helpers because they put the title view back at the origin.
void KYProTopBarIPhone::layoutWithInterfaceOrientation(int orientation) {
  KYProTopBar::layoutWithInterfaceOrientation(orientation);
  if (orientation == 3 || orientation == 4)
    layoutLandscape();
  else
    layoutPortrait();
  buttonRightMaxX_ = static_cast<float>(frame().size.width - 62.5);
  titleButton_->setCenter(center());
  if (titleView_) titleView_->setCenter(center());
  placeSideButtons();
}

void KYProTopBarIPhone::layoutLandscape() {
  setupSeparatorWithType(1);
  if (titleView_) titleView_->setFrame(os::ui::Rect(0, 0, 365, 27));
}

void KYProTopBarIPhone::layoutPortrait() {
  setupSeparatorWithType(0);
  if (titleView_) titleView_->setFrame(os::ui::Rect(0, 0, 226, 27));
}

KYProTopBarIPad::KYProTopBarIPad(const os::ui::Rect& frame) : KYProTopBar(frame) {
  setupSeparatorWithType(2);
  buttonLeftMinX_ = 20;
  buttonRightMaxX_ = static_cast<float>(frame.size.width - 62.5);
  buttonSpace_ = 60;
  addProTitleButton();
}

// Relies on the refresh button, which the base class makes just on an iPad, so this variant must
// not be used on other devices.
void KYProTopBarIPad::setupToolButton() {
  KYProTopBar::setupToolButton();
  addToolButtons();
  refreshButton_->sizeToFit();
  // Read from the more button's frame, so it has to follow addToolButtons. With that button
  // spanning 557.5 to 587.5, a refresh button 30 wide starts at 497.5 and is centred at 512.5; the
  // line below lands at 542.5, midway between the two centres.
  refreshButton_->setCenter(os::ui::Point{moreButton_->frame().minX() - buttonSpace_ +
                                              refreshButton_->frame().size.width / 2, center().y});
  addSubview(refreshButton_);
  os::Ref<os::ui::ImageView> line = os::ui::ImageView::make(KYResourceBundle::image("bbs_topbar_separator_v.png"));
  line->sizeToFit();
  line->setCenter(os::ui::Point{moreButton_->center().x - buttonSpace_ / 2, center().y});
  addSubview(line);
}
