// The widgets as a player meets them, tapped and typed through the driver on the phone's
// (320 x 480 at scale 2) and the tablet's (768 x 1024 at scale 1) screens: the select input's
// popover, the page background that closes the keyboard, and the top bars' targets and layouts.
#include <numbers>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/UI/Hex.h"
#include "REZuzIravurev/UI/KYProTopBar.h"
#include "REZuzIravurev/UI/KYRootHitTestView.h"
#include "REZuzIravurev/UI/KYSelectInputView.h"
#include "REZuzIravurev/UI/KYTopBarView.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "os/input/Keyboard.h"
#include "os/ui/Canvas.h"
#include "os/ui/Driver.h"
#include "tests/REZuzIravurev/UI/WidgetTestSupport.h"

namespace {

using os::Ref;
using os::ui::Driver;
using os::ui::Point;
using os::ui::Rect;

constexpr const char* kKeyboardDismiss = "kKyKeyboardNeedDismissNotification";

class DrivenWidgets : public widgettest::WidgetTest {};

// The select input on both screens: the popover opens under the field with its left edge on the
// field's, its arrow under the drop-down mark, and the field never edits nor brings the keyboard.
void checkSelectInputOpensBelowIt(os::ui::Window* window, double width) {
  Ref<os::ui::View> list = os::ui::View::make(Rect(0, 0, width - 40, 120));
  Ref<KYSelectInputView> field = os::make<KYSelectInputView>(Rect(20, 100, width - 40, 44), list);
  window->addSubview(field);
  Driver::layout();
  ASSERT_TRUE(Driver::tap(field.get()));
  Driver::advance(0.5);
  ASSERT_EQ(Driver::shownPopovers().size(), 1u);
  os::ui::PopoverView* popover = Driver::shownPopovers().front();
  EXPECT_EQ(popover, field->popoverView());
  const Rect shown = popover->convertRectTo(popover->bounds(), nullptr);
  EXPECT_NEAR(shown.minX(), 20, 1e-9);
  EXPECT_NEAR(shown.minY(), 100 + 44 - 12, 1e-9);  // the arrow's tip, under the field's mark
  EXPECT_EQ(popover->arrowDirection(), os::ui::kPopoverArrowUp);
  EXPECT_EQ(popover->tintColor(), Hex::colorWithRGBHex(0xF5F5F5));
  EXPECT_EQ(popover->contentView(), list.get());
  EXPECT_NEAR(popover->convertPointTo(popover->arrowTip(), nullptr).x, 20 + width - 40 - 22, 1e-9);
  EXPECT_FALSE(field->isEditing());
  EXPECT_FALSE(os::input::Keyboard::shared().isUp());
  EXPECT_TRUE(Driver::tapOutsidePopover());
  Driver::advance(0.5);
  EXPECT_TRUE(Driver::shownPopovers().empty());
  field->removeFromSuperview();
}

TEST_F(DrivenWidgets, TheSelectInputOpensItsPopoverBelowAndNeverEditsOnThePhone) {
  checkSelectInputOpensBelowIt(window.get(), 320);
  // Without a content view a tap does nothing.
  Ref<KYSelectInputView> bare = os::make<KYSelectInputView>(Rect(20, 200, 200, 44));
  window->addSubview(bare);
  Driver::layout();
  ASSERT_TRUE(Driver::tap(bare.get()));
  EXPECT_TRUE(Driver::shownPopovers().empty());
  EXPECT_FALSE(bare->isEditing());
  EXPECT_EQ(bare->rightView()->frame().size, (os::ui::Size{44, 44}));
  EXPECT_FALSE(bare->rightView()->isHidden());
}

class DrivenWidgetsOnTheTablet : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    widgettest::WidgetTest::SetUp();
    window = os::ui::Window::make();  // of the tablet's screen
    window->makeKeyAndVisible();
  }
  uitest::PadScreen pad;
};

