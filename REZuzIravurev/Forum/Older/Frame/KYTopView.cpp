/*
 * Draws the older pages' top bar: a centred title, a button on each side, an optional column of
 * entries under the right button and an optional list under the title. Both panels are added to
 * the bar's superview, below the bar, so the bar must be in its page before they are built. Each
 * opener button keeps its open or closed state in its tag and takes no taps while its panel is
 * moving. The right column shows or hides its entries one at a time through delayed steps, while
 * the title's list rolls its height in one animation. Choices reach the delegate, which is asked
 * first whether it answers that call.
 */
#include "REZuzIravurev/Forum/Older/Frame/KYTopView.h"

#include <algorithm>

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/Animation.h"
#include "os/ui/Canvas.h"
#include "os/values/Utf16.h"

using os::Ref;
using os::ui::Rect;

namespace {

constexpr double kTitleInset = 75;
constexpr double kArrowNarrowing = 12;
constexpr double kMenuColumnWidth = 64;
constexpr double kMenuColumnStep = 50;
constexpr double kMenuEntryHeight = 31;

Ref<os::ui::Image> stretched(const char* name) { return KYResourceBundle::stretchableImage(name, 70, 10); }

}  // namespace

// ---- the drop-down row ----

void KYTopViewCell::addViewWithWidth(double width) {
  // Must run once before updateWithName, which does nothing while there is no label. The width is
  // fixed here, so a reused row keeps the width it was made with.
  labelName_ = os::ui::Label::make(Rect(0, 0, width, KYTopView::kRowHeight));
  labelName_->setTextAlignment(os::ui::TextAlignment::Center);
  labelName_->setTextColor(os::ui::Color::white(1));
  labelName_->setFont(os::ui::Font::system(15));
  labelName_->setBackgroundColor(os::ui::Color::clear());
  contentView()->addSubview(labelName_);
  imageViewBg_ = os::ui::ImageView::make(Rect(4, 0, width - 8, KYTopView::kRowHeight), stretched("middlecell2.png"));
  imageViewBg_->setHidden(true);
  setBackgroundView(imageViewBg_);
}

void KYTopViewCell::updateWithName(const std::string& name) {
  if (labelName_) labelName_->setText(name);
}

void KYTopViewCell::changeImage() {
  if (imageViewBg_) imageViewBg_->setHidden(true);
}

// Selection shows as a flash: the picture appears at full strength, fades to nothing and is then
// hidden. The alpha is put back to 1 on each selection because the previous fade left it at 0.
void KYTopViewCell::setSelected(bool selected, bool animated) {
  if (selected && imageViewBg_) {
    imageViewBg_->setHidden(false);
    imageViewBg_->setAlpha(1);
    os::Weak<os::Object> self(this);
    os::ui::animate(kFlashSeconds, [this] { imageViewBg_->setAlpha(0); }, [self](bool) {
      if (Ref<os::Object> alive = self.lock()) static_cast<KYTopViewCell*>(alive.get())->changeImage();
    });
  }
  os::ui::TableViewCell::setSelected(selected, animated);
}

// ---- the bar ----

KYTopView::KYTopView(const std::string& title, const Rect& frame) : os::ui::View(frame) { addLabel(title); }

// The list sits in a panel owned by the page as well and may outlive the bar, so it must lose its
// pointers to the bar here.
KYTopView::~KYTopView() {
  cleanLock_ = true;
  delegate_ = nullptr;
  if (tableViewMiddle_) {
    tableViewMiddle_->setDataSource(nullptr);
    tableViewMiddle_->setDelegate(nullptr);
  }
}

// The label lies between the side buttons, 75 points in from each end: a bar 302 wide leaves it
// 152.
void KYTopView::addLabel(const std::string& title) {
  const Rect b = bounds();
  labelTitle_ = os::ui::Label::make(Rect(kTitleInset, 0, b.size.width - 2 * kTitleInset, b.size.height), title);
  labelTitle_->setFont(os::ui::Font::system(20));
  labelTitle_->setTextColor(os::ui::Color::white(1));
  labelTitle_->setTextAlignment(os::ui::TextAlignment::Center);
  labelTitle_->setShadowColor(os::ui::Color::rgba(0, 0, 0, 1));
  labelTitle_->setShadowOffset(os::ui::Size{0, -1});
  labelTitle_->setBackgroundColor(os::ui::Color::clear());
  addSubview(labelTitle_);
}

