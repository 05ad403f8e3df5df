// Progress overlays: they take the touches of the view they cover while shown, hide themselves
// after a delay on the manual clock and leave the view, lay their plate out by mode, can be
// listed and hidden all together, and draw a dark plate with a white spinner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/ui/Button.h"
#include "os/ui/Canvas.h"
#include "os/ui/Compositor.h"
#include "os/ui/Driver.h"
#include "os/ui/ImageView.h"
#include "os/ui/Layer.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/Window.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

using os::Ref;
using os::ui::Driver;
using os::ui::ProgressOverlay;
using os::ui::ProgressOverlayMode;
using os::ui::Rect;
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
    button = os::ui::Button::make(os::ui::ButtonType::Custom, Rect(100, 200, 120, 44));
    button->addTarget(nullptr, [this](os::ui::Control*, unsigned) { log.push_back("tapped"); },
                      os::ui::kControlEventTouchUpInside);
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
  EXPECT_GT(overlay->detailsLabel()->frame().size.height, 2 * os::ui::measureText("word", os::ui::Font::boldSystem(12)).height);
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
  EXPECT_FALSE(spinner->layer()->hasAnimation("spin"));
  EXPECT_FALSE(os::ui::Layer::anyMoving());
}

}  // namespace
