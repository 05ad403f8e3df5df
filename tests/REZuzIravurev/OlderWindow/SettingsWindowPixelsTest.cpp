// The older settings window over the running game on the headless platform view: the frame shows
// the box's title strip, the logo strip above the box, the switch bar's tabs and the close button
// where they are laid out, each in its image's colour. The frame is kept as a PNG.
#include <array>

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/ui/Image.h"
#include "os/ui/Screen.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tests/REZuzIravurev/OlderWindow/OlderWindowFixture.h"
#include "tests/REZuzIravurev/UserCenter/GameFramePixels.h"
#include "tests/support/HeadlessGL.h"

namespace {

using os::ui::Point;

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
  // The centre colour of a bundle image.
  static std::array<int, 3> colourOf(const char* name) {
    os::Ref<os::ui::Image> image = KYResourceBundle::image(name);
    const std::size_t i = (std::size_t(image->pixelHeight() / 2) * std::size_t(image->pixelWidth()) + image->pixelWidth() / 2) * 4;
    return {image->pixels()[i], image->pixels()[i + 1], image->pixels()[i + 2]};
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
  auto at = [&](const os::ui::View* v, Point p) { return shot.at(v, p); };
  auto near = &uctest::FramePixels::near;
  os::ui::View* frame = box->view();
  // The title strip, right of the title.
  EXPECT_TRUE(near(at(frame, Point{285, 23}), colourOf("ky_topBG.png")));
  // The logo strip above the box.
  EXPECT_TRUE(near(at(frame, Point{40, -14}), colourOf("ky_qorLogo.png")));
  // The switch bar: the personal tab selected, the forum tab not.
  KYSwitchBarView* bar = box->swithchBarMain();
  ASSERT_EQ(bar->buttons().size(), 2u);
  const os::ui::View* personal = bar->buttons()[0].get();
  const os::ui::View* forum = bar->buttons()[1].get();
  const std::array<int, 3> personalShown = at(personal, Point{personal->bounds().size.width / 2, 27});
  EXPECT_TRUE(near(personalShown, colourOf("bottomPersonalDown.png")) || near(personalShown, colourOf("bottomPersonalUp.png")));
  EXPECT_TRUE(near(at(forum, Point{forum->bounds().size.width / 2, 27}), colourOf("bottomDiscuzUp.png")));
  // The close button's picture, 14 points square at (18, 18) of the button.
  os::ui::View* close = overlay->viewWithTag(KYSettingMainView::kCloseButtonTag);
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(near(at(close, Point{25, 25}), colourOf("KyCloseButton.png")));
}

}  // namespace
