// The older window's base page and its top bar: the page's size by the box's width, the
// window's close button and message view borrowed (or a message view of its own without the
// window), the keyboard lift, the title drop-down and the right-hand menu revealed entry by
// entry, with delegates that answer and ones that do not.
#include "REZuzIravurev/Forum/Older/Frame/KYDiscuzBasicViewController.h"
#include "os/ui/TextField.h"
#include "tests/REZuzIravurev/ForumOlder/OlderPageBox.h"

namespace {

using os::ui::Rect;

// A page that answers the bar's right and middle presses and writes them down.
class RecordingPage : public KYDiscuzBasicViewController {
 public:
  // The bar asks these before it hands over a press. With true here, a pressed menu entry and a
  // chosen title row reach the log below; the last but one test uses a delegate without them.
  bool answersRightTouchDown() const override { return true; }
  bool answersMiddleTouchDown() const override { return true; }
  void rightTouchDown(os::ui::Button* button) override { log.push_back("right " + std::to_string(button->tag())); }
  void middleTouchDown(int index) override { log.push_back("middle " + std::to_string(index)); }
  std::vector<std::string> log;
};

// Each test pushes its page into a box on the test window, so the bar, the menu and the drop-down
// are laid out and tapped in a real view tree.
class OlderFrame : public olderforum::OlderPageTest {
 protected:
  // The box must exist before the push, because the page takes its size from it. Only 302 gives
  // the tall box of 438; any other width gets the height 276.
  os::Ref<RecordingPage> open(double boxWidth = 302) {
    makeBox(boxWidth, boxWidth == 302 ? 438 : 276);
    os::Ref<RecordingPage> page = os::make<RecordingPage>();
    push(page);
    return page;
  }
  // The entries of the right-hand menu that show, in order.
  static std::vector<int> shownEntries(const KYTopView& bar) {
    // The scan relies on rightEntry giving null past the last entry. The result holds indexes, so
    // a gap in the reveal would show as a missing number.
    std::vector<int> out;
    for (int i = 0; bar.rightEntry(i); ++i)
      if (!bar.rightEntry(i)->isHidden()) out.push_back(i);
    return out;
  }
};

TEST_F(OlderFrame, ThePageTakesTheBoxSizeByItsWidthAndBorrowsTheWindowsViews) {
  struct Case {
    double boxWidth;
    Rect page;
    bool horizontal;
    int middleNumber;
    double xh, xoh;
  };
  // The narrow box is upright and the wide one horizontal, and that choice drives the drop-down's
  // row limit as well as the menu's spacing.
  for (const Case& c : {Case{302, Rect(0, 0, 302, 438), false, 6, 50, 20}, Case{460, Rect(0, 0, 460, 276), true, 3, 45, 10}}) {
    SCOPED_TRACE(c.boxWidth);
    os::Ref<RecordingPage> page = open(c.boxWidth);
    EXPECT_EQ(page->view()->frame(), c.page);
    EXPECT_EQ(page->isHorizontal(), c.horizontal);
    KYTopView* bar = page->topViewMain();
    EXPECT_EQ(bar->frame(), Rect(0, 0, c.page.size.width, 44));
    EXPECT_EQ(bar->middleNumber(), c.middleNumber);
    const std::vector<std::string> entries = {"一", "二"};
    bar->addRightButton(true, &entries);
    // Entry 1 lies one step below the menu's top offset: 20 + 50 = 70 in the narrow page and 10 +
    // 45 = 55 in the wide one.
    EXPECT_EQ(bar->rightEntry(1)->frame(), Rect(0, c.xoh + c.xh, 64, 31));
    // Comparing pointers proves that the page uses the window's own message view and close button,
    // not equal copies.
    EXPECT_EQ(page->messageViewMain(), messageView.get());
    EXPECT_EQ(page->buttonClose(), close.get());
    // The picture is centred on the page: at (99.5, 170) in the narrow one and (178.5, 89) in the
    // wide one.
    EXPECT_EQ(page->imageviewNoContent()->frame(), Rect((c.page.size.width - 103) / 2, (c.page.size.height - 98) / 2, 103, 98));
    EXPECT_TRUE(page->imageviewNoContent()->isHidden());
    EXPECT_TRUE(page->buttonKeyboard()->isHidden());
    // The next round builds a new box, so this round's box and close button leave the window
    // first; otherwise they would stay beside the new ones.
    box->view()->removeFromSuperview();
    close->removeFromSuperview();
    box = nullptr;
  }
}

TEST_F(OlderFrame, WithoutTheWindowThePageMakesItsOwnMessageViewAndAHiddenCloseButton) {
  // With the main view gone and a plain navigation controller in its place, the page has no older
  // window to borrow from.
  mainView->removeFromSuperview();
  root = os::ui::ViewController::make();
  box = os::ui::NavigationController::make(root);
  box->view()->setFrame(Rect(9, 21, 302, 438));
  window->addSubview(held(box->view()));
  os::Ref<RecordingPage> page = os::make<RecordingPage>();
  box->pushViewController(page, false);
  os::ui::Driver::advance(0);
  ASSERT_NE(page->messageViewMain(), nullptr);
  EXPECT_NE(page->messageViewMain(), messageView.get());
  EXPECT_EQ(page->messageViewMain()->superview(), box->view());
  // The origin is (70, 159) in the box. The height is centred as if it were 120, not 87, so the
  // view sits 16.5 points above the true middle.
  EXPECT_EQ(page->messageViewMain()->frame(), Rect((302 - 162) / 2, (438 - 120) / 2, 162, 87));
  ASSERT_NE(page->buttonClose(), nullptr);
  // The button exists, so callers need no null check, but it is in no window and can't be seen or
  // tapped.
  EXPECT_EQ(page->buttonClose()->window(), nullptr);
  // The left button pops the page.
  page->topViewMain()->addLeftButtonSetting(false);
  EXPECT_TRUE(os::ui::Driver::tap(page->topViewMain()->buttonLeft()));
  os::ui::Driver::advance(1);
  EXPECT_EQ(box->topViewController(), root.get());
  // This box hangs directly on the window, not under the main view, so the test takes it out
  // itself.
  box->view()->removeFromSuperview();
}

TEST_F(OlderFrame, EditingAFieldLiftsTheBoxByItsTagAndEndingPutsItBack) {
  os::Ref<RecordingPage> page = open();
  // The resting frames are read before editing starts, since both the lift and the return are
  // measured against them.
  const Rect nav = box->view()->frame(), message = messageView->frame();
  os::Ref<os::ui::TextField> field = os::ui::TextField::make(Rect(10, 100, 200, 30));
  // The tag selects the lift. Tag 1 raises the box by 40 and the message view by 80, while the
  // close button moves the same 40 as the box and keeps its place at the corner.
  field->setTag(1);
  // The page learns that editing began or ended as the field's delegate; without this line nothing
  // would move.
  field->setDelegate(page.get());
  page->view()->addSubview(field);
  ASSERT_TRUE(field->becomeFirstResponder());
  os::ui::Driver::advance(0.5);
  EXPECT_EQ(box->view()->frame(), Rect(nav.minX(), nav.minY() - 40, 302, 438));
  EXPECT_EQ(messageView->frame(), Rect(message.minX(), message.minY() - 80, 162, 87));
  EXPECT_EQ(close->frame(), Rect(nav.maxX() - 38, nav.minY() - 40 - 28, 30, 30));
  ASSERT_TRUE(field->resignFirstResponder());
  os::ui::Driver::advance(0.5);
  EXPECT_EQ(box->view()->frame(), nav);
  EXPECT_EQ(messageView->frame(), message);
  EXPECT_EQ(close->frame(), Rect(nav.maxX() - 38, nav.minY() - 28, 30, 30));
}

TEST_F(OlderFrame, TheTitleDropDownOpensToItsRowsAndAChosenRowBecomesTheTitle) {
  struct Case {
    int entries;
    double open;
  };
  // Both heights fit 44 a row plus 10: two rows give 98, and ten are cut to the narrow page's
  // limit of six, 6 * 44 + 10 = 274.
  for (const Case& c : {Case{2, 98}, Case{10, 274}}) {
    SCOPED_TRACE(c.entries);
    os::Ref<RecordingPage> page = open();
    KYTopView* bar = page->topViewMain();
    bar->setTitle("论坛");
    std::vector<std::string> rows;
    for (int i = 0; i < c.entries; ++i) rows.push_back("版块" + std::to_string(i));
    bar->addMiddleInfo(&rows);
    EXPECT_EQ(bar->labelTitle()->frame().size.width, 302 - 150 - 12);
    // The list hangs on the page's view, not on the bar, as it opens far below the bar's 44
    // points.
    EXPECT_EQ(bar->imageViewMiddle()->superview(), page->view());
    EXPECT_TRUE(bar->imageViewMiddle()->isHidden());
    ASSERT_TRUE(os::ui::Driver::tap(bar->buttonMiddle()));
    EXPECT_EQ(bar->buttonMiddle()->tag(), KYTopView::kMiddleOpen);
    // The button is off while the list slides, so a second tap can't start a close halfway through
    // the opening; it is on again once the slide ends.
    EXPECT_FALSE(bar->buttonMiddle()->isUserInteractionEnabled());
    os::ui::Driver::advance(0.3);
    EXPECT_EQ(bar->imageViewMiddle()->frame().size.height, c.open);
    EXPECT_TRUE(bar->buttonMiddle()->isUserInteractionEnabled());
    // The table makes its cells during layout, so the row can be fetched only after this.
    os::ui::Driver::layout();
    os::ui::View* second = bar->tableViewMiddle()->cellForRow({0, 1});
    ASSERT_NE(second, nullptr);
    ASSERT_NE(os::ui::Driver::findByText("版块1"), nullptr);
    ASSERT_TRUE(os::ui::Driver::tap(second));
    os::ui::Driver::advance(0.6);
    EXPECT_EQ(bar->labelTitle()->text(), "版块1");
    EXPECT_EQ(page->log, (std::vector<std::string>{"middle 1"}));
    EXPECT_TRUE(bar->imageViewMiddle()->isHidden());
    EXPECT_EQ(bar->buttonMiddle()->tag(), KYTopView::kMiddleClosed);
    box->view()->removeFromSuperview();
    close->removeFromSuperview();
    box = nullptr;
  }
}

TEST_F(OlderFrame, TheRightMenuShowsEntriesOneByOneAndHandsThePressedOne) {
  os::Ref<RecordingPage> page = open();
  KYTopView* bar = page->topViewMain();
  const std::vector<std::string> entries = {"刷新", "收藏", "倒序"};
  bar->addRightButton(true, &entries);
  // The menu starts under the bar at x = 228, ending 10 points short of the page's right edge, and
  // is 3 * 50 = 150 high. Its tag holds the number of entries.
  EXPECT_EQ(bar->viewRight()->frame(), Rect(302 - 74, 44, 64, 150));
  EXPECT_EQ(bar->viewRight()->tag(), 3);
  ASSERT_TRUE(os::ui::Driver::tap(bar->buttonRight()));
  EXPECT_EQ(bar->buttonRight()->tag(), KYTopView::kRightOpen);
  // Opening shows nothing at once: one entry appears per 0.05 seconds, and the button stays off
  // until the last is out at 0.15.
  EXPECT_EQ(shownEntries(*bar), std::vector<int>{});
  os::ui::Driver::advance(0.05);
  EXPECT_EQ(shownEntries(*bar), std::vector<int>{0});
  EXPECT_FALSE(bar->buttonRight()->isUserInteractionEnabled());
  os::ui::Driver::advance(0.05);
  EXPECT_EQ(shownEntries(*bar), (std::vector<int>{0, 1}));
  os::ui::Driver::advance(0.05);
  EXPECT_EQ(shownEntries(*bar), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(bar->buttonRight()->isUserInteractionEnabled());
  bar->changeButtonAtIndex(2, "正序");
  EXPECT_EQ(bar->rightEntry(2)->currentTitle(), "正序");
  ASSERT_TRUE(os::ui::Driver::tap(bar->rightEntry(1)));
  // The logged number is the entry's index in the list, counted from 0, so the second entry gives
  // 1. The same press also closes the menu.
  EXPECT_EQ(page->log, (std::vector<std::string>{"right 1"}));
  os::ui::Driver::advance(0.2);
  EXPECT_EQ(shownEntries(*bar), std::vector<int>{});
  EXPECT_TRUE(bar->viewRight()->isHidden());
  EXPECT_EQ(bar->buttonRight()->tag(), KYTopView::kRightClosed);
}

TEST_F(OlderFrame, ABarWhoseDelegateDoesNotAnswerKeepsItsMenuAndTitle) {
  // It overrides nothing, so the delegate's default answers apply.
  struct Mute : os::Object, KYTopViewDelegate {};
  os::Ref<Mute> mute = os::make<Mute>();
  os::Ref<os::ui::View> page = os::ui::View::make(Rect(0, 0, 302, 438));
  mainView->addSubview(page);
  os::Ref<KYTopView> bar = KYTopView::initWithTitle("标题", Rect(0, 0, 302, 44));
  // The bar needs a superview before addMiddleInfo, since the drop-down is placed in the view that
  // holds the bar.
  page->addSubview(bar);
  bar->setDelegate(mute.get());
  const std::vector<std::string> entries = {"一", "二"}, rows = {"甲", "乙"};
  bar->addRightButton(true, &entries);
  bar->addMiddleInfo(&rows);
  ASSERT_TRUE(os::ui::Driver::tap(bar->buttonRight()));
  os::ui::Driver::advance(0.2);
  ASSERT_TRUE(os::ui::Driver::tap(bar->rightEntry(0)));
  os::ui::Driver::advance(0.2);
  // An unanswered press leaves the menu open, unlike the answered one in the test before.
  EXPECT_EQ(shownEntries(*bar), (std::vector<int>{0, 1}));
  ASSERT_TRUE(os::ui::Driver::tap(bar->buttonMiddle()));
  os::ui::Driver::advance(0.3);
  os::ui::Driver::layout();
  ASSERT_TRUE(os::ui::Driver::tap(bar->tableViewMiddle()->cellForRow({0, 1})));
  os::ui::Driver::advance(0.6);
  // The drop-down still closes after the choice, but the title changes only when the delegate
  // answers.
  EXPECT_EQ(bar->labelTitle()->text(), "标题");
  EXPECT_TRUE(bar->imageViewMiddle()->isHidden());
  // The close and publish forms send nothing to a delegate that does not answer.
  os::Ref<KYTopView> plain = KYTopView::initWithTitle("", Rect(0, 0, 302, 44));
  page->addSubview(plain);
  plain->addRightButton(false);
  // No delegate was set on this bar, and its right button carries no action for any event.
  EXPECT_EQ(plain->buttonRight()->allControlEvents(), 0u);
  page->removeFromSuperview();
}

TEST_F(OlderFrame, LeavingThePageDuringARevealStopsItWithoutTouchingTheBar) {
  os::Ref<RecordingPage> page = open();
  const std::vector<std::string> entries = {"一", "二", "三", "四"};
  page->topViewMain()->addRightButton(true, &entries);
  // A weak reference watches the bar without keeping it alive, so it can tell at the end whether
  // anything else still holds it.
  os::Weak<os::Object> bar(page->topViewMain());
  ASSERT_TRUE(os::ui::Driver::tap(page->topViewMain()->buttonRight()));
  // At 0.06 the first of four entries is out and the second, due at 0.10, is still pending, so the
  // page leaves in the middle of the reveal.
  os::ui::Driver::advance(0.06);
  box->popViewController(false);
  // The pop drops the box's hold on the page and this drops the test's own; both must go before
  // the bar can be freed.
  page = nullptr;
  // A full second runs past the time of the remaining steps, so a step that still fired would do
  // so here, on a bar already gone.
  os::ui::Driver::advance(1);
  EXPECT_TRUE(bar.expired());
}

}  // namespace