TEST_F(DrivenWidgetsOnTheTablet, TheSelectInputOpensItsPopoverBelowAndNeverEdits) {
  ASSERT_EQ(window->frame().size, (os::ui::Size{768, 1024}));
  checkSelectInputOpensBelowIt(window.get(), 768);
}

// A page inside the container's background: a field, a button, a plain picture and web content.
class WebContentStandIn : public os::ui::View {
 public:
  using os::ui::View::View;
  // A page takes its own touches (links, scrolling).
  void touchesBegan(const os::ui::Touches&) override {}
  void touchesEnded(const os::ui::Touches&) override {}
  os::ui::ViewKind kind() const override { return os::ui::ViewKind::WebContent; }
};

// On the phone's screen and on the tablet's (each in a process of its own).
class PageBackground : public DrivenWidgets, public ::testing::WithParamInterface<const char*> {
 protected:
  PageBackground() {
    if (std::string(GetParam()) == "pad") pad.emplace();
  }
  void SetUp() override {
    DrivenWidgets::SetUp();
    root = KYRootHitTestView::make(window->bounds());
    window->addSubview(root);
    page = os::ui::View::make(Rect(10, 60, 300, 300));
    root->addSubview(page);
    field = KYUIGenerator::kyUIGenerator()->kyBorderedTextFieldWithFrame(Rect(10, 10, 200, 40));
    button = KYUIGenerator::kyUIGenerator()->kyTypeButtonWithFrame(Rect(10, 60, 120, 40), 0, "登录");
    button->addTarget(nullptr, [this](os::ui::Control*, unsigned) { ++buttonTaps; }, os::ui::kControlEventTouchUpInside);
    picture = os::ui::View::make(Rect(10, 110, 100, 50));
    web = os::make<WebContentStandIn>(Rect(10, 170, 200, 100));
    for (const auto& v : {Ref<os::ui::View>(field), Ref<os::ui::View>(button), picture, Ref<os::ui::View>(web)})
      page->addSubview(v);
    observe({kKeyboardDismiss});
    ReZuzIravurev::defaultPlatform().setKYShouldPostKeyboardDismissNotification(true);  // the game asks to be told
    Driver::layout();
  }
  void TearDown() override {
    ReZuzIravurev::defaultPlatform().setKYShouldPostKeyboardDismissNotification(false);
    DrivenWidgets::TearDown();
  }
  void startEditing() {
    ASSERT_TRUE(Driver::tap(field.get()));
    Driver::advance(0.5);  // the keyboard has shown
    ASSERT_TRUE(field->isEditing());
    ASSERT_TRUE(root->keyboardShowing());
  }
  Ref<KYRootHitTestView> root;
  Ref<os::ui::View> page, picture;
  Ref<KYBorderedTextField> field;
  Ref<KYTypeButton> button;
  Ref<WebContentStandIn> web;
  int buttonTaps = 0;
  std::optional<uitest::PadScreen> pad;
};

INSTANTIATE_TEST_SUITE_P(Screens, PageBackground, ::testing::Values("phone", "pad"));

TEST_P(PageBackground, ATapOnTheBackgroundEndsEditingAndTellsTheGameOnce) {
  EXPECT_EQ(root->autoresizingMask(), os::ui::kFlexibleWidth | os::ui::kFlexibleHeight);
  EXPECT_EQ(root->frame().size.width, pad ? 768 : 320);
  Driver::tapAt(300, 20);  // no keyboard: nothing
  EXPECT_TRUE(log.empty());
  startEditing();
  Driver::tapAt(300, 20);
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(log, std::vector<std::string>{kKeyboardDismiss});
  Driver::advance(0.5);
  EXPECT_FALSE(root->keyboardShowing());
  Driver::tapAt(300, 20);
  EXPECT_EQ(log.size(), 1u);
}

TEST_P(PageBackground, AGameThatDidNotAskIsNotTold) {
  ReZuzIravurev::defaultPlatform().setKYShouldPostKeyboardDismissNotification(false);
  startEditing();
  Driver::tapAt(300, 20);
  EXPECT_FALSE(field->isEditing());
  EXPECT_TRUE(log.empty());
}

