// Progress overlays: they take the touches of the view they cover while shown, hide themselves
// after a delay on the manual clock and leave the view, lay their plate out by mode, can be
// listed and hidden all together, and draw a dark plate with a white spinner. Popovers: where the
// arrow and the box go, a popover shown at a point of a field and dismissed by a tap outside it,
// the popover list's choices and dismissals, the tablet's popover controller (did-dismiss only
// for a tap outside; nothing on the phone), popovers in a turned interface, and a popover drawn
// with its arrow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/foundation/Log.h"
#include "os/ui/Button.h"
#include "os/ui/Canvas.h"
#include "os/ui/Compositor.h"
#include "os/ui/Driver.h"
#include "os/ui/ImageView.h"
#include "os/ui/Layer.h"
#include "os/ui/PopoverController.h"
#include "os/ui/PopoverList.h"
#include "os/ui/PopoverView.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/Window.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

using os::Ref;
using os::ui::Driver;
using os::ui::Point;
using os::ui::PopoverList;
using os::ui::PopoverView;
using os::ui::ProgressOverlay;
using os::ui::ProgressOverlayMode;
using os::ui::Rect;
using os::ui::Size;
using os::ui::View;
using Log = std::vector<std::string>;

class Overlays : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    window = os::ui::Window::make();
    window->makeKeyAndVisible();
    page = uitest::RecordingView::make(Rect(0, 20, 320, 460), "page", &log);
    window->addSubview(page);
    button = os::ui::Button::make(os::ui::ButtonType::Custom, Rect(10, 400, 100, 44));
    button->addTarget(
        nullptr, [this](os::ui::Control*, unsigned) { log.push_back("tapped"); }, os::ui::kControlEventTouchUpInside);
    page->addSubview(button);
  }
  Ref<os::ui::Window> window;
  Ref<View> page;
  Ref<os::ui::Button> button;
  Log log;
};

class OverlaysHiddenLog final : public os::Object, public os::ui::ProgressOverlayDelegate {
 public:
  void progressOverlayWasHidden(ProgressOverlay* o) override { log.push_back("hidden " + o->labelText()); }
  Log log;
};

TEST_F(Overlays, AShownOverlayTakesTheViewsTouchesUntilItHidesAfterItsDelayAndLeaves) {
  Driver::tap(button.get());
  ASSERT_EQ(log, Log{"tapped"});

  Ref<ProgressOverlay> toast = ProgressOverlay::make(page.get());
  toast->setMode(ProgressOverlayMode::Text);
  toast->setLabelText("Saved");
  auto hidden = os::make<OverlaysHiddenLog>();
  toast->setDelegate(hidden.get());
  toast->setRemovesFromSuperviewOnHide(true);
  page->addSubview(toast);
  toast->show(true);
  toast->hide(false, 2.0);
  EXPECT_EQ(toast->frame(), Rect(0, 0, 320, 460));
  EXPECT_EQ(Driver::shownOverlays(), std::vector<ProgressOverlay*>{toast.get()});

  // While it shows, a tap on the button under it stops at the overlay (and goes no further up).
  Driver::advance(1.5);
  EXPECT_FALSE(Driver::tap(button.get()));
  EXPECT_EQ(log, Log{"tapped"});
  EXPECT_EQ(toast->superview(), page.get());
  EXPECT_TRUE(hidden->log.empty());

  // At 2 s it hides at once, leaves the page and tells its delegate, once.
  Driver::advance(0.5);
  EXPECT_EQ(toast->superview(), nullptr);
  EXPECT_TRUE(ProgressOverlay::overlaysOf(page.get()).empty());
  EXPECT_TRUE(Driver::shownOverlays().empty());
  EXPECT_EQ(hidden->log, Log{"hidden Saved"});
  EXPECT_TRUE(Driver::tap(button.get()));
  EXPECT_EQ(log, (Log{"tapped", "tapped"}));
  Driver::advance(5);
  EXPECT_EQ(hidden->log.size(), 1u);
}

