// The older settings window over the running game on the headless platform view: the frame shows
// the box's title strip, the logo strip above the box, the switch bar's tabs and the close button
// where they are laid out, each showing its image file. The frame is kept as a PNG.
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/ui/Image.h"
#include "os/ui/Screen.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tests/REZuzIravurev/OlderWindow/OlderWindowFixture.h"
#include "tests/REZuzIravurev/UserCenter/GameFramePixels.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/images/ShownImages.h"

namespace {

class OlderSettingsWindowPixels : public olderwindow::OlderWindowTest {
 protected:
  void SetUp() override {
    olderwindow::OlderWindowTest::SetUp();
    // The game as the client has it: the GL view's window with the game's controller.
    window->setRootViewController(nullptr);
    window = nullptr;
    view = vorta::launchEngine();
    ASSERT_NE(view, nullptr);
    game->setView(os::Ref<os::ui::View>(view->uiView()));
    window = os::Ref<os::ui::Window>(view->uiView()->window());
    window->setRootViewController(game);
    os::RunLoop::main().advance(1.0 / 60);
  }
  void TearDown() override {
    olderwindow::OlderWindowTest::TearDown();
    tessera::Director::getInstance()->end();
    os::RunLoop::main().advance(1.0 / 60);
    game = nullptr;
    window = nullptr;
    delete view;
  }
  tessera::CCEAGLView* view = nullptr;
};

TEST_F(OlderSettingsWindowPixels, TheFrameShowsTheBoxItsLogoItsSwitchBarAndTheCloseButtonWhereLaidOut) {
  logInAs(olderwindow::kFull, false);
  os::Ref<KYSettingMainView> overlay = overGame(KYSettingMainView::initWithMainView());
  KYSettingMainViewController* box = overlay->theSettingView();
  ASSERT_NE(box, nullptr);
  auto* page = dynamic_cast<KYMYAccountViewController*>(box->topViewController());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(loaded(page));
  os::RunLoop::main().advance(1);
  os::RunLoop::main().advance(1.0 / 60);
  const uctest::FramePixels shot("OlderSettingsWindowPixels");
  ASSERT_TRUE(shot.complete());
  const vorta::test::ShownFrame shown = vorta::test::ShownFrame::last();
  auto shows = [&](const os::ui::View* v, const char* image, std::optional<os::ui::Rect> part = std::nullopt) {
    return vorta::test::showsBundleImage(shown, v, image, part);
  };
  os::ui::View* frame = box->view();
  // The title strip, right of the title.
  EXPECT_TRUE(shows(frame, "ky_topBG.png", os::ui::Rect(275, 13, 20, 20)));
  // The logo strip above the box.
  EXPECT_TRUE(shows(frame, "ky_qorLogo.png", os::ui::Rect(0, -28, frame->bounds().size.width, 28)));
  // The switch bar: the personal tab selected, the forum tab not.
  KYSwitchBarView* bar = box->swithchBarMain();
  ASSERT_EQ(bar->buttons().size(), 2u);
  const os::ui::View* personal = bar->buttons()[0].get();
  const os::ui::View* forum = bar->buttons()[1].get();
  EXPECT_TRUE(shows(personal, "bottomPersonalDown.png") || shows(personal, "bottomPersonalUp.png"));
  EXPECT_TRUE(shows(forum, "bottomDiscuzUp.png"));
  // The close button's picture, 14 points square at (18, 18) of the button.
  os::ui::View* close = overlay->viewWithTag(KYSettingMainView::kCloseButtonTag);
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(shows(close, "KyCloseButton.png", os::ui::Rect(18, 18, 14, 14)));
}

}  // namespace