TEST_P(PageBackground, TheTapRecogniserLeavesFieldsButtonsAndWebPagesAlone) {
  root->addTapGesture();
  startEditing();
  struct Case {
    const char* what;
    os::ui::View* target;
  } taps[] = {{"field", field.get()}, {"button", button.get()}, {"web page", web.get()}};
  for (const Case& c : taps) {
    ASSERT_TRUE(Driver::tap(c.target)) << c.what;
    EXPECT_TRUE(log.empty()) << c.what;
    EXPECT_TRUE(field->isEditing()) << c.what;
  }
  EXPECT_EQ(buttonTaps, 1);
  // A tap on a plain picture of the page is taken: editing ends, the game is told once.
  ASSERT_TRUE(Driver::tap(picture.get()));
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(log, std::vector<std::string>{kKeyboardDismiss});
}

class BarDelegate : public os::Object, public KYProTopBarDelegate {
 public:
  void kyTopBarButtonDidTapped(int index) override { taps.push_back(index); }
  std::vector<int> taps;
};

TEST_F(DrivenWidgets, TheTopBarsButtonsTakeTapsAroundThemAndItsMiddleLetsThemThrough) {
  std::vector<std::string> behind;
  window->addSubview(uitest::RecordingView::make(window->bounds(), "behind", &behind));
  Ref<KYProTopBar> bar = KYProTopBar::kyProTopBar();
  ASSERT_NE(dynamic_cast<KYProTopBarIPhone*>(bar.get()), nullptr);
  Ref<BarDelegate> delegate = os::make<BarDelegate>();
  bar->setDelegate(delegate.get());
  bar->setupToolWithTitle("论坛");
  window->addSubview(bar);
  Driver::layout();
  os::ui::Button* post = bar->postButton();
  ASSERT_EQ(post->frame(), Rect(10, 16, 24, 24));
  EXPECT_EQ(bar->moreButton()->frame(), Rect(563.5, 16, 24, 24));
  EXPECT_EQ(bar->refreshButton(), nullptr);

  EXPECT_EQ(os::ui::Application::shared().hitTest(post->center().x - 15, post->center().y), post);
  Driver::tapAt(post->center().x - 15, post->center().y);  // outside the button, inside its square
  EXPECT_EQ(delegate->taps, std::vector<int>{1});
  Driver::tapAt(150, 28);  // the bar's empty middle
  EXPECT_EQ(delegate->taps.size(), 1u);
  EXPECT_EQ(behind, (std::vector<std::string>{"behind began 1", "behind ended 1"}));

  // The title: index 0 and the arrow turned by pi; closing it turns it upright.
  Driver::tapAt(300, 28);  // the title button reaches past the phone's 320 points

  EXPECT_EQ(delegate->taps, (std::vector<int>{1, 0}));
  EXPECT_TRUE(bar->isTitleDropDown());
  EXPECT_NEAR(bar->titleIcon()->transform().a, -1, 1e-9);
  bar->setIsTitleDropDown(false);
  EXPECT_NEAR(bar->titleIcon()->transform().a, 1, 1e-9);
  EXPECT_NEAR(bar->titleIcon()->transform().b, 0, 1e-9);
  // The arrow one arrow width past the end of the centred title text.
  const double textWidth = os::ui::measureText("论坛", os::ui::Font::system(16)).width;
  EXPECT_NEAR(bar->titleIcon()->center().x, 325 + textWidth / 2 + 12, 1e-9);
}