TEST_F(Overlays, AnAnimatedHideFadesOutBeforeTheOverlayLeavesAndALaterShowDropsAPendingHide) {
  Ref<ProgressOverlay> overlay = ProgressOverlay::showOn(page.get(), true);
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->mode(), ProgressOverlayMode::Indeterminate);
  // Fading in: drawn half way, already taking touches.
  Driver::advance(ProgressOverlay::kFadeDuration / 2);
  EXPECT_GT(overlay->presentationAlpha(), 0.05);
  EXPECT_LT(overlay->presentationAlpha(), 0.95);
  EXPECT_FALSE(Driver::tap(button.get()));

  // A delayed hide replaced by a show: it stays.
  overlay->hide(true, 1.0);
  overlay->show(false);
  Driver::advance(3);
  EXPECT_EQ(overlay->superview(), page.get());

  // Hidden with animation: gone from the page only when the fade has ended.
  EXPECT_TRUE(ProgressOverlay::hideOn(page.get(), true));
  Driver::advance(ProgressOverlay::kFadeDuration / 2);
  EXPECT_EQ(overlay->superview(), page.get());
  EXPECT_FALSE(overlay->isShowing());
  Driver::advance(ProgressOverlay::kFadeDuration);
  EXPECT_EQ(overlay->superview(), nullptr);
  EXPECT_FALSE(ProgressOverlay::hideOn(page.get(), true));
}

TEST_F(Overlays, EveryOverlayOfAViewIsListedAndHiddenTogether) {
  Ref<ProgressOverlay> first = ProgressOverlay::showOn(page.get(), false);
  Ref<ProgressOverlay> second = ProgressOverlay::make(page.get());
  page->addSubview(second);
  second->show(false);
  // One on another view is not the page's.
  Ref<ProgressOverlay> elsewhere = ProgressOverlay::showOn(window.get(), false);
  EXPECT_EQ(ProgressOverlay::overlaysOf(page.get()), (std::vector<ProgressOverlay*>{first.get(), second.get()}));
  // The window's overlay is in front of the page.
  EXPECT_EQ(Driver::shownOverlays(), (std::vector<ProgressOverlay*>{first.get(), second.get(), elsewhere.get()}));

  // Hiding all of them: each leaves once hidden, even one that was not made to.
  EXPECT_EQ(ProgressOverlay::hideAllOn(page.get(), false), 2);
  EXPECT_TRUE(ProgressOverlay::overlaysOf(page.get()).empty());
  EXPECT_EQ(first->superview(), nullptr);
  EXPECT_EQ(second->superview(), nullptr);
  EXPECT_EQ(elsewhere->superview(), window.get());
  EXPECT_EQ(ProgressOverlay::hideAllOn(page.get(), true), 0);
  EXPECT_EQ(ProgressOverlay::showOn(nullptr, true), nullptr);
}

TEST_F(Overlays, ThePlateFitsWhatEachModeShowsInTheMiddleOfTheView) {
  using M = ProgressOverlay;
  const double m = M::kMargin, pad = M::kPadding;
  Ref<os::ui::ImageView> icon = os::ui::ImageView::make(Rect(0, 0, 20, 20));
  Ref<ProgressOverlay> overlay = ProgressOverlay::showOn(page.get(), false);
  overlay->setCustomView(icon);
  overlay->setLabelText("Signing in");
  Driver::layout();
  double labelW = overlay->label()->frame().size.width, labelH = overlay->label()->frame().size.height;
  ASSERT_GT(labelW, 0);

  // Spinner over the label, both centred; the plate is the margin round them.
  Rect spinner = overlay->subviews()[0]->frame();
  double height = M::kSpinnerSize + pad + labelH;
  double width = std::max(M::kSpinnerSize, labelW);
  EXPECT_EQ(overlay->plateRect().size, (os::ui::Size{width + 2 * m, height + 2 * m}));
  EXPECT_NEAR(overlay->plateRect().midX(), 160, 0.5);
  EXPECT_NEAR(overlay->plateRect().midY(), 230, 0.5);
  EXPECT_EQ(spinner.size, (os::ui::Size{M::kSpinnerSize, M::kSpinnerSize}));
  EXPECT_EQ(spinner.minY(), overlay->plateRect().minY() + m);
  EXPECT_TRUE(icon->isHidden());

  // The custom view at its own size, in the spinner's place.
  overlay->setMode(ProgressOverlayMode::CustomView);
  Driver::layout();
  EXPECT_FALSE(icon->isHidden());
  EXPECT_TRUE(overlay->subviews()[0]->isHidden());
  EXPECT_EQ(overlay->plateRect().size.height, 20 + pad + labelH + 2 * m);
  EXPECT_EQ(icon->frame().minY(), overlay->plateRect().minY() + m);
  EXPECT_EQ(overlay->label()->frame().minY(), icon->frame().maxY() + pad);

  // Text only: the label and the details, nothing above them; a long text wraps inside the
  // plate's widest (the view less two margins a side).
  overlay->setMode(ProgressOverlayMode::Text);
  std::string longText;
  for (int i = 0; i < 30; ++i) longText += "word ";
  overlay->setDetailsText(longText);
  Driver::layout();
  EXPECT_TRUE(icon->isHidden());
  EXPECT_EQ(overlay->label()->frame().minY(), overlay->plateRect().minY() + m);
  EXPECT_LE(overlay->plateRect().size.width, 320 - 2 * m);
  EXPECT_GT(overlay->plateRect().size.width, 320 - 4 * m);
  EXPECT_GT(overlay->detailsLabel()->frame().size.height,
            2 * os::ui::measureText("word", os::ui::Font::boldSystem(12)).height);
  EXPECT_EQ(overlay->detailsLabel()->frame().minY(), overlay->label()->frame().maxY() + pad);
}

