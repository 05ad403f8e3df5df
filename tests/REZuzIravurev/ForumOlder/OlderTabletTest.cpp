// The older thread and new-post pages in the settings window's box on the phone in portrait and
// landscape and on the tablet in both orientations: the page's size from the box (the tablet's
// landscape box keeps the portrait size and only says it is the landscape one), the reply bar,
// toolbar, type sheet and attachment viewer hung on the window's main view in its turned frame,
// and a picture through the album: a popover from the page on the tablet, a full-screen picker
// behind which the window's main view steps back on the phone.
#include <cmath>
#include <functional>
#include <numbers>

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzNewPostViewController.h"
#include "REZuzIravurev/Forum/Older/KYDisuzThreadViewController.h"
#include "os/input/Keyboard.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/ImagePickerController.h"
#include "os/ui/NavigationController.h"
#include "os/ui/PopoverController.h"
#include "os/web/Web.h"
#include "tests/REZuzIravurev/ForumOlder/OlderForumFixture.h"

namespace {

using os::Ref;
using os::ui::Driver;
using os::ui::Point;
using os::ui::Rect;
using os::ui::Size;
using screentest::DeviceRow;

// The window's box: a navigation controller that says whether it is the landscape box.
class OlderBox : public os::ui::NavigationController, public KYOlderBoxController {
 public:
  explicit OlderBox(bool horizontal)
      : os::ui::NavigationController(os::ui::ViewController::make()), horizontal_(horizontal) {}
  bool isHorizontal() const override { return horizontal_; }

 private:
  bool horizontal_;
};

class OlderTablet : public olderforum::OlderForumTest, public ::testing::WithParamInterface<DeviceRow> {
 protected:
  void SetUp() override {
    useDevice(GetParam().pad);
    olderforum::OlderForumTest::SetUp();
    ASSERT_TRUE(os::web::install()) << "the older pages' tests need a display";
    os::ui::Application::shared().setStatusBarOrientation(GetParam().orientation);
    os::ui::Application::shared().setStatusBarHidden(false);
    // The window's main view as the overlay lies over the screen: the screen's size, turned with
    // the status bar in landscape (its frame then is the portrait screen, its bounds landscape).
    const Size screen = window->bounds().size;
    // The keyboard spans the device's screen (the engine's view tells it so in the game).
    os::input::Keyboard::shared().setScreenSize(screen.width, screen.height);
    mainView->setTransform(os::ui::Transform::identity());
    if (landscape()) {
      mainView->setBounds(Rect(0, 0, screen.height, screen.width));
      mainView->setTransform(
          os::ui::Transform::rotation(GetParam().orientation == 3 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2));
      mainView->setCenter(Point{screen.width / 2, screen.height / 2});
    } else {
      mainView->setFrame(Rect(0, 0, screen.width, screen.height));
    }
    ASSERT_EQ(mainView->frame(), Rect(0, 0, screen.width, screen.height));
    // The box: 460 x 276 on the phone in landscape, else 302 x 438; the tablet's landscape box is
    // marked landscape all the same. The window's posts list hands the mark to the session.
    const bool wide = !pad() && landscape();
    const Size size = wide ? Size{460, 276} : Size{302, 438};
    const Rect area = mainView->bounds();
    box = os::make<OlderBox>(landscape());
    box->setNavigationBarHidden(true);
    box->view()->setFrame(Rect((area.size.width - size.width) / 2, (area.size.height - size.height) / 2 + 14,
                               size.width, size.height));
    mainView->insertSubviewBelow(Ref<os::ui::View>(box->view()), messageView.get());
    close = os::ui::Button::make(os::ui::ButtonType::Custom,
                                 Rect(box->view()->frame().maxX() - 38, box->view()->frame().minY() - 28, 30, 30));
    close->setTag(KYDiscuzBasicViewController::kCloseButtonTag);
    mainView->addSubview(close);
    box->beginAppearance(true, false);
    box->endAppearance(false);
    KYCookieStore::sharedCookieStore().setIsHorizontal(box->isHorizontal());
  }
  void TearDown() override {
    KYCookieStore::sharedCookieStore().setIsHorizontal(false);
    os::input::Keyboard::shared().setScreenSize(320, 480);
    olderforum::OlderForumTest::TearDown();
  }
  bool pad() const { return GetParam().pad; }
  bool landscape() const { return GetParam().orientation == 3 || GetParam().orientation == 4; }
  void push(const Ref<os::ui::ViewController>& page) {
    box->pushViewController(page, false);
    Driver::advance(0);
  }
  // The window's main view in its own (turned) coordinates: what the pages hang their bars on.
  Rect container() const { return mainView->bounds(); }
  bool mainViewInFront() const { return window->subviews().back().get() == mainView.get(); }
  // After the sheet's album entry: on the tablet the album in a popover pointing at a side of
  // (0, 0, 300, 300) of the page's view, the main view staying in front; on the phone a
  // full-screen picker, the main view stepped back behind it. Then the picture is picked.
  void pickThroughTheAlbum(const os::ui::View* pageView, const std::function<os::ui::PopoverController*()>& popoverOf) {
    ASSERT_TRUE(Driver::clickSheetButton(1));
    Driver::advance(0.5);
    os::ui::ImagePickerController* picker = forumpages::shownAlbumPicker();
    ASSERT_NE(picker, nullptr);
    if (pad()) {
      os::ui::PopoverController* popover = popoverOf();
      ASSERT_NE(popover, nullptr);
      ASSERT_TRUE(popover->isPopoverVisible());
      os::ui::PopoverView* view = popover->popoverView();
      const Point tip = view->convertPointTo(view->arrowTip(), pageView);
      const bool onAnEdge = ((std::abs(tip.y) < 0.5 || std::abs(tip.y - 300) < 0.5) && tip.x >= 0 && tip.x <= 300) ||
                            ((std::abs(tip.x) < 0.5 || std::abs(tip.x - 300) < 0.5) && tip.y >= 0 && tip.y <= 300);
      EXPECT_TRUE(onAnEdge) << tip.x << ", " << tip.y;
      EXPECT_TRUE(picker->view()->isDescendantOf(view));
      EXPECT_NE(window->subviews().front().get(), mainView.get());
    } else {
      EXPECT_TRUE(Driver::shownPopovers().empty());
      EXPECT_EQ(window->subviews().front().get(), mainView.get());
    }
    ASSERT_TRUE(Driver::pickImage(forumpages::albumPicture(pictures)));
    Driver::advance(0.5);
    EXPECT_TRUE(os::ui::ImagePickerController::shownPickers().empty());
    EXPECT_TRUE(Driver::shownPopovers().empty());
    EXPECT_TRUE(mainViewInFront());
    EXPECT_TRUE(os::ui::Application::shared().isStatusBarHidden());
  }