TEST_F(DrivenWidgets, TheTopBarsSettingsAndLayoutsByDevice) {
  // The left button made by setIsBackbutton, with the new-post or the back images, left edge 20.
  Ref<KYProTopBar> bar = KYProTopBar::kyProTopBar();
  EXPECT_EQ(bar->postButton(), nullptr);
  bar->setIsBackbutton(false);
  ASSERT_NE(bar->postButton(), nullptr);
  EXPECT_EQ(bar->postButton()->imageForState(0)->name(), std::string(KYResourceBundle::kName) + "/bbs_new_post_normal.png");
  EXPECT_EQ(bar->postButton()->frame().minX(), 20);
  EXPECT_EQ(bar->postButton()->tag(), KYProTopBar::kPostTag);
  bar->setIsBackbutton(true);
  EXPECT_EQ(bar->postButton()->imageForState(0)->name(), std::string(KYResourceBundle::kName) + "/common_back.png");

  // Separators by type: any type but 0 and 2 is the phone's landscape line.
  struct Case {
    int type;
    const char* image;
    os::ui::Size size;
  } cases[] = {{0, "common_topbar_seperator_iphone_portrait.png", {280, 6}},
               {1, "common_topbar_seperator_iphone_landscape.png", {426, 6}},
               {2, "common_topbar_seperator.png", {610, 6}},
               {5, "common_topbar_seperator_iphone_landscape.png", {426, 6}}};
  for (const Case& c : cases) {
    bar->setupSeparatorWithType(c.type);
    EXPECT_EQ(bar->separatorImage()->frame().size, c.size) << c.type;
    EXPECT_EQ(bar->separatorImage()->image()->name(), std::string(KYResourceBundle::kName) + "/" + c.image);
    EXPECT_EQ(bar->separatorImage()->center(), (Point{325, 53})) << c.type;  // on the bottom edge
  }

  // The phone's right limit follows the width only when laid out for an orientation.
  EXPECT_EQ(bar->buttonRightMaxX(), 587.5f);
  bar->setFrame(Rect(0, 0, 480, 56));
  EXPECT_EQ(bar->buttonRightMaxX(), 587.5f);
  Ref<os::ui::View> titleView = os::ui::View::make(Rect(0, 0, 10, 10));
  bar->setTitleView(titleView);
  bar->setTool(true);
  bar->layoutWithInterfaceOrientation(3);
  EXPECT_EQ(bar->buttonRightMaxX(), 417.5f);
  EXPECT_EQ(titleView->frame(), Rect(240 - 182.5, 28 - 13.5, 365, 27));
  EXPECT_EQ(bar->moreButton()->frame(), Rect(393.5, 16, 24, 24));
  EXPECT_EQ(bar->separatorImage()->frame().size, (os::ui::Size{426, 6}));
  bar->layoutWithInterfaceOrientation(1);
  EXPECT_EQ(titleView->frame().size, (os::ui::Size{226, 27}));
  EXPECT_EQ(bar->separatorImage()->frame().size, (os::ui::Size{280, 6}));
}

TEST_F(DrivenWidgetsOnTheTablet, TheTopBarsOfTheTablet) {
  // The tablet's bar: a refresh button a spacing left of the more button, with its line.
  Ref<KYProTopBar> tablet = KYProTopBar::kyProTopBar();
  ASSERT_NE(dynamic_cast<KYProTopBarIPad*>(tablet.get()), nullptr);
  tablet->setTool(true);
  EXPECT_EQ(tablet->postButton()->frame(), Rect(20, 16, 24, 24));
  EXPECT_EQ(tablet->moreButton()->frame(), Rect(563.5, 16, 24, 24));
  EXPECT_EQ(tablet->refreshButton()->frame(), Rect(503.5, 16, 24, 24));
  EXPECT_EQ(tablet->refreshButton()->tag(), KYProTopBar::kRefreshTag);
  EXPECT_EQ(tablet->separatorImage()->frame().size, (os::ui::Size{610, 6}));

  auto items = [] {
    return std::vector<Ref<os::ui::View>>{os::ui::View::make(Rect(0, 0, 30, 20)), os::ui::View::make(Rect(0, 0, 40, 30))};
  };
  Ref<KYTopBarView> simple = KYTopBarView::kyTopBarView();
  ASSERT_NE(dynamic_cast<KYTopBarViewIpad*>(simple.get()), nullptr);
  EXPECT_EQ(simple->frame(), Rect(0, 0, 650, 70));
  EXPECT_EQ(simple->seperatorImageView()->frame(), Rect(20, 50, 610, 6));
  std::vector<Ref<os::ui::View>> padRight = items();
  simple->setRightBarItems(padRight);
  simple->layoutRightBarItems();
  simple->setLeftBarItems(items());
  simple->layoutLeftBarItems();
  EXPECT_EQ(padRight[1]->frame(), Rect(590, 20, 40, 30));
  EXPECT_EQ(simple->leftBarItems()->front()->frame().origin, (Point{20, 25}));
}

