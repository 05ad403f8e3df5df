/*
 * Builds the frame of the older screens from four views: a title bar, a base view that stacks that
 * bar with a message view, an image tab bar and a self-drawn label. In the title bar, button
 * touches pass through connect to a weakly held delegate, whichever of button and delegate comes
 * first. The tab bar splits a tap in two: touch-down moves the selection and swaps the images, and
 * touch-up-inside tells the delegate, which therefore reads the new index. Its images must be set
 * before customSwitchBar creates the tabs.
 */
#include "REZuzIravurev/Screens/KYOlderScreenFrame.h"

#include <algorithm>
#include <cmath>

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/ui/Canvas.h"
#include "os/ui/StyledText.h"

using os::Ref;
using os::ui::Rect;

// ---- the title bar ----

KYSettingTopView::KYSettingTopView(const std::optional<std::string>& title, const Rect& frame) : os::ui::View(frame) {
  addLabel(title);
}

KYSettingTopView::~KYSettingTopView() {
  delegate_ = nullptr;
  buttonLeft_.reset();
  buttonRight_.reset();
}

void KYSettingTopView::addLabel(const std::optional<std::string>& title) {
  const Rect b = bounds();
  // The title keeps 50 points free at each side: a bar 320 wide gets a label 220 wide starting at
  // x 50.
  Ref<os::ui::Label> label = os::ui::Label::make(Rect(50, 0, b.size.width - 100, b.size.height));
  label->setFont(os::ui::Font::system(20));
  label->setTextAlignment(os::ui::TextAlignment::Center);
  label->setBackgroundColor(os::ui::Color::clear());
  label->setTextColor(os::ui::Color::white(1));
  label->setText(title.value_or(""));
  addSubview(label);
  labelTitle_ = label.get();
}

void KYSettingTopView::setTitle(const std::string& text) {
  if (labelTitle_) labelTitle_->setText(text);
}

// Does nothing until the button and the delegate both exist and the delegate answers that side, so
// callers may try at any time. The closure is bound to the delegate current at this moment, not to
// the one stored when the touch comes, and it checks the weak pointer at each touch in case that
// delegate is gone.
void KYSettingTopView::connect(os::ui::Button* button, bool left) {
  SettingTopViewDelegate* d = delegate_.get();
  if (!button || !d || !(left ? d->answersLeftTouchDown() : d->answersRightTouchDown())) return;
  auto& connected = left ? leftConnected_ : rightConnected_;
  // A second target for the same delegate would deliver each touch twice.
  if (std::find(connected.begin(), connected.end(), d) != connected.end()) return;
  connected.push_back(d);
  os::ui::WeakPointer<SettingTopViewDelegate> target(d);
  button->addTarget(this, [target, left](os::ui::Control* sender, unsigned) {
    if (SettingTopViewDelegate* to = target.get()) {
      if (left)
        to->leftTouchDown(sender);
      else
        to->rightTouchDown(sender);
    }
  }, os::ui::kControlEventTouchUpInside);
}

void KYSettingTopView::addLeftButtonSetting(bool settings) {
  buttonLeft_ = os::ui::Button::make(os::ui::ButtonType::Custom, Rect(0, 0, kButtonWidth, bounds().size.height));
  // The insets cancel the bar's height: 5 at the top and height - 40 at the bottom leave an image
  // area 35 high, and 60 - 10 - 10 leaves it 40 wide.
  buttonLeft_->setImageEdgeInsets(os::ui::EdgeInsets{5, 10, bounds().size.height - 40, 10});
  buttonLeft_->setBackgroundColor(os::ui::Color::clear());
  buttonLeft_->setImage(KYResourceBundle::image(settings ? "ky_setButtonUp.png" : "ky_backButtonUp.png"),
                        os::ui::kControlStateNormal);
  buttonLeft_->setImage(KYResourceBundle::image(settings ? "ky_setButtonDown.png" : "ky_backButtonDown.png"),
                        os::ui::kControlStateHighlighted);
  // The new button has no targets yet. Without this clear, connect would find the delegate in the
  // old button's list and leave the new one unconnected.
  leftConnected_.clear();
  connect(buttonLeft_.get(), true);
  addSubview(buttonLeft_);
}

