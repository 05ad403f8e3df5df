#pragma once
// The fixture of the screen-frame tests: the view tree with a key window whose root controller
// stands for the game's (with a tap recogniser on its view, as the game has), the phone's or the
// tablet's screen in an orientation the facade sets before any page opens, and the rule that every
// image a page asks for is in the kit's bundle. No container is left current at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Screens/KYSDKRootViewController.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "tests/REZuzIravurev/KitStateFixture.h"
#include "os/ui/Driver.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Image.h"
#include "os/ui/ImageContext.h"
#include "os/ui/PopoverView.h"
#include "os/ui/ViewController.h"
#include "tests/os/ui/UiTestSupport.h"
#include "tests/support/ScopedSetting.h"

namespace screentest {

// One device and orientation row of the tests that run on each.
struct DeviceRow {
  bool pad;
  int orientation;
  const char* name;
};
inline const DeviceRow kDeviceRows[] = {
    {false, 1, "PhonePortrait"}, {false, 3, "PhoneLandscape"}, {true, 1, "PadPortrait"}, {true, 4, "PadLandscape"}};
inline std::string rowName(const ::testing::TestParamInfo<DeviceRow>& info) { return info.param.name; }

// The grey level the key window shows at a point of `view` after a tenth of a second on the
// clock: -1 beyond the screen, 1000 + red where the colour is not a grey.
inline int shownGrey(const os::ui::View* view, os::ui::Point point) {
  os::ui::Driver::advance(0.1);
  os::Ref<os::ui::Image> shot = os::ui::ImageContext::keyWindowImage();
  if (!shot) return -2;
  const os::ui::Point s = view->convertPointTo(point, nullptr);
  const int x = static_cast<int>(s.x * shot->scale()), y = static_cast<int>(s.y * shot->scale());
  if (x < 0 || y < 0 || x >= shot->pixelWidth() || y >= shot->pixelHeight()) return -1;
  const std::uint8_t* px = shot->pixels().data() + (static_cast<std::size_t>(y) * shot->pixelWidth() + x) * 4;
  if (std::abs(px[0] - px[1]) > 3 || std::abs(px[1] - px[2]) > 3) return 1000 + px[0];
  return px[0];
}

// Whether a popover's box hangs below its arrow's tip at `tip` of `view` (in the view's own, maybe
// turned, coordinates), around it and taller than two rows.
inline bool opensBelow(const os::ui::PopoverView* popover, const os::ui::View* view, os::ui::Point tip) {
  const os::ui::Rect box = popover->convertRectTo(popover->bounds(), view);
  return std::abs(box.minY() - tip.y) < 0.5 && box.minX() < tip.x && tip.x < box.maxX() && box.size.height > 88;
}

// A game controller that turns with every orientation.
class GameController : public os::ui::ViewController {
 public:
  bool shouldAutorotateToInterfaceOrientation(int) override { return true; }
  int supportedInterfaceOrientations() override { return os::ui::kOrientationMaskAll; }
};

class ScreenTest : public uitest::EditingUiTest {
 protected:
  // Call first in SetUp, before a page reads the device.
  void useDevice(bool pad) {
    if (pad) padScreen.emplace();
  }
  void SetUp() override {
    uitest::EditingUiTest::SetUp();
    game = os::make<GameController>();
    window->setRootViewController(game);
    gameTap = os::ui::TapGestureRecognizer::make();
    game->view()->addGestureRecognizer(gameTap);
  }
  void TearDown() override {
    if (KYSDKRootViewController* current = KYSDKRootViewController::currentSDKRootViewController()) current->dismiss();
    os::ui::Driver::advance(1);
    KYSDKRootViewController::dismissCurrent();
    EXPECT_TRUE(KYResourceBundle::missingNames().empty())
        << "missing bundle image: " << KYResourceBundle::missingNames().front();
    uitest::EditingUiTest::TearDown();
  }
  // A container around a plain page, shown.
  os::Ref<KYSDKRootViewController> showContainer(os::Ref<os::ui::ViewController> page = nullptr) {
    if (!page) page = os::ui::ViewController::make();
    os::Ref<KYSDKRootViewController> container = os::make<KYSDKRootViewController>(page);
    container->show();
    os::ui::Driver::advance(0);
    return container;
  }
  bool gameGesturesOn() const { return gameTap->isEnabled(); }

  // The facade's session as the test found it, back when the test ends.
  vorta::test::KitState kitState;
  std::optional<uitest::PadScreen> padScreen;
  os::Ref<GameController> game;
  os::Ref<os::ui::TapGestureRecognizer> gameTap;
};

}  // namespace screentest