// Sets the text and, once addMiddleInfo has made the drop-down, moves the arrow by an estimate of
// 20 points per UTF-16 unit. In a 302-point bar the narrowed label runs from 75 to 215, so half is
// 70: four units give an offset of 30 and an arrow at 185, while seven or more give 0 and an arrow
// at 215.
void KYTopView::setTitle(const std::string& title) {
  labelTitle_->setText(title);
  if (!hasMiddle_ || !imageViewArrow_) return;
  const Rect label = labelTitle_->frame();
  const double half = label.size.width / 2;
  const double chars = static_cast<double>(os::utf16Length(title));
  const double offset = half > chars * 10 ? half - chars * 10 : 0;
  imageViewArrow_->setFrame(Rect(label.maxX() - offset, 18, 12, 8));
}

// Places the arrow by the measured text instead of a count of characters, 5 points after the
// centred title. With a label from 75 to 215 and a text 80 wide the arrow starts at 215 - 30 + 5 =
// 190. The width is capped at the label's, so a long title puts it at 220 at most.
void KYTopView::placeArrow() {
  const Rect label = labelTitle_->frame();
  const double w = std::min(os::ui::measureText(labelTitle_->text(), os::ui::Font::system(20), label.size.width).width,
                            label.size.width);
  imageViewArrow_->setFrame(Rect(label.maxX() - (label.size.width - w) / 2 + 5, 18, 12, 8));
}

Ref<os::ui::Button> KYTopView::makeSideButton(double x, const char* normal, const char* highlighted) {
  const double h = bounds().size.height;
  Ref<os::ui::Button> button = os::ui::Button::make(os::ui::ButtonType::Custom, Rect(x, 0, kButtonWidth, h));
  button->setBackgroundColor(os::ui::Color::clear());
  // The picture sits at (10, 5, 40, 35) of the button.
  button->setImageEdgeInsets(os::ui::EdgeInsets{5, 10, h - 40, kButtonWidth - 50});
  button->setImage(KYResourceBundle::image(normal), os::ui::kControlStateNormal);
  button->setImage(KYResourceBundle::image(highlighted), os::ui::kControlStateHighlighted);
  addSubview(button);
  return button;
}

void KYTopView::addLeftButtonSetting(bool setting) {
  buttonLeft_ = makeSideButton(0, setting ? "ky_setButtonUp.png" : "ky_backButtonUp.png",
                               setting ? "ky_setButtonDown.png" : "ky_backButtonDown.png");
  // The delegate is asked now, not at the tap: set it before adding the button, or the button is
  // drawn without an action. It is captured weakly, so a tap after the delegate has gone does
  // nothing.
  KYTopViewDelegate* d = delegate_.get();
  if (!d || !d->answersLeftTouchDown()) return;
  os::ui::WeakPointer<KYTopViewDelegate> target(d);
  buttonLeft_->addTarget(this, [target](os::ui::Control* sender, unsigned) {
    if (KYTopViewDelegate* to = target.get()) to->leftTouchDown(static_cast<os::ui::Button*>(sender));
  }, os::ui::kControlEventTouchUpInside);
}

void KYTopView::addRightButton(bool menu, const std::vector<std::string>* entries) {
  const double w = bounds().size.width;
  // Three forms: no menu gives a close button, a menu with entries gives the opener of the column,
  // and a menu without entries gives a plain button. The first and last report straight to the
  // delegate. An empty list still counts as entries and makes an opener with nothing to show.
  const bool opener = menu && entries;
  const char* normal = !menu ? "ky_closeBottonUp.png" : opener ? "rightdiscuzUp.png" : "KY_Release_down.png";
  const char* highlighted = !menu ? "ky_closeBottonDown.png" : opener ? "rightdiscuzDown.png" : "KY_Release_up.png";
  buttonRight_ = makeSideButton(w - kButtonWidth, normal, highlighted);
  buttonRight_->setTag(kRightClosed);
  if (opener) {
    // Stored before addLeftButtons, which builds one button for each text in it.
    arrayRight_ = *entries;
    addLeftButtons();
    os::Weak<os::Object> self(this);
    buttonRight_->addTarget(this, [self](os::ui::Control* sender, unsigned) {
      if (Ref<os::Object> bar = self.lock())
        static_cast<KYTopView*>(bar.get())->rightViewshow(static_cast<os::ui::Button*>(sender));
    }, os::ui::kControlEventTouchUpInside);
    return;
  }
  KYTopViewDelegate* d = delegate_.get();
  if (!d || !d->answersRightTouchDown()) return;
  os::ui::WeakPointer<KYTopViewDelegate> target(d);
  buttonRight_->addTarget(this, [target](os::ui::Control* sender, unsigned) {
    if (KYTopViewDelegate* to = target.get()) to->rightTouchDown(static_cast<os::ui::Button*>(sender));
  }, os::ui::kControlEventTouchUpInside);
}

