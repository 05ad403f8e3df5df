/*
 * Lays out the forum's top bar for phone and tablet and passes its taps on. Each device's
 * constructor calls setupBar for the bottom rule, the button limits and the title button;
 * setupToolButton later adds the tool buttons, and on the tablet the spinner. Taps come back from
 * KYProTopBar through the bar acting as its own delegate, and go on to the forum delegate. The
 * title arrow is placed again whenever the title or the title button's place changes.
 */
#include "REZuzIravurev/UserCenter/KYBBSTopBar.h"

#include <algorithm>

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "os/ui/Application.h"
#include "os/ui/Canvas.h"

namespace {

struct BBSRule {
  const char* image;
  double width;
};

// Any type other than 1 and 2 gets the short rule.
BBSRule bbsRuleOfType(int type) {
  if (type == 1) return {"bbs_topbar_separator_middle.png", 358};
  if (type == 2) return {"bbs_topbar_separator_long.png", 535};
  return {"bbs_topbar_separator.png", 280};
}

bool bbsLandscape(int orientation) { return orientation == 3 || orientation == 4; }

}  // namespace

os::Ref<KYBBSTopBar> KYBBSTopBar::kyBBSTopBar() {
  if (KYUIKitHelper::deviceIsIPad()) return os::make<KYBBSTopBarIPad>(os::ui::Rect(0, 0, 575, 56));
  return os::make<KYBBSTopBarIPhone>(os::ui::Rect(0, 0, 300, 56));
}

// The base call is qualified because this class's own setDelegate takes the forum delegate and
// hides it.
KYBBSTopBar::KYBBSTopBar(const os::ui::Rect& frame) : KYProTopBar(frame) { KYProTopBar::setDelegate(this); }

// The base takes the new title first, since relocationTitleIcon measures title_.
void KYBBSTopBar::setTitle(const std::string& title) {
  KYProTopBar::setTitle(title);
  relocationTitleIcon();
}

void KYBBSTopBar::setupSeparatorWithType(int type) {
  // The rule joins the bar only while it has no image, so this test must come before setImage
  // below.
  if (!separatorImage_->image()) addSubview(separatorImage_);
  BBSRule rule = bbsRuleOfType(type);
  separatorImage_->setImage(KYResourceBundle::image(rule.image));
  separatorImage_->setFrame(os::ui::Rect(0, 0, rule.width, 6));
  const double imageHeight = separatorImage_->image() ? separatorImage_->image()->size().height : 0;
  // Rests the rule on the bar's bottom edge: with a 6-high image in a 56-high bar the centre is at
  // y 53, so the rule spans 50 to 56. A missing image counts as height 0.
  separatorImage_->setCenter(os::ui::Point{bounds().size.width / 2, bounds().size.height - imageHeight / 2});
}

void KYBBSTopBar::relocationTitleIcon() {
  // Does nothing until the arrow exists and sits in this bar, so callers may call it at any stage
  // of setup.
  if (!titleIcon_ || titleIcon_->superview() != this) return;
  const os::ui::Font font = os::ui::Font::system(16);
  const double text = std::min(os::ui::measureText(title_, font).width, os::ui::measureText("一二三四五六七八", font).width);
  const os::ui::Rect b = titleButton_->frame();
  const double iconWidth = titleIcon_->image() ? titleIcon_->image()->size().width : titleIcon_->frame().size.width;
  // Half the slack beside the centred text is taken off the button's right edge. With the button
  // spanning 71 to 209 (138 wide), text 98 wide and an icon 12 wide: 209 - 20 + 12 puts the centre
  // at x 201.
  titleIcon_->setCenter(os::ui::Point{b.maxX() - (b.size.width - text) / 2 + iconWidth, titleButton_->center().y});
}

void KYBBSTopBar::refreshButtonLoading(bool loading) {
  // refreshAct_ is created only by the tablet's setupToolButton, so on the phone, or before that
  // call, this is a no-op.
  if (!refreshButton_ || !refreshButton_->superview() || !refreshAct_) return;
  refreshButton_->setHidden(loading);
  if (loading) {
    refreshAct_->setHidden(false);
    refreshAct_->startAnimating();
  } else {
    // The spinner was made to hide when stopped, so no setHidden is needed here.
    refreshAct_->stopAnimating();
  }
}

