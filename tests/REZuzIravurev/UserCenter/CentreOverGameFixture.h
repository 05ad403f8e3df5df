#pragma once
// The user centre over the running game as the client has it: the user-centre fixture on the
// headless platform view's window with the game's controller, the director drawing the frames
// the player sees (read with FramePixels).
#include "REZuzIravurev/UserCenter/KYPersonalSettingView.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tests/REZuzIravurev/UserCenter/GameFramePixels.h"
#include "tests/REZuzIravurev/UserCenter/UserCentreFixture.h"

namespace uctest {

class CentreOverGame : public UserCentreTest {
 protected:
  void SetUp() override {
    UserCentreTest::SetUp();
    window->setRootViewController(nullptr);
    window = nullptr;
    view = vorta::launchEngine();
    ASSERT_NE(view, nullptr);
    game->setView(os::Ref<os::ui::View>(view->uiView()));
    view->uiView()->window()->setRootViewController(game);
    ASSERT_EQ(KYBaseViewController::gameViewController(), game.get());
    os::RunLoop::main().advance(1.0 / 60);
  }
  void TearDown() override {
    if (KYSDKRootViewController* current = KYSDKRootViewController::currentSDKRootViewController()) current->dismiss();
    os::RunLoop::main().advance(1.0 / 60);
    KYSDKRootViewController::dismissCurrent();
    tessera::Director::getInstance()->end();
    os::RunLoop::main().advance(1.0 / 60);
    game = nullptr;
    delete view;
    UserCentreTest::TearDown();
  }
  // The full account's personal page once its account, game icons and avatar have arrived and
  // the forum login's overlay has faded out; null when it does not open.
  KYUserCenterViewController* personalPageSettled() {
    logIn();
    KYUserCenterViewController* page = enter(&ReZuzIravurev::KyEnterUserSetting);
    if (!page) return nullptr;
    KYPersonalSettingView* personal = page->bbsView()->personalSettingView();
    EXPECT_TRUE(settleUntil([&] {
      return personal->myGameImages().size() == 3 && personal->avatarImageView()->image() &&
             !page->userDataManager()->isFetchingGameImages();
    }));
    os::RunLoop::main().advance(1);
    os::RunLoop::main().advance(1.0 / 60);
    return page;
  }
  tessera::CCEAGLView* view = nullptr;
};

}  // namespace uctest