TEST_F(Overlays, TheSpinnerTurnsOnlyWhileTheOverlayShowsAndThePlateIsDrawnDarkOverTheView) {
  page->setBackgroundColor(os::ui::Color::white(1));
  Ref<ProgressOverlay> overlay = ProgressOverlay::showOn(page.get(), false);
  View* spinner = overlay->subviews()[0].get();
  double before = spinner->layer()->presentationRotation();
  Driver::advance(0.25);
  EXPECT_NE(spinner->layer()->presentationRotation(), before);
  EXPECT_TRUE(os::ui::Layer::anyMoving());

  Driver::layout();
  std::vector<std::uint8_t> px = os::ui::Compositor::renderTree(640, 960, 2);
  auto at = [&](double x, double y) {  // points in the window
    const std::uint8_t* p = &px[(static_cast<std::size_t>(y * 2) * 640 + static_cast<std::size_t>(x * 2)) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  Rect plate = overlay->convertRectTo(overlay->plateRect(), nullptr);
  // Black at 0.8 over white inside the plate (off the spinner), white outside it.
  std::array<int, 3> dark = at(plate.minX() + 5, plate.midY());
  for (int c : dark) EXPECT_NEAR(c, 51, 3);
  for (int c : at(plate.minX() - 5, plate.midY())) EXPECT_EQ(c, 255);
  // The spinner's white spokes inside the plate.
  int white = 0;
  for (double y = plate.minY() + 20; y < plate.minY() + 57; y += 0.5)
    for (double x = plate.midX() - 18; x < plate.midX() + 18; x += 0.5) white += at(x, y)[0] > 200;
  EXPECT_GT(white, 50);

  overlay->hide(false);
  EXPECT_FALSE(static_cast<os::ui::ActivityIndicatorView*>(spinner)->isAnimating());
  EXPECT_FALSE(os::ui::Layer::anyMoving());
}

TEST_F(Overlays, TheArrowsTipIsOnThePointAndACentredBoxStaysInsideTheArea) {
  struct Case {
    const char* what;
    Size box;
    Point tip;
    int direction;
    double margin;
    Rect frame;
    double offset;
  };
  const Rect area(0, 0, 320, 480);
  const Case cases[] = {
      // The select input's popover: the tip 22 pt from the field's right edge, as far from the
      // popover's left edge, so the popover starts where the field does.
      {"up, margin", {264, 136}, {238, 32}, os::ui::kPopoverArrowUp, 238, Rect(0, 32, 264, 146), 238},
      {"down, centred", {100, 50}, {160, 300}, os::ui::kPopoverArrowDown, -1, Rect(110, 240, 100, 60), 50},
      // Near the right edge: moved in to the edge margin, the arrow moved along with the tip.
      {"up, centred at the edge", {100, 50}, {280, 100}, os::ui::kPopoverArrowUp, -1, Rect(215, 100, 100, 60), 65},
      // So near that the arrow would reach the rounded corner: the box goes over the margin.
      {"up, centred past the corner", {100, 50}, {310, 100}, os::ui::kPopoverArrowUp, -1, Rect(224, 100, 100, 60), 86},
      {"left, centred", {80, 120}, {50, 200}, os::ui::kPopoverArrowLeft, -1, Rect(50, 140, 90, 120), 60},
      {"right, margin", {80, 120}, {300, 100}, os::ui::kPopoverArrowRight, 30, Rect(210, 70, 90, 120), 30},
  };
  for (const Case& c : cases) {
    PopoverView::Placement p = PopoverView::place(c.box, c.tip, c.direction, c.margin, area);
    EXPECT_EQ(p.frame, c.frame) << c.what;
    EXPECT_EQ(p.arrowOffset, c.offset) << c.what;
  }
}

TEST_F(Overlays, APopoverShownAtAPointOfAFieldOpensBelowItAndATapOutsideDismissesIt) {
  Ref<View> field = View::make(Rect(30, 80, 260, 44));
  page->addSubview(field);
  Ref<View> content = View::make(Rect(0, 0, 260, 132));
  Ref<PopoverView> popover = PopoverView::make();
  popover->setTintColor(os::ui::Color::hex(0xF5F5F5));
  popover->setArrowMargin(field->frame().size.width - 22);
  popover->setArrowDirection(os::ui::kPopoverArrowUp);
  Rect b = field->bounds();
  popover->showAtPoint(Point{b.maxX() - 22, b.maxY() - 12}, field.get(), content, false);

  // Over the window, its left edge on the field's, the tip on the point, the content inside.
  ASSERT_TRUE(popover->isShown());
  EXPECT_EQ(Driver::shownPopovers(), std::vector<PopoverView*>{popover.get()});
  Rect inWindow = popover->convertRectTo(popover->bounds(), nullptr);
  EXPECT_EQ(inWindow.minX(), 30);
  EXPECT_EQ(inWindow.minY(), 20 + 80 + 32);
  Point tip = popover->convertPointTo(popover->arrowTip(), nullptr);
  EXPECT_EQ(tip, (Point{30 + 238, 132}));
  EXPECT_EQ(content->superview(), popover.get());
  EXPECT_EQ(content->frame(), Rect(PopoverView::kBorder, PopoverView::kArrowHeight + PopoverView::kBorder, 260, 132));

  // A tap on the content keeps it; one outside dismisses it and reaches nothing under it.
  Driver::tap(content.get());
  EXPECT_TRUE(popover->isShown());
  EXPECT_FALSE(Driver::tap(button.get()));
  EXPECT_FALSE(popover->isShown());
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(Driver::shownPopovers().empty());
  // It fades, then its layer leaves the window; the button takes taps again.
  Driver::advance(PopoverView::kFadeDuration);
  EXPECT_EQ(popover->superview(), nullptr);
  EXPECT_EQ(window->subviews().size(), 1u);
  EXPECT_TRUE(Driver::tap(button.get()));
  EXPECT_EQ(log, Log{"tapped"});

  // Shown again then dismissed without animation: gone at once; the content can be dropped.
  popover->showAtPoint(Point{238, 32}, field.get(), content, true);
  popover->dismiss(false);
  EXPECT_EQ(popover->superview(), nullptr);
  popover->setContentView(nullptr);
  EXPECT_EQ(content->superview(), nullptr);
  EXPECT_FALSE(Driver::tapOutsidePopover());
}

// Writes down the list's events; closes the list without animation on a choice, as the kit does.
class PopoversListLog final : public os::Object, public os::ui::PopoverListDelegate {
 public:
  void popoverListDidChooseIndex(PopoverList* list, int index) override {
    log.push_back(std::to_string(list->tag()) + " chose " + std::to_string(index));
    list->dismiss(false);
  }
  void popoverListDidDismiss(PopoverList* list) override { log.push_back(std::to_string(list->tag()) + " dismissed"); }
  Log log;
};

TEST_F(Overlays, APopoverListTellsItsDelegateTheChosenIndexAndEveryDismissal) {
  auto events = os::make<PopoversListLog>();
  Ref<PopoverList> more = PopoverList::make({"搜索帖子", "查看置顶", "我的资料"});
  more->setTag(104002);
  more->setArrowMargin(80);
  more->setMinimumWidth(146);
  more->setTheme(os::ui::kPopoverListThemeDark);
  more->setDelegate(events.get());
  more->showAtPoint(Point{250, 40}, page.get());

  // At least its minimum width, a row a string, its tip 80 pt from its left edge.
  EXPECT_EQ(more->tableView()->frame().size, (Size{146, 3 * PopoverList::kRowHeight}));
  EXPECT_EQ(more->convertPointTo(more->arrowTip(), nullptr), (Point{250, 60}));
  EXPECT_EQ(more->frame().minX(), 170);
  EXPECT_NE(Driver::findByText("查看置顶"), nullptr);

  ASSERT_TRUE(Driver::tapPopoverListRow(1));
  EXPECT_EQ(events->log, (Log{"104002 chose 1", "104002 dismissed"}));
  EXPECT_FALSE(more->isShown());
  EXPECT_EQ(more->superview(), nullptr);

  // A tap outside tells only the dismissal, once; a dismiss after it tells nothing more.
  events->log.clear();
  more->showAtPoint(Point{250, 40}, page.get(), false);
  ASSERT_TRUE(Driver::tapOutsidePopover());
  more->dismiss(false);
  EXPECT_EQ(events->log, Log{"104002 dismissed"});
  EXPECT_TRUE(log.empty());

  // A long list is cut to the room below the point and scrolls to a far row.
  std::vector<std::string> many;
  for (int i = 0; i < 30; ++i) many.push_back("Forum " + std::to_string(i));
  Ref<PopoverList> categories = PopoverList::make(many);
  categories->setTag(104001);
  categories->setDelegate(events.get());
  events->log.clear();
  categories->showAtPoint(Point{160, 40}, page.get(), false);
  EXPECT_EQ(categories->tableView()->frame().size.height,
            480 - (20 + 40) - PopoverView::kArrowHeight - 2 * PopoverView::kBorder - PopoverView::kEdgeMargin);
  ASSERT_TRUE(Driver::tapPopoverListRow(25));
  EXPECT_EQ(events->log, (Log{"104001 chose 25", "104001 dismissed"}));
  EXPECT_FALSE(Driver::tapPopoverListRow(0));
}

// The content of a popover controller, writing down its appearance calls.
class PopoversContent final : public os::ui::ViewController {
 public:
  explicit PopoversContent(Log* log) : log_(log) {}
  void viewWillAppear(bool) override { log_->push_back("will appear"); }
  void viewDidAppear(bool) override { log_->push_back("did appear"); }
  void viewWillDisappear(bool) override { log_->push_back("will disappear"); }
  void viewDidDisappear(bool) override { log_->push_back("did disappear"); }

 private:
  Log* log_;
};

class PopoversControllerLog final : public os::Object, public os::ui::PopoverControllerDelegate {
 public:
  explicit PopoversControllerLog(Log* log) : log_(log) {}
  void popoverControllerDidDismissPopover(os::ui::PopoverController*) override { log_->push_back("did dismiss"); }

 private:
  Log* log_;
};

class PadPopovers : public Overlays {
 protected:
  uitest::PadScreen pad;
};

TEST_F(PadPopovers, AControllersPopoverTellsDidDismissOnlyForATapOutside) {
  ASSERT_EQ(window->bounds().size, (Size{768, 1024}));
  auto content = os::make<PopoversContent>(&log);
  auto delegate = os::make<PopoversControllerLog>(&log);
  Ref<os::ui::PopoverController> popover = os::ui::PopoverController::make(content);
  popover->setDelegate(delegate.get());

  // From a 300-pt square of the page, any direction: below it, where there is room.
  ASSERT_TRUE(popover->presentFromRect(Rect(0, 0, 300, 300), page.get(), os::ui::kPopoverArrowAny, true));
  EXPECT_TRUE(popover->isPopoverVisible());
  EXPECT_EQ(popover->popoverArrowDirection(), os::ui::kPopoverArrowUp);
  EXPECT_EQ(log, (Log{"will appear", "did appear"}));
  PopoverView* box = popover->popoverView();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->convertPointTo(box->arrowTip(), nullptr), (Point{150, 320}));
  EXPECT_EQ(content->view()->bounds().size, os::ui::PopoverController::kDefaultContentSize);
  EXPECT_EQ(content->view()->superview(), box);

  log.clear();
  ASSERT_TRUE(Driver::tapOutsidePopover());
  EXPECT_FALSE(popover->isPopoverVisible());
  EXPECT_EQ(log, (Log{"will disappear", "did disappear", "did dismiss"}));

  // Dismissed from code: the content disappears, the delegate hears nothing.
  log.clear();
  popover->setPopoverContentSize(Size{300, 200});
  ASSERT_TRUE(popover->presentFromRect(Rect(0, 0, 300, 300), page.get(), os::ui::kPopoverArrowAny, false));
  popover->dismissPopoverAnimated(true);
  EXPECT_FALSE(popover->isPopoverVisible());
  Driver::advance(PopoverView::kFadeDuration);
  EXPECT_EQ(log, (Log{"will appear", "did appear", "will disappear", "did disappear"}));
  EXPECT_TRUE(Driver::shownPopovers().empty());
  EXPECT_EQ(window->subviews().size(), 1u);

  // Pointing down at a strip near the bottom: above it, its tip on the rectangle's middle.
  Ref<View> strip = View::make(Rect(140, 900, 600, 60));
  page->addSubview(strip);
  ASSERT_TRUE(popover->presentFromRect(Rect(-120, 0, 300, 300), strip.get(), os::ui::kPopoverArrowDown, false));
  box = popover->popoverView();
  EXPECT_EQ(box->convertPointTo(box->arrowTip(), nullptr), (Point{140 + 30, 920}));
  EXPECT_EQ(box->convertRectTo(box->bounds(), nullptr).maxY(), 920);

  // A controller let go of while shown takes its popover away.
  popover = nullptr;
  EXPECT_TRUE(Driver::shownPopovers().empty());
  EXPECT_EQ(window->subviews().size(), 1u);
}

TEST_F(PadPopovers, TheArrowGoesOnTheFirstPermittedSideWithRoomElseWhereThereIsMostAndTheBoxIsCut) {
  using os::ui::PopoverController;
  const Rect area(0, 0, 768, 1024);
  const Size box{324, 484};
  struct Case {
    const char* what;
    Rect rect;
    int permitted;
    int direction;
    Point tip;
    Size box;
  };
  const Case cases[] = {
      {"room below", Rect(0, 0, 300, 300), os::ui::kPopoverArrowAny, os::ui::kPopoverArrowUp, {150, 300}, box},
      {"no room below", Rect(100, 800, 200, 100), os::ui::kPopoverArrowAny, os::ui::kPopoverArrowDown, {200, 800}, box},
      {"only left, room on the right",
       Rect(0, 400, 100, 100),
       os::ui::kPopoverArrowLeft,
       os::ui::kPopoverArrowLeft,
       {100, 450},
       box},
      // Up only, 1024 - 5 - 900 - 10 = 109 pt below: cut to it.
      {"up only, cut",
       Rect(100, 800, 200, 100),
       os::ui::kPopoverArrowUp,
       os::ui::kPopoverArrowUp,
       {200, 900},
       Size{324, 109}},
      // Neither side fits; above has the most room.
      {"up or down, neither fits",
       Rect(0, 300, 768, 500),
       os::ui::kPopoverArrowUp | os::ui::kPopoverArrowDown,
       os::ui::kPopoverArrowDown,
       {384, 300},
       Size{324, 285}},
      {"none permitted", Rect(0, 0, 10, 10), 0, 0, {0, 0}, Size{}},
  };
  for (const Case& c : cases) {
    PopoverController::Choice choice = PopoverController::choose(c.rect, box, c.permitted, area);
    EXPECT_EQ(choice.direction, c.direction) << c.what;
    EXPECT_EQ(choice.tip, c.tip) << c.what;
    EXPECT_EQ(choice.box, c.box) << c.what;
  }
}

// A root controller that turns with the device.
class PopoversTurningRoot final : public os::ui::ViewController {
 public:
  bool shouldAutorotateToInterfaceOrientation(int) override { return true; }
  int supportedInterfaceOrientations() override { return os::ui::kOrientationMaskAll; }
};

// In a turned interface (the root controller's view turned with the status bar), popovers lie in
// that turned view: their sides, boxes and rows follow the interface, not the portrait window.
TEST_F(PadPopovers, InATurnedInterfacePopoversOpenOnTheInterfacesSides) {
  auto root = os::make<PopoversTurningRoot>();
  window->setRootViewController(root);
  ASSERT_TRUE(os::ui::Application::shared().rotateInterface(os::ui::kOrientationLandscapeLeft, 0));
  View* turned = root->view();
  ASSERT_EQ(turned->bounds().size, (Size{1024, 768}));
  Ref<View> strip = View::make(Rect(100, 600, 600, 60));
  turned->addSubview(strip);

  // Pointing down at the strip: above it in the interface, the tip on the rectangle's top middle.
  auto content = os::make<PopoversContent>(&log);
  Ref<os::ui::PopoverController> controller = os::ui::PopoverController::make(content);
  ASSERT_TRUE(controller->presentFromRect(Rect(-120, 0, 300, 300), strip.get(), os::ui::kPopoverArrowDown, false));
  PopoverView* box = controller->popoverView();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isDescendantOf(turned));
  EXPECT_EQ(box->convertPointTo(box->arrowTip(), turned), (Point{100 + 30, 600}));
  EXPECT_EQ(box->convertRectTo(box->bounds(), turned).maxY(), 600);
  EXPECT_EQ(box->convertRectTo(box->bounds(), turned).size, (Size{324, 484 + PopoverView::kArrowHeight}));
  // A tap outside it, on the turned layer, dismisses it.
  ASSERT_TRUE(Driver::tapOutsidePopover());
  EXPECT_FALSE(controller->isPopoverVisible());
  Driver::advance(PopoverView::kFadeDuration);

  // A list under a point opens below it in the interface, its rows as wide as the box.
  Ref<PopoverList> list = PopoverList::make({"one", "two"});
  list->showAtPoint(Point{300, 10}, strip.get(), false);
  EXPECT_TRUE(list->isDescendantOf(turned));
  const Point tip = list->convertPointTo(list->arrowTip(), turned);
  EXPECT_EQ(tip, (Point{400, 610}));
  const Rect listBox = list->convertRectTo(list->bounds(), turned);
  EXPECT_EQ(listBox.minY(), 610);
  EXPECT_GT(listBox.size.height, 2 * PopoverList::kRowHeight);
  EXPECT_TRUE(Driver::tapPopoverListRow(1));
  list->dismiss(false);
  EXPECT_TRUE(Driver::shownPopovers().empty());
}