class BackDelegate : public os::Object, public KYTopBarViewDelegate {
 public:
  void topBarDidTriggerBack(KYTopBarView* bar) override { backs.push_back(bar); }
  std::vector<KYTopBarView*> backs;
};

TEST_F(DrivenWidgets, TheSimpleTopBarLaysOutItsItemsByDeviceAndOrientation) {
  auto items = [] {
    return std::vector<Ref<os::ui::View>>{os::ui::View::make(Rect(0, 0, 30, 20)), os::ui::View::make(Rect(0, 0, 40, 30))};
  };
  Ref<KYTopBarView> bar = KYTopBarView::kyTopBarView();
  ASSERT_NE(dynamic_cast<KYTopBarViewIpone*>(bar.get()), nullptr);
  EXPECT_EQ(bar->frame(), Rect(0, 0, 300, 70));
  EXPECT_EQ(bar->seperatorImageView()->frame(), Rect(10, 50, 280, 6));
  std::vector<Ref<os::ui::View>> left = items(), right = items();
  bar->setLeftBarItems(left);
  bar->setRightBarItems(right);
  EXPECT_TRUE(bar->backButton()->isHidden());
  bar->layoutWithInterfaceOrientation(1);
  EXPECT_EQ(left[0]->frame(), Rect(10, 25, 30, 20));
  EXPECT_EQ(left[1]->frame(), Rect(43, 20, 40, 30));
  EXPECT_EQ(right[1]->frame(), Rect(250, 20, 40, 30));
  EXPECT_EQ(right[0]->frame(), Rect(217, 25, 30, 20));
  bar->layoutWithInterfaceOrientation(4);
  EXPECT_EQ(bar->frame(), Rect(65, 0, 381, 70));
  EXPECT_EQ(bar->seperatorImageView()->frame(), Rect(75, 50, 361, 6));
  EXPECT_EQ(bar->seperatorImageView()->image()->name(),
            std::string(KYResourceBundle::kName) + "/common_topbar_seperator_iphone_landscape.png");
  EXPECT_EQ(right[1]->frame(), Rect(331, 20, 40, 30));
  bar->layoutSubviews();
  EXPECT_EQ(bar->titleLabel()->center(), (Point{190.5, 24.5}));

  // No items: the old ones leave the bar, the back button stays as it was.
  bar->setLeftBarItems(std::nullopt);
  EXPECT_EQ(left[0]->superview(), nullptr);
  EXPECT_TRUE(bar->backButton()->isHidden());
  bar->setHidesBackButton(false);
  Ref<BackDelegate> delegate = os::make<BackDelegate>();
  bar->setDelegate(delegate.get());
  window->addSubview(bar);
  Driver::layout();
  ASSERT_TRUE(Driver::tap(bar->backButton().get()));
  EXPECT_EQ(delegate->backs, std::vector<KYTopBarView*>{bar.get()});

  KYTopBarViewIphoneLayoutManager manager(3);
  EXPECT_EQ(manager.contentViewFrame(), Rect(0, 70, 446, 230));
  manager.setOrietation(1);
  EXPECT_EQ(manager.contentViewFrame(), Rect(0, 70, 300, 376));
  EXPECT_EQ(KYViewLayoutManager::layoutManagerWithInterfaceOrientation(1), nullptr);
}

}  // namespace