  Ref<OlderBox> box;
  Ref<os::ui::Button> close;
  vorta::test::TempDir pictures;
};

TEST_P(OlderTablet, TheThreadPageFitsTheBoxAndHangsItsReplyBarAndViewerOnTheWindowsTurnedFrame) {
  Ref<os::Object> row = os::parseJson(nlohmann::json{{"tid", "7300"}}.dump());
  Ref<KYDisuzThreadViewController> page =
      KYDisuzThreadViewController::initWithDictionary(os::cast<os::Dictionary>(row), "主题列表");
  push(page);
  os::ui::WebView* web = page->webViewMain();
  ASSERT_TRUE(runUntil([&] {
    return !page->lock() && !web->isLoading() && os::waitForDetachedThreads(0) &&
           web->evaluateScript("typeof setdata") == "function";
  }));
  const bool wide = !pad() && landscape();
  const Size size = wide ? Size{460, 276} : Size{302, 438};
  EXPECT_EQ(page->isHorizontal(), wide);
  EXPECT_EQ(page->view()->bounds().size, size);
  EXPECT_EQ(page->topViewMain()->frame(), Rect(0, 0, size.width, 44));
  EXPECT_EQ(web->frame(), Rect(0, 46, size.width, size.height - 48));
  // The bar waits below the main view's bottom edge, as wide as the main view, in every turn.
  const Rect c = container();
  KYReplyView* bar = page->replyViewMain();
  EXPECT_EQ(bar->superview(), mainView.get());
  EXPECT_EQ(bar->frame(), Rect(0, c.size.height, c.size.width, 109));
  EXPECT_EQ(page->arratchShowMain()->superview(), mainView.get());
  EXPECT_EQ(page->arratchShowMain()->frame(), c);

  // The reply row shows the bar with the keyboard; its camera button asks for a picture.
  ASSERT_TRUE(Driver::tapWebElement(web, "a[href^='http://replyindex=0']"));
  Driver::advance(0.5);
  ASSERT_FALSE(bar->isHidden());
  // The bar rests on the keyboard's top edge in the turned main view, whichever side of the
  // portrait screen the keyboard lies along.
  const os::input::KeyboardRect k = os::input::Keyboard::shared().shownFrame();
  const Rect keyboard = mainView->convertRectFrom(Rect(k.x, k.y, k.width, k.height), nullptr);
  EXPECT_EQ(bar->frame().maxY(), std::trunc(keyboard.minY()));
  EXPECT_EQ(keyboard.maxY(), c.size.height);
  ASSERT_TRUE(Driver::tap(bar->buttonShowMian()));
  pickThroughTheAlbum(page->view(), [&] { return page->popoverController(); });
  // The phone gives the reply field the keyboard back; the tablet's popover leaves it alone.
  if (!pad()) {
    EXPECT_TRUE(bar->textFieldMain()->isFirstResponder());
  }
  KYDiscuzNewPostImageShow* strip = bar->imageShowMain();
  ASSERT_EQ(strip->arrayMain()->count(), 1u);
  ASSERT_TRUE(runUntil([&] { return strip->itemAt(0)->stringAttach.has_value() && os::waitForDetachedThreads(0); }));
  // The strip's viewer is the page's: one viewer over the window's turned frame.
  EXPECT_EQ(mainView->viewWithTag(KYDiscuzBasicViewController::kAttachmentViewerTag), page->arratchShowMain());
}

TEST_P(OlderTablet, TheNewPostFormFitsTheBoxAndItsToolbarAndTypeSheetSpanTheWindowsTurnedFrame) {
  Ref<KYDiscuzNewPostViewController> page = KYDiscuzNewPostViewController::initWithFid("36");
  push(page);
  ASSERT_TRUE(runUntil([&] { return requests("getthreadtype").size() == 1 && os::waitForDetachedThreads(0); }));
  os::RunLoop::main().runUntilIdle();
  const bool wide = !pad() && landscape();
  const Size size = wide ? Size{460, 276} : Size{302, 438};
  EXPECT_EQ(page->isHorizontal(), wide);
  EXPECT_EQ(page->view()->bounds().size, size);
  EXPECT_EQ(page->textFieldTheme()->frame(), Rect(55, 0, size.width - 65, 50));
  EXPECT_EQ(page->textFieldContext()->frame(), Rect(10, 40, size.width - 20, size.height - 230 + (wide ? 50 : 0)));
  const Rect c = container();
  EXPECT_EQ(page->replyViewMain()->superview(), mainView.get());
  EXPECT_EQ(page->replyViewMain()->frame(), Rect(0, c.size.height, c.size.width, 44));
  KYSelectView* sheet = page->selectViewMain();
  EXPECT_EQ(sheet->superview(), mainView.get());
  EXPECT_EQ(sheet->rectMain().size, c.size);
  EXPECT_EQ(sheet->frame(), Rect(0, c.size.height, c.size.width, 258));

  // A picture through the strip's add button.
  KYDiscuzNewPostImageShow* strip = page->discuzNewPostImageShowMain();
  page->postImageShow();
  ASSERT_FALSE(strip->isHidden());
  ASSERT_TRUE(Driver::tap(strip->buttonAdd()));
  pickThroughTheAlbum(page->view(), [&] { return page->picking()->popoverController(); });
  ASSERT_EQ(strip->arrayMain()->count(), 1u);
  ASSERT_TRUE(runUntil([&] { return os::waitForDetachedThreads(0) && strip->integerLoadingIndex() == -1; }));
  EXPECT_TRUE(strip->itemAt(0)->stringAttach.has_value());
}

INSTANTIATE_TEST_SUITE_P(Devices, OlderTablet, ::testing::ValuesIn(screentest::kDeviceRows), screentest::rowName);

}  // namespace