void KYTopView::addLeftButtons() {
  const Rect b = bounds();
  const int count = static_cast<int>(arrayRight_.size());
  // In the superview's coordinates, because the column is the bar's sibling: it starts 74 points
  // left of the bar's right edge and directly under the bar. Without a superview it is built but
  // not shown.
  viewRight_ = os::ui::View::make(Rect(frame().minX() + b.size.width - 74, frame().minY() + b.size.height,
                                       kMenuColumnWidth, count * kMenuColumnStep));
  viewRight_->setHidden(true);
  viewRight_->setClipsToBounds(true);
  viewRight_->setTag(count);
  if (os::ui::View* page = superview()) page->addSubview(viewRight_);
  os::Weak<os::Object> self(this);
  for (int i = 0; i < count; ++i) {
    // The spacing set on the bar decides the rows: with xoh_ 10 and xh_ 45 the entries start at
    // 10, 55 and 100. The column is 50 points high per entry and clips, so wider spacing could cut
    // off the last ones.
    Ref<os::ui::Button> entry =
        os::ui::Button::make(os::ui::ButtonType::Custom, Rect(0, xoh_ + i * xh_, kMenuColumnWidth, kMenuEntryHeight));
    entry->setHidden(true);
    // The tag is the entry's index, by which the delegate can tell the entries apart.
    entry->setTag(i);
    entry->setBackgroundImage(KYResourceBundle::image("rightbuttonUp.png"), os::ui::kControlStateNormal);
    entry->setBackgroundImage(KYResourceBundle::image("rightbuttonDown.png"), os::ui::kControlStateHighlighted);
    entry->setTitle(arrayRight_[static_cast<std::size_t>(i)], os::ui::kControlStateNormal);
    entry->titleLabel()->setFont(os::ui::Font::system(12));
    entry->addTarget(this, [self](os::ui::Control* sender, unsigned) {
      if (Ref<os::Object> bar = self.lock()) static_cast<KYTopView*>(bar.get())->jumpview(static_cast<os::ui::Button*>(sender));
    }, os::ui::kControlEventTouchUpInside);
    viewRight_->addSubview(entry);
  }
}

// Relies on the column's subviews being the entries and nothing else, in order; another view added
// to it would shift the indexes.
os::ui::Button* KYTopView::rightEntry(int index) const {
  if (!viewRight_ || index < 0 || static_cast<std::size_t>(index) >= viewRight_->subviews().size()) return nullptr;
  return dynamic_cast<os::ui::Button*>(viewRight_->subviews()[static_cast<std::size_t>(index)].get());
}

// Starts one chain of delayed steps, downwards to open and upwards to close. The opener stays
// disabled until the chain's last step enables it again, so a second tap can't start the opposite
// chain halfway.
void KYTopView::rightViewshow(os::ui::Button* button) {
  if (!button) return;
  button->setUserInteractionEnabled(false);
  Ref<KYTopView> keep(this);  // a pending step keeps the bar
  if (button->tag() == kRightClosed) {
    button->setTag(kRightOpen);
    if (viewRight_) viewRight_->setHidden(false);
    os::RunLoop::main().after(kRevealStep, [keep] { keep->ascendingNumber(0); });
  } else {
    button->setTag(kRightClosed);
    const int last = static_cast<int>(arrayRight_.size()) - 1;
    os::RunLoop::main().after(kRevealStep, [keep, last] { keep->descendingNumber(last); });
  }
}