TEST_F(Overlays, OnThePhoneAPopoverControllerShowsNothing) {
  Log lines;
  os::LogSink previous = os::setLogSink([&](os::LogStream, std::string_view line) { lines.emplace_back(line); });
  Ref<os::ui::PopoverController> popover = os::ui::PopoverController::make(os::make<PopoversContent>(&log));
  bool shown = popover->presentFromRect(Rect(0, 0, 300, 300), page.get(), os::ui::kPopoverArrowAny, true);
  os::setLogSink(previous);
  EXPECT_FALSE(shown);
  EXPECT_FALSE(popover->isPopoverVisible());
  EXPECT_TRUE(Driver::shownPopovers().empty());
  EXPECT_TRUE(log.empty());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("pad idiom"), std::string::npos);
}

TEST_F(Overlays, APopoverIsDrawnAsItsBoxWithTheArrowToThePoint) {
  window->setBackgroundColor(os::ui::Color::white(1));
  Ref<View> content = View::make(Rect(0, 0, 60, 40));
  content->setBackgroundColor(os::ui::Color::rgba(0, 0, 1));
  Ref<PopoverView> popover = PopoverView::make();
  popover->setTintColor(os::ui::Color::rgba(1, 0, 0));
  popover->showAtPoint(Point{100, 80}, page.get(), content, false);
  Driver::layout();
  std::vector<std::uint8_t> px = os::ui::Compositor::renderTree(640, 960, 2);
  auto at = [&](double x, double y) {  // window points
    const std::uint8_t* p = &px[(static_cast<std::size_t>(y * 2) * 640 + static_cast<std::size_t>(x * 2)) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255}, white{255, 255, 255};
  // The tip at (100, 100) in the window: the arrow narrows to it, white on both sides of it.
  EXPECT_EQ(at(100, 103), red);
  EXPECT_EQ(at(100, 99), white);
  EXPECT_EQ(at(92, 103), white);
  EXPECT_EQ(at(108, 103), white);
  EXPECT_EQ(at(95, 109), red);
  // The box (64 x 44 from (68, 110)): the tint round the content, white beyond it.
  EXPECT_EQ(at(69, 130), red);
  EXPECT_EQ(at(100, 130), blue);
  EXPECT_EQ(at(131, 130), red);
  EXPECT_EQ(at(66, 130), white);
  EXPECT_EQ(at(100, 155), white);
}

}  // namespace