void KYSettingTopView::addLeftButton() {
  buttonLeft_ = os::ui::Button::make(os::ui::ButtonType::Custom, Rect(0, 0, kButtonWidth, bounds().size.height));
  buttonLeft_->setImageEdgeInsets(os::ui::EdgeInsets{5, 9, bounds().size.height - 37, kButtonWidth - 73});
  buttonLeft_->setBackgroundColor(os::ui::Color::clear());
  leftConnected_.clear();
  connect(buttonLeft_.get(), true);
  addSubview(buttonLeft_);
}

void KYSettingTopView::addRightButton() {
  const Rect b = bounds();
  buttonRight_ = os::ui::Button::make(os::ui::ButtonType::Custom, Rect(b.size.width - kButtonWidth, 0, kButtonWidth, b.size.height));
  buttonRight_->setImageEdgeInsets(os::ui::EdgeInsets{5, 10, b.size.height - 40, 10});
  buttonRight_->setBackgroundColor(os::ui::Color::clear());
  buttonRight_->setImage(KYResourceBundle::image("ky_closeBottonUp.png"), os::ui::kControlStateNormal);
  buttonRight_->setImage(KYResourceBundle::image("ky_closeBottonDown.png"), os::ui::kControlStateHighlighted);
  // Cleared for the same reason as on the left: the list describes the button just replaced.
  rightConnected_.clear();
  connect(buttonRight_.get(), false);
  addSubview(buttonRight_);
}

// Works before or after the buttons are added: a missing button is skipped here and connected when
// it is created. After setDelegate, by contrast, existing buttons stay as they were.
void KYSettingTopView::setButtonDelegate(SettingTopViewDelegate* delegate) {
  if (delegate != delegate_.get()) delegate_ = delegate;
  if (!delegate) return;
  connect(buttonLeft_.get(), true);
  connect(buttonRight_.get(), false);
}

// Without a superview the bar keeps its width. The title is moved but not resized: a bar made 320
// wide and refitted to 480 keeps its 220-point title, now centred on 240, and the right button
// moves to x 420.
void KYSettingTopView::viewToRefit() {
  if (os::ui::View* parent = superview()) {
    Rect f = frame();
    f.size.width = parent->bounds().size.width;
    setFrame(f);
  }
  if (labelTitle_) labelTitle_->setCenter(os::ui::Point{bounds().size.width / 2, labelTitle_->center().y});
  if (buttonRight_) buttonRight_->setFrame(Rect(bounds().size.width - kButtonWidth, 0, kButtonWidth, bounds().size.height));
}

// ---- the base view ----

KYControllerBaseView::KYControllerBaseView(const Rect& frame) : os::ui::View(frame) {
  setupTopView();
  setupMessageView();
}

KYControllerBaseView::~KYControllerBaseView() {
  messageView_.reset();
  settingTopView_.reset();
}

void KYControllerBaseView::setupTopView() {
  settingTopView_ = os::make<KYSettingTopView>(Rect(0, 0, bounds().size.width, kTopHeight));
  addSubview(settingTopView_);
}

void KYControllerBaseView::setupMessageView() {
  const Rect b = bounds();
  // Centred across and placed in the upper part: in a 320 by 480 view the origin is (79, 90).
  messageView_ = os::make<KYMessageView>(Rect((b.size.width - 162) / 2, (b.size.height - 120) / 4, 162, 87));
  addSubview(messageView_);
}

// ---- the switch bar ----

KYSwitchBarView::KYSwitchBarView(const Rect& frame, int currentIndex)
    : os::ui::View(frame), currentSelectedIndex_(currentIndex) {
  setBackgroundColor(os::ui::Color::clear());
}

// An index past the end gives a null image, so the selected list may be shorter than the normal
// one without an out-of-range read.
Ref<os::ui::Image> KYSwitchBarView::selectedImage(std::size_t i) const {
  return i < selectedImages_.size() ? selectedImages_[i] : nullptr;
}

