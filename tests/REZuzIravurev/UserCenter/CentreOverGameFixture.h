#pragma once
// The user centre over the running game as the client has it: the user-centre fixture on the
// headless platform view's window with the game's controller, the director drawing the frames
// the player sees (read with FramePixels).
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
  tessera::CCEAGLView* view = nullptr;
};

}  // namespace uctest
