/*
 * Builds a sheet of buttons under an optional title and places it at the bottom of the screen or
 * next to a rectangle. The show methods set width_ and then give present() a function that sets
 * the centre from the sheet's bounds; layoutSubviews() derives the height of those bounds from the
 * title and the buttons. The destructive index decides a button's colour, the cancel index its
 * font and place. Button events are passed on to the delegate.
 */
#include "os/ui/ActionSheet.h"

#include <algorithm>

#include "os/ui/Screen.h"

namespace os::ui {

namespace {

// One list for all sheets, which shownPanels() hands to the base class. Its plain pointers keep no
// sheet alive, so a sheet has to leave the list before it is destroyed.
std::vector<ChoicePanel*>& shownActionSheets() {
  static std::vector<ChoicePanel*> sheets;
  return sheets;
}

// The phone's measures: 44-point rows with 8-point margins, the cancel button 8 points apart.
constexpr double kActionSheetRow = 44, kActionSheetMargin = 8, kActionSheetTabletWidth = 272;

const Color kActionSheetBlue = Color::rgba(0, 0.48, 1);
const Color kActionSheetRed = Color::rgba(1, 0.23, 0.19);

}  // namespace

Ref<ActionSheet> ActionSheet::make(std::string title, ActionSheetDelegate* delegate,
                                   std::optional<std::string> cancelButtonTitle,
                                   std::optional<std::string> destructiveButtonTitle,
                                   std::vector<std::string> otherButtonTitles) {
  Ref<ActionSheet> sheet = os::make<ActionSheet>();
  // The label is set first, because the next line moves the title away.
  sheet->titleLabel_->setText(title);
  sheet->setTitleText(std::move(title));
  sheet->delegate_ = delegate;
  // The order of adding fixes the indexes that the delegate sees. With a destructive title, two
  // others and a cancel title they are 0, 1 and 2, and 3; without a destructive title the others
  // start at 0.
  if (destructiveButtonTitle)
    sheet->setDestructiveButtonIndex(sheet->addButtonWithTitle(std::move(*destructiveButtonTitle)));
  for (std::string& t : otherButtonTitles) sheet->addButtonWithTitle(std::move(t));
  if (cancelButtonTitle) sheet->setCancelButtonIndex(sheet->addButtonWithTitle(std::move(*cancelButtonTitle)));
  return sheet;
}

ActionSheet::ActionSheet() : ChoicePanel(Rect(0, 0, 320, 100)) {
  setBackgroundColor(Color::rgba(0.88, 0.88, 0.9, 0.98));
  titleLabel_ = Label::make();
  titleLabel_->setFont(Font::system(13));
  titleLabel_->setTextColor(Color::white(0.45));
  titleLabel_->setTextAlignment(TextAlignment::Center);
  titleLabel_->setNumberOfLines(0);
  addSubview(titleLabel_);
}

void ActionSheet::setDestructiveButtonIndex(int index) {
  destructiveIndex_ = index;
  buttonsChanged();
}

void ActionSheet::styleButton(Button& button, int) { button.setBackgroundColor(Color::rgba(1, 1, 1, 0.95)); }

void ActionSheet::buttonsChanged() {
  // Every button is styled again, not just the one at the new index, so that a button which lost
  // its special role gets the plain look back.
  for (int i = 0; i < numberOfButtons(); ++i) {
    Button* b = buttonAtIndex(i);
    b->setTitleColor(i == destructiveIndex_ ? kActionSheetRed : kActionSheetBlue, kControlStateNormal);
    b->titleLabel()->setFont(i == cancelButtonIndex() ? Font::boldSystem(19) : Font::system(19));
  }
  setNeedsLayout();
}

void ActionSheet::layoutSubviews() {
  double w = width_, inner = w - 2 * kActionSheetMargin;
  double y = kActionSheetMargin;
  titleLabel_->setHidden(title().empty());
  if (!title().empty()) {
    // The text is measured 8 points narrower on each side than its frame. A text 16 points high
    // gives a frame of 32, and the first button starts at 8 + 32 + 1 = 41.
    Size t = titleLabel_->sizeThatFits(Size{inner - 2 * kActionSheetMargin, 1e6});
    titleLabel_->setFrame(Rect(kActionSheetMargin, y, inner, t.height + 2 * kActionSheetMargin));
    y += t.height + 2 * kActionSheetMargin + 1;
  }
  // Every button but the cancel button in index order, one under the other with a hairline
  // between; then the cancel button apart.
  for (int i = 0; i < numberOfButtons(); ++i) {
    if (i == cancelButtonIndex()) continue;
    buttonAtIndex(i)->setFrame(Rect(kActionSheetMargin, y, inner, kActionSheetRow));
    y += kActionSheetRow + 1;
  }
  if (Button* cancel = buttonAtIndex(cancelButtonIndex())) {
    // The loop left 1 point after the last row, so 7 more make the gap 8. Without a title, two
    // rows stand at 8 and 53 and y is 98; the cancel button goes to 105 and ends at 149, and the
    // sheet becomes 157 high.
    y += kActionSheetMargin - 1;
    cancel->setFrame(Rect(kActionSheetMargin, y, inner, kActionSheetRow));
    y += kActionSheetRow;
  }
  y += kActionSheetMargin;
  Rect b = bounds();
  // The bounds are set only when the size differs, so another pass over the same content leaves
  // them alone. Their origin is kept.
  if (b.size.width != w || b.size.height != y) setBounds(Rect(b.origin.x, b.origin.y, w, y));
}

void ActionSheet::showInView(View* view) {
  // Showing a visible sheet again does nothing; its place and width stay as they are.
  if (isVisible()) return;
  shownIn_ = Weak<View>(view);
  fromRect_.reset();
  width_ = Screen::main().bounds.size.width;
  present(true, [this](const Rect& screen) {
    Rect b = bounds();
    // Half the height above the lower edge puts the sheet's bottom on it: a sheet 157 high on a
    // screen ending at 480 gets its centre at 401.5.
    setCenter(Point{screen.midX(), screen.maxY() - b.size.height / 2});
  });
}

void ActionSheet::showFromRect(const Rect& rect, View* view, bool) {
  if (isVisible()) return;
  shownIn_ = Weak<View>(view);
  fromRect_ = rect;
  width_ = kActionSheetTabletWidth;
  // The rectangle leaves the view's coordinates here, and the window then maps its origin to the
  // screen; the size is not converted again. Without a view, rect is taken as screen coordinates.
  Rect at = view ? view->convertRectTo(rect, nullptr) : rect;
  if (Window* w = view ? view->window() : nullptr) {
    Point a = w->screenPointFromWindow(at.origin);
    at = Rect(a.x, a.y, at.size.width, at.size.height);
  }
  present(false, [this, at](const Rect& screen) {
    // Below the rectangle, centred on it, kept on the screen (above it when it does not fit).
    Size s = bounds().size;
    // The inner max keeps the upper limit from falling below the lower one on a screen narrower
    // than the sheet, for which std::clamp is undefined. On a screen from 0 to 768, a rectangle
    // centred at 700 asks for 700 - 136 = 564 and gets 768 - 272 = 496.
    double x = std::clamp(at.midX() - s.width / 2, screen.minX(), std::max(screen.minX(), screen.maxX() - s.width));
    // For a sheet 157 high and a rectangle from 900 to 940 on a screen ending at 1024, 940 + 157 =
    // 1097 is too low, so the top becomes 900 - 157 = 743. The max stops it at the screen's top
    // edge.
    double y = at.maxY() + s.height <= screen.maxY() ? at.maxY() : std::max(screen.minY(), at.minY() - s.height);
    setCenter(Point{x + s.width / 2, y + s.height / 2});
  });
}

void ActionSheet::clicked(int index) {
  // The delegate is looked up anew for each event, and without one the event is dropped.
  if (ActionSheetDelegate* d = delegate()) d->actionSheetClickedButtonAtIndex(this, index);
}

void ActionSheet::willDismiss(int index) {
  if (ActionSheetDelegate* d = delegate()) d->actionSheetWillDismissWithButtonIndex(this, index);
}

void ActionSheet::didDismiss(int index) {
  if (ActionSheetDelegate* d = delegate()) d->actionSheetDidDismissWithButtonIndex(this, index);
}

std::vector<ChoicePanel*>& ActionSheet::shownPanels() const { return shownActionSheets(); }

std::vector<ActionSheet*> ActionSheet::visibleSheets() { return listedAs<ActionSheet>(shownActionSheets()); }

}  // namespace os::ui