// With three entries the steps run for 0, 1 and 2, and the last enables the opener. With none,
// step 0 finds no entry and goes straight to enabling it.
void KYTopView::ascendingNumber(int index) {
  // The way out for a page being torn down: a pending step keeps the bar alive, so the lock, not
  // the bar's destruction, ends the chain.
  if (cleanLock_) return;
  if (os::ui::Button* entry = rightEntry(index)) entry->setHidden(false);
  if (index < static_cast<int>(arrayRight_.size()) - 1) {
    Ref<KYTopView> keep(this);
    os::RunLoop::main().after(kRevealStep, [keep, index] { keep->ascendingNumber(index + 1); });
  } else if (buttonRight_) {
    buttonRight_->setUserInteractionEnabled(true);
  }
}

// Hides from the last entry up, and the column itself only after the first entry has gone. An
// empty menu starts at -1, which also ends here at once.
void KYTopView::descendingNumber(int index) {
  if (cleanLock_) return;
  if (os::ui::Button* entry = rightEntry(index)) entry->setHidden(true);
  if (index <= 0) {
    if (buttonRight_) buttonRight_->setUserInteractionEnabled(true);
    if (viewRight_) viewRight_->setHidden(true);
    return;
  }
  Ref<KYTopView> keep(this);
  os::RunLoop::main().after(kRevealStep, [keep, index] { keep->descendingNumber(index - 1); });
}

// An entry uses the same delegate call as a plain right button, but passes itself as the sender.
// The menu starts closing before the delegate is told, and the bar is held because the delegate
// may drop the page. If the delegate doesn't answer this call, the menu stays open.
void KYTopView::jumpview(os::ui::Button* entry) {
  KYTopViewDelegate* d = delegate_.get();
  if (!d || !d->answersRightTouchDown()) return;
  Ref<KYTopView> keep(this);
  rightViewshow(buttonRight_.get());
  d->rightTouchDown(entry);
}

void KYTopView::changeButtonAtIndex(int index, const std::string& title) {
  if (os::ui::Button* entry = rightEntry(index)) entry->setTitle(title, os::ui::kControlStateNormal);
}

// ---- the title drop-down ----

double KYTopView::middleOpenHeight() const {
  // The list shows at most middleNumber_ rows and scrolls for the rest: a limit of 3 with five
  // entries gives three rows plus 10 points for the panel's border.
  return std::min<double>(middleNumber_, static_cast<double>(arrayMiddle_.size())) * kRowHeight + 10;
}

// Builds the drop-down closed. Call it after the bar is in its page and after setMiddleNumber,
// since the list's height is fixed here. A null list adds nothing; an empty one gives a panel
// without rows.
void KYTopView::addMiddleInfo(const std::vector<std::string>* entries) {
  if (!entries) return;
  arrayMiddle_ = *entries;
  hasMiddle_ = true;
  // Takes the label's frame before the label is narrowed below, so the tap area keeps the full
  // width.
  buttonMiddle_ = os::ui::Button::make(os::ui::ButtonType::Custom, labelTitle_->frame());
  buttonMiddle_->setTag(kMiddleClosed);
  os::Weak<os::Object> self(this);
  buttonMiddle_->addTarget(this, [self](os::ui::Control* sender, unsigned) {
    if (Ref<os::Object> bar = self.lock()) static_cast<KYTopView*>(bar.get())->middleViewShow(static_cast<os::ui::Button*>(sender));
  }, os::ui::kControlEventTouchUpInside);
  addSubview(buttonMiddle_);
  Rect label = labelTitle_->frame();
  label.size.width -= kArrowNarrowing;
  labelTitle_->setFrame(label);

  const Rect b = bounds();
  const Rect f = frame();
  imageViewMiddle_ = os::ui::ImageView::make(Rect(f.minX() + b.size.width / 4 + 4, f.minY() + b.size.height,
                                                  b.size.width / 2 - 8, middleOpenHeight()),
                                             stretched("middletableviewBG.png"));
  imageViewMiddle_->setClipsToBounds(true);
  // The list's rows lie inside this picture view and get their touches through it.
  imageViewMiddle_->setUserInteractionEnabled(true);
  imageViewMiddle_->setHidden(true);
  if (os::ui::View* page = superview()) page->addSubview(imageViewMiddle_);
  const Rect panel = imageViewMiddle_->bounds();
  // Sized for the open panel, 5 points below its top and 6 above its bottom. Opening and closing
  // change only the panel's height, and its clipping uncovers the list.
  tableViewMiddle_ = os::ui::TableView::make(Rect(1, 5, panel.size.width - 2, panel.size.height - 11));
  tableViewMiddle_->setBackgroundColor(os::ui::Color::clear());
  tableViewMiddle_->setBackgroundView(nullptr);
  tableViewMiddle_->setRowHeight(kRowHeight);
  tableViewMiddle_->setDataSource(this);
  tableViewMiddle_->setDelegate(this);
  imageViewMiddle_->addSubview(tableViewMiddle_);

  imageViewArrow_ = os::ui::ImageView::make(Rect(0, 18, 12, 8), KYResourceBundle::image("ArrowDown.png"));
  addSubview(imageViewArrow_);
  // Last, because it needs the narrowed label and the arrow's view.
  placeArrow();
}

