#pragma once
// The fixture of the screenshots: the client's GL view running the game's scene in its window
// with the game's controller at the root, the kit's real screens installed, the device and
// orientation of the row set before any page opens, and the frame read back. A probe names a point
// of a view and the bundle image whose colour must be there; the game's frame behind the
// container's backdrop shows at half brightness.
#include <array>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Screens/KYPlatformPages.h"
#include "REZuzIravurev/Screens/KYSDKRootViewController.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/Driver.h"
#include "os/ui/Image.h"
#include "os/ui/Screen.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tests/REZuzIravurev/Screens/ScreenTestSupport.h"
#include "tests/support/TestSupport.h"

namespace shottest {

using Pixel = std::array<int, 4>;

struct Probe {
  const os::ui::View* view;
  os::ui::Point point;  // in the view's own points
  std::string image;    // the bundle image whose flat colour is there
};

class ScreenshotTest : public uitest::UiTest, public ::testing::WithParamInterface<screentest::DeviceRow> {
 protected:
  void SetUp() override {
    if (GetParam().pad) pad.emplace();
    uitest::UiTest::SetUp();
    view = vorta::launchEngine();
    ASSERT_NE(view, nullptr);
    game = os::make<screentest::GameController>();
    game->setView(os::Ref<os::ui::View>(view->uiView()));
    view->uiView()->window()->setRootViewController(game);
    ReZuzIravurev::defaultPlatform().KySetScreenOrientation(GetParam().orientation);
    frames(1);
    scale = os::ui::Screen::main().scale;
    gameShot = os::ui::Driver::screenshot(&width, &height);
    ASSERT_FALSE(gameShot.empty());
  }
  void TearDown() override {
    if (KYSDKRootViewController* current = KYSDKRootViewController::currentSDKRootViewController()) current->dismiss();
    frames(2);
    KYSDKRootViewController::dismissCurrent();
    tessera::Director::getInstance()->end();
    frames(1);
    game = nullptr;
    delete view;
    EXPECT_TRUE(KYResourceBundle::missingNames().empty()) << KYResourceBundle::missingNames().front();
    uitest::UiTest::TearDown();
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) os::RunLoop::main().advance(1.0 / 60);
  }
  // A container over the game around `page`, shown and drawn.
  os::Ref<KYSDKRootViewController> show(const os::Ref<os::ui::ViewController>& page) {
    os::Ref<KYSDKRootViewController> container = os::make<KYSDKRootViewController>(page);
    container->show();
    frames(30);
    return container;
  }
  // The frame now, kept as Screenshots.<screen>.<row>.png.
  std::vector<std::uint8_t> shoot(const std::string& screen) {
    frames(2);
    int w = 0, h = 0;
    std::vector<std::uint8_t> shot = os::ui::Driver::screenshot(&w, &h);
    os::Ref<os::ui::Image> picture = ReZuzIravurev::KyGetScreenShot();
    if (picture)
      std::ofstream(vorta::test::outputDir() + "/Screenshots." + screen + "." + GetParam().name + ".png",
                    std::ios::binary)
          << picture->pngData();
    return shot;
  }
  bool onScreen(const os::ui::View* v, os::ui::Point p) const {
    os::ui::Point s = v->convertPointTo(p, nullptr);
    return s.x >= 0 && s.y >= 0 && s.x * scale < width && s.y * scale < height;
  }
  Pixel at(const std::vector<std::uint8_t>& shot, const os::ui::View* v, os::ui::Point p) const {
    os::ui::Point s = v->convertPointTo(p, nullptr);
    int x = std::clamp(int(s.x * scale), 0, width - 1), y = std::clamp(int(s.y * scale), 0, height - 1);
    const std::uint8_t* px = &shot[(std::size_t(y) * width + x) * 4];
    return {px[0], px[1], px[2], px[3]};
  }
  static bool near(const Pixel& a, const Pixel& b, int tolerance = 6) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(a[c] - b[c]) > tolerance) return false;
    return true;
  }
  // The flat colour of a bundle image (its centre pixel).
  static Pixel colourOf(const std::string& image) {
    os::Ref<os::ui::Image> picture = KYResourceBundle::image(image);
    if (!picture) return {-100, -100, -100, 0};
    const std::uint8_t* mid =
        &picture->pixels()[(std::size_t(picture->pixelHeight() / 2) * picture->pixelWidth() + picture->pixelWidth() / 2) * 4];
    return {mid[0], mid[1], mid[2], 255};
  }
  // Each probe on the screen shows its image's colour; at least `least` of them are on it.
  void expectProbes(const std::vector<std::uint8_t>& shot, const std::vector<Probe>& probes, std::size_t least = 1) {
    std::size_t seen = 0;
    for (const Probe& probe : probes) {
      if (!onScreen(probe.view, probe.point)) continue;
      ++seen;
      const Pixel got = at(shot, probe.view, probe.point), want = colourOf(probe.image);
      EXPECT_TRUE(near(got, want)) << probe.image << " at " << probe.point.x << ", " << probe.point.y << ": " << got[0]
                                   << " " << got[1] << " " << got[2] << " for " << want[0] << " " << want[1] << " "
                                   << want[2];
    }
    EXPECT_GE(seen, least);
  }
  // Outside the content area, the game's frame at half brightness under the backdrop.
  void expectGameBehind(const std::vector<std::uint8_t>& shot, KYSDKRootViewController& container) {
    const os::ui::View* backdrop = container.view();
    const os::ui::Rect content = container.contentController()->view()->frame();
    int checked = 0;
    for (os::ui::Point p : {os::ui::Point{content.minX() / 2, content.midY()},
                            os::ui::Point{content.midX(), content.maxY() + 4},
                            os::ui::Point{content.midX(), content.minY() / 2}}) {
      if (!onScreen(backdrop, p) || content.contains(p)) continue;
      const Pixel g = at(gameShot, backdrop, p);
      EXPECT_TRUE(near(at(shot, backdrop, p), {g[0] / 2, g[1] / 2, g[2] / 2, 255}, 3)) << p.x << ", " << p.y;
      ++checked;
    }
    EXPECT_GT(checked, 0);
  }
  // Pixels within `tolerance` of `colour` in a rectangle of `v`.
  int count(const std::vector<std::uint8_t>& shot, const os::ui::View* v, const os::ui::Rect& r, Pixel colour,
            int tolerance = 60) const {
    int n = 0;
    for (double y = r.minY(); y < r.maxY(); y += 1.0 / scale)
      for (double x = r.minX(); x < r.maxX(); x += 1.0 / scale)
        if (onScreen(v, {x, y}) && near(at(shot, v, {x, y}), colour, tolerance)) ++n;
    return n;
  }

  std::optional<uitest::PadScreen> pad;
  tessera::CCEAGLView* view = nullptr;
  os::Ref<screentest::GameController> game;
  KYPlatformPages pages;
  std::vector<std::uint8_t> gameShot;
  int width = 0, height = 0;
  double scale = 1;
};

}  // namespace shottest
