// Input views: multi-line text views with the keyboard model and their delegate, the activity
// indicator, action sheets, pickers and toolbars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/input/Keyboard.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Compositor.h"
#include "os/ui/Driver.h"
#include "os/ui/PickerView.h"
#include "os/ui/TextField.h"
#include "os/ui/TextView.h"
#include "os/ui/Toolbar.h"
#include "os/ui/Window.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

using os::Ref;
using os::ui::Color;
using os::ui::Rect;
using os::ui::TextView;
using Log = std::vector<std::string>;

class InputViews : public uitest::EditingUiTest {
 protected:
  // The screen at scale 2 drawn by the tree alone: 640 x 960 RGBA pixels.
  std::vector<std::uint8_t> render() const { return os::ui::Compositor::renderTree(640, 960, 2); }
  static std::array<int, 4> pixel(const std::vector<std::uint8_t>& pixels, int x, int y) {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * 640 + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

// ---- text views ----

// Writes down its calls; refuses changes that contain `refuse`, and may refuse to begin.
class InputViewsTextDelegate final : public os::Object, public os::ui::TextViewDelegate {
 public:
  explicit InputViewsTextDelegate(Log* log) : log_(log) {}
  bool textViewShouldBeginEditing(TextView*) override {
    log_->push_back("should begin");
    return allowBegin;
  }
  void textViewDidBeginEditing(TextView*) override { log_->push_back("did begin"); }
  bool textViewShouldEndEditing(TextView*) override {
    log_->push_back("should end");
    return true;
  }
  void textViewDidEndEditing(TextView*) override { log_->push_back("did end"); }
  bool textViewShouldChangeTextInRange(TextView*, os::Utf16Range r, const std::string& s) override {
    std::string shown = s == "\n" ? "\\n" : s;
    log_->push_back("change " + std::to_string(r.location) + "," + std::to_string(r.length) + " '" + shown + "'");
    return refuse.empty() || s.find(refuse) == std::string::npos;
  }
  void textViewDidChange(TextView* v) override { log_->push_back("did change " + std::to_string(os::utf16Length(v->text()))); }
  void textViewDidChangeSelection(TextView* v) override {
    log_->push_back("selection " + std::to_string(v->selectedRange().location));
  }
  bool allowBegin = true;
  std::string refuse;

 private:
  Log* log_;
};

TEST_F(InputViews, ATextViewTakesTheKeyboardAndItsDelegateVetoesTypedTextAndLineBreaks) {
  observe({os::input::kKeyboardWillShowNotification, os::input::kKeyboardDidShowNotification,
           os::input::kKeyboardWillHideNotification, os::input::kKeyboardDidHideNotification,
           os::ui::kTextViewTextDidBeginEditingNotification, os::ui::kTextViewTextDidChangeNotification,
           os::ui::kTextViewTextDidEndEditingNotification});
  Ref<TextView> view = TextView::make(Rect(20, 100, 280, 120));
  window->addSubview(view);
  auto delegate = os::make<InputViewsTextDelegate>(&log);
  view->setDelegate(delegate.get());
  EXPECT_TRUE(view->isKind(os::ui::ViewKind::TextView));
  EXPECT_TRUE(view->isKind(os::ui::ViewKind::ScrollView));
  EXPECT_FALSE(view->isKind(os::ui::ViewKind::Control));

  // Refused: no keyboard. Allowed: editing begins before the keyboard says it will show.
  delegate->allowBegin = false;
  os::ui::Driver::tap(view.get());
  EXPECT_EQ(log, (Log{"should begin"}));
  EXPECT_FALSE(view->isFirstResponder());
  log.clear();
  delegate->allowBegin = true;
  EXPECT_TRUE(os::ui::Driver::tap(view.get()));
  EXPECT_TRUE(view->isEditing());
  EXPECT_TRUE(os::input::Keyboard::shared().isFirstResponder(view.get()));
  EXPECT_EQ(log, (Log{"should begin", "did begin", "UITextViewTextDidBeginEditingNotification",
                      "UIKeyboardWillShowNotification"}));
  os::ui::Driver::advance(os::input::Keyboard::shared().animationDuration());
  EXPECT_EQ(log.back(), "UIKeyboardDidShowNotification");
  log.clear();

  // Typed text and the return key's line break both pass the delegate's check, in UTF-16 units.
  os::ui::Driver::typeText("\U0001F600a");
  os::ui::Driver::pressReturn();
  EXPECT_EQ(view->text(), "\U0001F600a\n");
  EXPECT_EQ(log, (Log{"change 0,0 '\U0001F600a'", "selection 3", "did change 3", "UITextViewTextDidChangeNotification",
                      "change 3,0 '\\n'", "selection 4", "did change 4", "UITextViewTextDidChangeNotification"}));
  log.clear();
  // Refused: neither typed text nor a line break changes anything, and nothing is told.
  delegate->refuse = "\n";
  os::ui::Driver::pressReturn();
  delegate->refuse = "x";
  os::ui::Driver::typeText("xy");
  EXPECT_EQ(view->text(), "\U0001F600a\n");
  EXPECT_EQ(log, (Log{"change 4,0 '\\n'", "change 4,0 'xy'"}));
  log.clear();
  // Backspace takes the line break, then the letter, then the whole surrogate pair.
  delegate->refuse.clear();
  for (int i = 0; i < 3; ++i) os::input::Keyboard::shared().backspace();
  EXPECT_EQ(view->text(), "");
  EXPECT_EQ(log[0], "change 3,1 ''");
  EXPECT_EQ(log[8], "change 0,2 ''");
  log.clear();

  // From the text view to a text field and back the keyboard stays up without a word.
  Ref<os::ui::TextField> field = os::ui::TextField::make(Rect(20, 40, 200, 30));
  window->addSubview(field);
  EXPECT_TRUE(field->becomeFirstResponder());
  EXPECT_EQ(log, (Log{"should end", "did end", "UITextViewTextDidEndEditingNotification"}));
  EXPECT_TRUE(os::input::Keyboard::shared().isFirstResponder(field.get()));
  log.clear();
  EXPECT_TRUE(view->becomeFirstResponder());
  EXPECT_EQ(log, (Log{"should begin", "did begin", "UITextViewTextDidBeginEditingNotification"}));
  log.clear();

  // Ending editing in the window resigns it and takes the keyboard down.
  EXPECT_TRUE(window->endEditing(false));
  EXPECT_FALSE(view->isEditing());
  EXPECT_EQ(log, (Log{"should end", "did end", "UITextViewTextDidEndEditingNotification",
                      "UIKeyboardWillHideNotification"}));
  os::ui::Driver::advance(os::input::Keyboard::shared().animationDuration());
  EXPECT_EQ(log.back(), "UIKeyboardDidHideNotification");

  // Not editable: a tap asks nothing and brings no keyboard.
  log.clear();
  view->setEditable(false);
  os::ui::Driver::tap(view.get());
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(view->isFirstResponder());
}

TEST_F(InputViews, ATextViewGrowsItsContentWithItsLinesAndScrollsToTheCaret) {
  Ref<TextView> view = TextView::make(Rect(0, 0, 200, 60));
  view->setFont(os::ui::Font::system(16));
  window->addSubview(view);
  os::ui::Driver::layout();
  double oneLine = view->contentSize().height;
  view->setText("one\ntwo\nthree\nfour");
  double fourLines = view->contentSize().height;
  EXPECT_GT(fourLines, 3 * (oneLine - 16));
  EXPECT_DOUBLE_EQ(view->contentSize().width, 200);
  // A long line wraps at the width less the insets: more lines, same width.
  view->setText(std::string(60, 'w'));
  EXPECT_GT(view->contentSize().height, oneLine);

  // Typing past the bottom while editing scrolls the caret into view.
  view->setText("");
  ASSERT_TRUE(view->becomeFirstResponder());
  EXPECT_DOUBLE_EQ(view->contentOffset().y, 0);
  os::ui::Driver::typeText("1\n2\n3\n4\n5");
  EXPECT_GT(view->contentOffset().y, 0);
  Rect caret = view->caretRect();
  EXPECT_LE(caret.maxY(), view->contentOffset().y + 60);
  EXPECT_GE(caret.minY(), view->contentOffset().y);
  EXPECT_NEAR(view->contentOffset().y, view->maximumOffset().y, 1);
}

// A text as long as the forum's post body allows (100,000 characters: words with line breaks
// and letters outside the basic plane, then one unbroken run) is set, read back whole and laid
// out; a keyboard edit at its end and the caret follow it.
TEST_F(InputViews, ATextViewHoldsAHundredThousandCharactersAndEditsAtTheirEnd) {
  Ref<TextView> view = TextView::make(Rect(0, 0, 280, 200));
  window->addSubview(view);
  os::ui::Driver::layout();
  std::string text;
  std::size_t units = 0;
  for (int i = 0; units < 50000; ++i) {
    const char* piece = i % 97 == 0 ? "\n" : i % 13 == 0 ? "\U0001F600" : i % 7 == 0 ? "\u00e9 " : "word ";
    text += piece;
    units += os::utf16Length(piece);
  }
  text += "\n" + std::string(50000, 'c');
  units += 50001;
  view->setText(text);
  EXPECT_EQ(view->text(), text);
  EXPECT_EQ(view->selectedRange(), (os::Utf16Range{units, 0}));
  os::ui::Driver::layout();
  EXPECT_GT(view->contentSize().height, 100 * 200.0);

  ASSERT_TRUE(view->becomeFirstResponder());
  EXPECT_NEAR(view->contentOffset().y, view->maximumOffset().y, 1);
  os::ui::Driver::typeText("!");
  EXPECT_EQ(view->text(), text + "!");
  os::input::Keyboard::shared().backspace();
  EXPECT_EQ(view->text(), text);
  Rect caret = view->caretRect();
  EXPECT_GE(caret.minY(), view->contentOffset().y);
  EXPECT_LE(caret.maxY(), view->contentOffset().y + 200);
}

// ---- the activity indicator ----

TEST_F(InputViews, AnActivityIndicatorIsHiddenUntilStartedTurnsOnTheClockAndHidesWhenStopped) {
  Ref<os::ui::ActivityIndicatorView> large = os::ui::ActivityIndicatorView::make(os::ui::ActivityIndicatorStyle::WhiteLarge);
  EXPECT_EQ(large->frame(), Rect(0, 0, 37, 37));
  Ref<os::ui::ActivityIndicatorView> gray = os::ui::ActivityIndicatorView::make(os::ui::ActivityIndicatorStyle::Gray);
  EXPECT_EQ(gray->frame(), Rect(0, 0, 20, 20));
  EXPECT_EQ(gray->color(), Color::white(0.5));
  gray->setColor(Color::hex(0xC3AE67));
  EXPECT_EQ(gray->color(), Color::hex(0xC3AE67));
  gray->setCenter({100, 100});
  window->setBackgroundColor(Color::rgba(1, 1, 1));
  window->addSubview(gray);

  EXPECT_TRUE(gray->isHidden());
  EXPECT_FALSE(gray->isAnimating());
  EXPECT_EQ(os::ui::Driver::findByKind(os::ui::ViewKind::ActivityIndicator), nullptr);
  gray->startAnimating();
  EXPECT_TRUE(gray->isAnimating());
  EXPECT_FALSE(gray->isHidden());
  EXPECT_EQ(os::ui::Driver::findByKind(os::ui::ViewKind::ActivityIndicator), gray.get());

  // Drawn: spokes of its colour inside its frame, none outside; a quarter second later the
  // same pixels show the spokes turned a quarter.
  std::vector<std::uint8_t> before = render();
  int inked = 0, changed = 0, outside = 0;
  for (int y = 150; y < 250; ++y)
    for (int x = 150; x < 250; ++x) {
      bool inFrame = x >= 180 && x < 220 && y >= 180 && y < 220;
      bool ink = pixel(before, x, y) != std::array<int, 4>{255, 255, 255, 255};
      (inFrame ? inked : outside) += ink;
    }
  EXPECT_GT(inked, 200);
  EXPECT_EQ(outside, 0);
  EXPECT_NEAR(gray->shownRotation(), 0, 1e-9);
  os::ui::Driver::advance(0.25);
  EXPECT_NEAR(gray->shownRotation(), std::numbers::pi / 2, 1e-6);
  std::vector<std::uint8_t> after = render();
  for (int y = 180; y < 220; ++y)
    for (int x = 180; x < 220; ++x) changed += pixel(before, x, y) != pixel(after, x, y);
  EXPECT_GT(changed, 100);
  // A spoke's ink carries the colour set (the solid one is RGB 195, 174, 103).
  bool found = false;
  for (int y = 180; y < 220 && !found; ++y)
    for (int x = 180; x < 220 && !found; ++x) found = pixel(after, x, y) == std::array<int, 4>{195, 174, 103, 255};
  EXPECT_TRUE(found);

  gray->stopAnimating();
  EXPECT_TRUE(gray->isHidden());
  EXPECT_FALSE(gray->isAnimating());
  // Kept showing when stopped: the indicator shows at once, and stays at rest.
  gray->setHidesWhenStopped(false);
  EXPECT_FALSE(gray->isHidden());
  gray->startAnimating();
  gray->stopAnimating();
  EXPECT_FALSE(gray->isHidden());
  double rest = gray->shownRotation();
  os::ui::Driver::advance(0.3);
  EXPECT_EQ(gray->shownRotation(), rest);
}

// ---- action sheets ----

class InputViewsSheetDelegate final : public os::Object, public os::ui::ActionSheetDelegate {
 public:
  explicit InputViewsSheetDelegate(Log* log) : log_(log) {}
  void actionSheetClickedButtonAtIndex(os::ui::ActionSheet* s, int i) override {
    log_->push_back("clicked " + std::to_string(i) + " " + s->buttonTitleAtIndex(i));
  }
  void actionSheetWillDismissWithButtonIndex(os::ui::ActionSheet*, int i) override {
    log_->push_back("will dismiss " + std::to_string(i));
  }
  void actionSheetDidDismissWithButtonIndex(os::ui::ActionSheet* s, int i) override {
    log_->push_back("did dismiss " + std::to_string(i) + (s->isVisible() ? " visible" : ""));
  }

 private:
  Log* log_;
};

TEST_F(InputViews, AnActionSheetsButtonsReachItsDelegateWithThePhonesIndicesTheCancelButtonLast) {
  auto delegate = os::make<InputViewsSheetDelegate>(&log);
  // No title, a cancel button and two others: 0 and 1 are the others, the cancel button is 2.
  Ref<os::ui::ActionSheet> sheet =
      os::ui::ActionSheet::make("", delegate.get(), "\u5173\u95ed", std::nullopt, {"\u7167\u76f8\u673a", "\u76f8\u518c"});
  EXPECT_EQ(sheet->numberOfButtons(), 3);
  EXPECT_EQ(sheet->cancelButtonIndex(), 2);
  EXPECT_EQ(sheet->destructiveButtonIndex(), -1);
  EXPECT_EQ(sheet->buttonTitleAtIndex(0), "\u7167\u76f8\u673a");
  EXPECT_FALSE(os::ui::Driver::clickSheetButton(0));
  Ref<os::ui::View> container = os::ui::View::make(Rect(0, 0, 320, 480));
  window->addSubview(container);
  sheet->showInView(container.get());
  ASSERT_EQ(os::ui::ActionSheet::visibleSheets(), std::vector<os::ui::ActionSheet*>{sheet.get()});
  EXPECT_EQ(sheet->shownInView(), container.get());
  // Over everything, at the bottom of the screen, the cancel button lowest.
  ASSERT_NE(sheet->window(), nullptr);
  EXPECT_EQ(sheet->window()->windowLevel(), os::ui::kWindowLevelAlert);
  os::ui::Driver::layout();
  EXPECT_DOUBLE_EQ(sheet->frame().maxY(), 480);
  EXPECT_DOUBLE_EQ(sheet->frame().size.width, 320);
  EXPECT_GT(sheet->buttonAtIndex(2)->frame().minY(), sheet->buttonAtIndex(1)->frame().maxY());
  EXPECT_GT(sheet->buttonAtIndex(1)->frame().minY(), sheet->buttonAtIndex(0)->frame().maxY());
  EXPECT_EQ(os::ui::Driver::findByKind(os::ui::ViewKind::ActionSheet), sheet.get());
  // The cancel button's tap reaches the delegate with its index, and the sheet goes.
  EXPECT_TRUE(os::ui::Driver::clickSheetButton(2));
  EXPECT_EQ(log, (Log{"clicked 2 \u5173\u95ed", "will dismiss 2", "did dismiss 2"}));
  EXPECT_TRUE(os::ui::ActionSheet::visibleSheets().empty());
  EXPECT_EQ(os::ui::Driver::findByKind(os::ui::ViewKind::ActionSheet), nullptr);
  log.clear();

  // A destructive button comes first; sheets are listed newest last and each keeps its own
  // buttons; an alert's click does not reach a sheet.
  Ref<os::ui::ActionSheet> second =
      os::ui::ActionSheet::make("Remove the picture?", delegate.get(), "Cancel", "Remove", {"Keep a copy"});
  EXPECT_EQ(second->destructiveButtonIndex(), 0);
  EXPECT_EQ(second->buttonTitleAtIndex(1), "Keep a copy");
  EXPECT_EQ(second->cancelButtonIndex(), 2);
  sheet->showInView(container.get());
  second->showInView(container.get());
  EXPECT_EQ(os::ui::ActionSheet::visibleSheets().back(), second.get());
  EXPECT_NE(os::ui::Driver::findByText("Remove the picture?"), nullptr);
  EXPECT_FALSE(os::ui::Driver::clickAlertButton(0));
  EXPECT_TRUE(os::ui::Driver::clickSheetButton(0));
  EXPECT_EQ(log, (Log{"clicked 0 Remove", "will dismiss 0", "did dismiss 0"}));
  EXPECT_EQ(os::ui::ActionSheet::visibleSheets().back(), sheet.get());
  log.clear();
  // Dismissed from code: the delegate hears the same three calls.
  sheet->dismissWithClickedButtonIndex(1, true);
  EXPECT_EQ(log, (Log{"clicked 1 \u76f8\u518c", "will dismiss 1", "did dismiss 1"}));
  log.clear();

  // From a rectangle (the tablet's way): below it, centred on it, over an undimmed screen.
  Ref<os::ui::View> anchor = os::ui::View::make(Rect(100, 50, 100, 100));
  container->addSubview(anchor);
  second->showFromRect(Rect(0, 0, 100, 40), anchor.get(), true);
  ASSERT_TRUE(second->shownFromRect().has_value());
  EXPECT_EQ(*second->shownFromRect(), Rect(0, 0, 100, 40));
  EXPECT_DOUBLE_EQ(second->frame().minY(), 90);
  EXPECT_DOUBLE_EQ(second->frame().midX(), 150);
  EXPECT_FALSE(second->window()->backgroundColor().has_value());
  EXPECT_TRUE(os::ui::Driver::clickSheetButton(2));
  EXPECT_EQ(log, (Log{"clicked 2 Cancel", "will dismiss 2", "did dismiss 2"}));
}

// ---- pickers and toolbars ----

// One component of the given titles; writes down what it is asked and told.
class InputViewsPickerSource final : public os::Object,
                                     public os::ui::PickerViewDataSource,
                                     public os::ui::PickerViewDelegate {
 public:
  explicit InputViewsPickerSource(Log* log) : log_(log) {}
  int numberOfRowsInComponent(os::ui::PickerView*, int component) override {
    log_->push_back("rows " + std::to_string(component));
    return static_cast<int>(titles.size());
  }
  std::optional<std::string> pickerViewTitleForRow(os::ui::PickerView*, int row, int) override {
    return titles[static_cast<std::size_t>(row)];
  }
  std::optional<double> pickerViewRowHeightForComponent(os::ui::PickerView*, int) override { return 43; }
  void pickerViewDidSelectRow(os::ui::PickerView*, int row, int component) override {
    log_->push_back("selected " + std::to_string(row) + " in " + std::to_string(component));
  }
  std::vector<std::string> titles;

 private:
  Log* log_;
};

TEST_F(InputViews, APickersRowsComeFromItsDataSourceAndAFingersChoiceReachesItsDelegate) {
  auto source = os::make<InputViewsPickerSource>(&log);
  source->titles = {"News", "Guides", "Trade", "Help", "Other"};
  Ref<os::ui::PickerView> picker = os::ui::PickerView::make(Rect(0, 200, 320, 215));
  picker->setDataSource(source.get());
  picker->setDelegate(source.get());
  picker->setShowsSelectionIndicator(true);
  window->addSubview(picker);
  // Nothing is asked before the picker is laid out.
  EXPECT_TRUE(log.empty());
  os::ui::Driver::layout();
  EXPECT_EQ(log, (Log{"rows 0"}));
  log.clear();
  EXPECT_EQ(picker->numberOfComponents(), 1);
  EXPECT_EQ(picker->numberOfRowsInComponent(0), 5);
  EXPECT_DOUBLE_EQ(picker->rowSizeForComponent(0), 43);
  EXPECT_EQ(picker->selectedRowInComponent(0), 0);
  // The selected row stands in the band across the middle.
  auto bandCentre = [&](int row) { return picker->viewForRow(row, 0)->convertPointTo({160, 21.5}, picker.get()).y; };
  EXPECT_DOUBLE_EQ(bandCentre(0), 107.5);
  EXPECT_NE(os::ui::Driver::findByText("Guides"), nullptr);

  // Code selects without telling the delegate.
  picker->selectRow(3, 0, false);
  EXPECT_EQ(picker->selectedRowInComponent(0), 3);
  EXPECT_DOUBLE_EQ(bandCentre(3), 107.5);
  picker->selectRow(99, 0, true);
  EXPECT_EQ(picker->selectedRowInComponent(0), 4);
  EXPECT_TRUE(log.empty());

  // The driver's flick selects and tells; a row it does not have is refused.
  EXPECT_TRUE(os::ui::Driver::selectPickerRow(picker.get(), 1));
  EXPECT_EQ(picker->selectedRowInComponent(0), 1);
  EXPECT_FALSE(os::ui::Driver::selectPickerRow(picker.get(), 5));
  EXPECT_EQ(log, (Log{"selected 1 in 0"}));
  log.clear();
  os::ui::Driver::advance(0.3);
  EXPECT_DOUBLE_EQ(bandCentre(1), 107.5);

  // A finger dragging two rows up and letting go lands two rows on; a tap on the row below the
  // band turns to it; a tap on the band itself changes nothing.
  os::ui::Driver::drag({160, 307.5}, {160, 307.5 - 2 * 43 - 10});
  EXPECT_EQ(picker->selectedRowInComponent(0), 3);
  os::ui::Driver::advance(0.3);
  os::ui::Driver::tapAt(160, 307.5 + 43);
  EXPECT_EQ(picker->selectedRowInComponent(0), 4);
  os::ui::Driver::advance(0.3);
  os::ui::Driver::tapAt(160, 307.5);
  EXPECT_EQ(log, (Log{"selected 3 in 0", "selected 4 in 0"}));
  log.clear();

  // A reload asks again and keeps the selection within the new rows; no rows: -1.
  source->titles = {"News", "Help"};
  picker->reloadAllComponents();
  os::ui::Driver::layout();
  EXPECT_EQ(log, (Log{"rows 0"}));
  EXPECT_EQ(picker->selectedRowInComponent(0), 1);
  EXPECT_EQ(os::ui::Driver::findByText("Guides"), nullptr);
  source->titles.clear();
  picker->reloadAllComponents();
  EXPECT_EQ(picker->selectedRowInComponent(0), -1);
  EXPECT_FALSE(os::ui::Driver::selectPickerRow(picker.get(), 0));
  // Not shown: the driver cannot reach it.
  source->titles = {"News"};
  picker->reloadAllComponents();
  picker->setHidden(true);
  EXPECT_FALSE(os::ui::Driver::selectPickerRow(picker.get(), 0));
}

TEST_F(InputViews, AToolbarsItemsShareTheBarAndATapRunsTheirActionWhileTheTargetLives) {
  // The choice sheet of a picker: a dark bar with "Cancel" and "Done" at its ends, the picker under it.
  auto source = os::make<InputViewsPickerSource>(&log);
  source->titles = {"News", "Guides", "Trade"};
  Ref<os::ui::View> sheet = os::ui::View::make(Rect(0, 222, 320, 258));
  Ref<os::ui::Toolbar> bar = os::ui::Toolbar::make(Rect(0, 0, 320, 44));
  bar->setBarStyle(os::ui::BarStyle::BlackTranslucent);
  Ref<os::ui::PickerView> picker = os::ui::PickerView::make(Rect(0, 43, 320, 215));
  picker->setDataSource(source.get());
  picker->setDelegate(source.get());
  picker->setShowsSelectionIndicator(true);
  picker->setBackgroundColor(Color::rgba(1, 1, 1));
  sheet->addSubview(picker);
  sheet->addSubview(bar);
  window->addSubview(sheet);
  auto owner = os::make<os::Object>();
  using Item = os::ui::BarButtonItem;
  Ref<Item> cancel = Item::withTitle("Cancel", os::ui::BarButtonItemStyle::Bordered, owner.get(),
                                     [this](Item* i) { log.push_back("tapped " + i->title()); });
  Ref<Item> done = Item::withSystemItem(os::ui::BarButtonSystemItem::Done, owner.get(), [this, picker](Item*) {
    log.push_back("choose " + std::to_string(picker->selectedRowInComponent(0)));
  });
  Ref<Item> space = Item::withSystemItem(os::ui::BarButtonSystemItem::FlexibleSpace, nullptr, nullptr);
  bar->setItems({cancel, space, done});
  EXPECT_EQ(done->title(), "Done");
  EXPECT_EQ(done->style(), os::ui::BarButtonItemStyle::Done);
  EXPECT_EQ(space->view(), nullptr);
  os::ui::Driver::layout();
  // The ends of the bar, the flexible space between.
  EXPECT_DOUBLE_EQ(cancel->view()->frame().minX(), 12);
  EXPECT_DOUBLE_EQ(done->view()->frame().maxX(), 308);
  EXPECT_GT(done->view()->frame().minX(), 200);
  EXPECT_TRUE(done->view()->titleLabel()->font().bold);
  log.clear();

  EXPECT_TRUE(os::ui::Driver::selectPickerRow(picker.get(), 2));
  EXPECT_TRUE(os::ui::Driver::tapToolbarItem("Done"));
  EXPECT_TRUE(os::ui::Driver::tapToolbarItem("Cancel"));
  EXPECT_FALSE(os::ui::Driver::tapToolbarItem("Send"));
  EXPECT_EQ(log, (Log{"selected 2 in 0", "choose 2", "tapped Cancel"}));
  log.clear();
  // Disabled, or its target gone: nothing runs.
  cancel->setEnabled(false);
  os::ui::Driver::tapToolbarItem("Cancel");
  owner = nullptr;
  os::ui::Driver::tapToolbarItem("Done");
  EXPECT_TRUE(log.empty());

  // Drawn: the dark bar, the band's lines across the white picker, the chosen row's title in it.
  std::vector<std::uint8_t> pixels = render();
  auto dark = [](std::array<int, 4> p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; };
  EXPECT_TRUE(dark(pixel(pixels, 320, 2 * 222 + 44)));
  int band = 2 * (222 + 43) + 215 - 43;  // the band's top line, in pixels
  EXPECT_EQ(pixel(pixels, 10, band), (std::array<int, 4>{191, 191, 191, 255}));
  EXPECT_EQ(pixel(pixels, 10, band - 6), (std::array<int, 4>{255, 255, 255, 255}));
  int ink = 0;
  for (int y = band + 4; y < band + 2 * 43 - 4; ++y)
    for (int x = 200; x < 440; ++x) ink += dark(pixel(pixels, x, y));
  EXPECT_GT(ink, 100);
}

}  // namespace