void KYTopView::setPanelHeight(double height) {
  Rect panel = imageViewMiddle_->frame();
  panel.size.height = height;
  imageViewMiddle_->setFrame(panel);
}

// Rolls the panel between height 0 and its open height. The blocks hold the bar and the button, so
// both last until the animation ends. Only its completion enables the button again and turns the
// arrow, so the arrow shows the state reached.
void KYTopView::middleViewShow(os::ui::Button* button) {
  if (!button || !imageViewMiddle_) return;
  button->setUserInteractionEnabled(false);
  Ref<KYTopView> keep(this);
  Ref<os::ui::Button> opener(button);
  if (button->tag() == kMiddleClosed) {
    button->setTag(kMiddleOpen);
    imageViewMiddle_->setHidden(false);
    // Unhidden at height 0, so that the roll starts from nothing.
    setPanelHeight(0);
    const double open = middleOpenHeight();
    os::ui::animate(kDropDownSeconds, [keep, open] { keep->setPanelHeight(open); }, [keep, opener, open](bool) {
      keep->setPanelHeight(open);
      opener->setUserInteractionEnabled(true);
      keep->imageViewArrow_->setImage(KYResourceBundle::image("ArrowUp.png"));
    });
  } else {
    button->setTag(kMiddleClosed);
    os::ui::animate(kDropDownSeconds, [keep] { keep->setPanelHeight(0); }, [keep, opener](bool) {
      keep->setPanelHeight(0);
      // Hidden only after the roll, which would otherwise not be seen.
      keep->imageViewMiddle_->setHidden(true);
      opener->setUserInteractionEnabled(true);
      keep->imageViewArrow_->setImage(KYResourceBundle::image("ArrowDown.png"));
    });
  }
}

Ref<os::ui::TableViewCell> KYTopView::cellForRow(os::ui::TableView* table, os::ui::IndexPath path) {
  Ref<os::ui::TableViewCell> cell = table->dequeueReusableCell(KYTopViewCell::kReuseIdentifier);
  if (!cell) {
    Ref<KYTopViewCell> made = os::make<KYTopViewCell>(os::ui::TableViewCellStyle::Default, KYTopViewCell::kReuseIdentifier);
    made->setSelectionStyle(0);
    made->addViewWithWidth(table->bounds().size.width);
    cell = made;
  }
  // Set for new and reused rows alike, as a reused one still carries its earlier name. A row
  // outside the list leaves the text alone.
  if (auto* row = dynamic_cast<KYTopViewCell*>(cell.get()); row && path.row >= 0 &&
                                                             static_cast<std::size_t>(path.row) < arrayMiddle_.size())
    row->updateWithName(arrayMiddle_[static_cast<std::size_t>(path.row)]);
  return cell;
}

// Closes the list whatever the delegate answers, but changes the title only if the delegate takes
// the choice and the row exists. The title and arrow are updated before the delegate is called, so
// it finds the bar already showing the new choice.
void KYTopView::didSelectRow(os::ui::TableView*, os::ui::IndexPath path) {
  Ref<KYTopView> keep(this);
  if (buttonMiddle_) {
    buttonMiddle_->setTag(kRightClosed);  // any tag but the closed one closes the list
    middleViewShow(buttonMiddle_.get());
  }
  KYTopViewDelegate* d = delegate_.get();
  if (!d || !d->answersMiddleTouchDown()) return;
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= arrayMiddle_.size()) return;
  labelTitle_->setText(arrayMiddle_[static_cast<std::size_t>(path.row)]);
  placeArrow();
  d->middleTouchDown(path.row);
}