void KYBBSTopBar::kyTopBarButtonDidTapped(int index) {
  if (KYBBSTopBarDelegate* d = bbsDelegate_.get()) d->bbsTopBarButtonDidTapped(index);
}

void KYBBSTopBar::placeTitleButton(double offset) {
  titleButton_->setFrame(os::ui::Rect(0, 0, 138, 48));
  titleButton_->setCenter(os::ui::Point{bounds().size.width / 2 - offset, bounds().size.height / 2});
  // Layout runs repeatedly; a button already in the bar is only moved.
  if (titleButton_->superview() != this) addSubview(titleButton_);
  relocationTitleIcon();
}

// ---- the phone ----

void KYBBSTopBar::setupBar(int ruleType, float leftMinX, double titleOffset) {
  setupSeparatorWithType(ruleType);
  buttonLeftMinX_ = leftMinX;
  // For the phone's 300-wide bar this is 237.5, for the tablet's 575-wide one 512.5.
  buttonRightMaxX_ = static_cast<float>(bounds().size.width - 62.5);
  buttonSpace_ = 60;
  placeTitleButton(titleOffset);
}

KYBBSTopBarIPhone::KYBBSTopBarIPhone(const os::ui::Rect& frame) : KYBBSTopBar(frame) {
  setupBar(0, 10, 10);
  // Replaces the portrait values just set if the phone is already in landscape.
  layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
}

void KYBBSTopBar::setupBBSToolButtons() {
  // Read before the base call creates the icon, so a repeated setup does not hide an arrow that
  // has since been shown.
  const bool fresh = !titleIcon_;
  KYProTopBar::setupToolButton();
  if (fresh) titleIcon_->setHidden(true);
}

void KYBBSTopBarIPhone::setupToolButton() {
  setupBBSToolButtons();
  addToolButtons();
  relocationTitleIcon();
}

void KYBBSTopBarIPhone::layoutWithInterfaceOrientation(int orientation) {
  KYBBSTopBar::layoutWithInterfaceOrientation(orientation);
  const bool landscape = bbsLandscape(orientation);
  // The width can differ by orientation, so the right limit is worked out again before the side
  // buttons are placed.
  buttonRightMaxX_ = static_cast<float>(bounds().size.width - 62.5);
  setupSeparatorWithType(landscape ? 1 : 0);
  placeTitleButton(landscape ? 20 : 10);
  placeSideButtons();
}

// ---- the tablet ----

KYBBSTopBarIPad::KYBBSTopBarIPad(const os::ui::Rect& frame) : KYBBSTopBar(frame) { setupBar(2, 20, 20); }

void KYBBSTopBarIPad::setupToolButton() {
  setupBBSToolButtons();
  addToolButtons();
  refreshButton_->sizeToFit();
  // Puts the refresh button's left edge one gap left of the more button's: with that edge at 480
  // and a button 30 wide, the centre is 435 and the left edge 420.
  refreshButton_->setCenter(os::ui::Point{moreButton_->frame().minX() - buttonSpace_ + refreshButton_->frame().size.width / 2,
                                          bounds().size.height / 2});
  addSubview(refreshButton_);
  // Guards the dividing line as well as the spinner, so both are added once. The spinner copies
  // the refresh button's centre, which must be set by now.
  if (!refreshAct_) {
    refreshAct_ = os::ui::ActivityIndicatorView::make(os::ui::ActivityIndicatorStyle::Gray);
    refreshAct_->setHidesWhenStopped(true);
    refreshAct_->setCenter(refreshButton_->center());
    addSubview(refreshAct_);
    os::Ref<os::ui::ImageView> line = os::ui::ImageView::make(KYResourceBundle::image("bbs_topbar_separator_v.png"));
    line->sizeToFit();
    line->setCenter(os::ui::Point{moreButton_->center().x - buttonSpace_ / 2, bounds().size.height / 2});
    addSubview(line);
  }
  relocationTitleIcon();
}