Ref<os::ui::Image> KYSwitchBarView::normalImage(std::size_t i) const {
  return i < normalImages_.size() ? normalImages_[i] : nullptr;
}

// Tabs share the width equally: four images on a 320-point bar give tabs 80 wide, the third
// starting at x 160. The tag must equal the button's position in buttons_, because selectedTab
// uses the tag as an index there; that holds when buttons_ starts out empty. A current index of -1
// matches no tab, so all start with their normal image.
void KYSwitchBarView::customSwitchBar() {
  const std::size_t n = normalImages_.size();
  if (n == 0) return;
  const double w = bounds().size.width / static_cast<double>(n), h = bounds().size.height;
  for (std::size_t i = 0; i < n; ++i) {
    Ref<os::ui::Button> button = os::ui::Button::make(os::ui::ButtonType::Custom, Rect(w * static_cast<double>(i), 0, w, h));
    button->setBackgroundImage(static_cast<int>(i) == currentSelectedIndex_ ? selectedImage(i) : normalImage(i),
                               os::ui::kControlStateNormal);
    // The selection moves on touch-down, ahead of the delegate call on touch-up. A press released
    // outside the tab thus changes the index without the delegate hearing of it.
    button->addTarget(this, [this](os::ui::Control* c, unsigned) { selectedTab(static_cast<os::ui::Button*>(c)); },
                      os::ui::kControlEventTouchDown);
    button->addTarget(this, [this](os::ui::Control* c, unsigned) { selectedTab2(static_cast<os::ui::Button*>(c)); },
                      os::ui::kControlEventTouchUpInside);
    button->setTag(static_cast<int>(i));
    button->setBackgroundImage(selectedImage(i), os::ui::kControlStateSelected);
    button->setBackgroundImage(selectedImage(i), os::ui::kControlStateHighlighted);
    buttons_.push_back(button);
    addSubview(button);
  }
}

void KYSwitchBarView::selectedTab(os::ui::Button* button) {
  if (!button) return;
  const int t = button->tag();
  // The selected image replaces the one for the normal state, so the tab keeps its look after the
  // finger lifts, whether or not the selected flag is set.
  button->setBackgroundImage(selectedImage(static_cast<std::size_t>(t)), os::ui::kControlStateNormal);
  if (t == currentSelectedIndex_) {
    button->setSelected(true);
    return;
  }
  // There may be no previous tab to restore: the index given at construction can be -1 or lie
  // beyond the tabs.
  if (currentSelectedIndex_ != -1 && currentSelectedIndex_ >= 0 &&
      static_cast<std::size_t>(currentSelectedIndex_) < buttons_.size()) {
    os::ui::Button* previous = buttons_[static_cast<std::size_t>(currentSelectedIndex_)].get();
    previous->setBackgroundImage(normalImage(static_cast<std::size_t>(currentSelectedIndex_)), os::ui::kControlStateNormal);
    previous->setSelected(false);
  }
  currentSelectedIndex_ = t;
}

void KYSwitchBarView::selectedTab2(os::ui::Button*) {
  if (KYSwitchBarViewDelegate* d = delegate_.get()) d->SwitchBarDidSelectedChange(this);
}

// Before customSwitchBar has run there are no buttons, so the call is ignored and the index stays.
// The delegate is not told of a change made here, since only selectedTab runs.
void KYSwitchBarView::setCurrentSelectedIndex(int index) {
  if (index == -1) return;
  if (index < 0 || static_cast<std::size_t>(index) >= buttons_.size()) return;
  selectedTab(buttons_[static_cast<std::size_t>(index)].get());
}

// ---- the self-drawn label ----

void KYTitleArrowLabel::drawRect(os::ui::Canvas& canvas, const Rect&) {
  // The text laid out as styled runs in the bounds, from their top left.
  os::ui::StyledText styled(text(), font(), textColor());
  const Rect b = bounds();
  // The height is rounded up to a whole point, 20.4 becoming 21, while the width is used as it is.
  canvas.drawStyledText(styled, Rect(0, 0, b.size.width, std::ceil(b.size.height)));
}
