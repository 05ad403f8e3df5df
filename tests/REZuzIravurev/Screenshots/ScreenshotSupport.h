#pragma once
// The fixture of the screenshots: the client's GL view running the game's scene in its window
// with the game's controller at the root, the kit's real screens installed, the device and
// orientation of the row set before any page opens, and the frame read back. A probe names a point
// of a view and the bundle image the view (or one under it) draws there: the frame around that
// point must show the image file's pixels; the game's frame behind the container's backdrop shows
// at half brightness.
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
#include "tests/support/images/ReferenceShots.h"
#include "tests/support/images/ShownImages.h"

namespace shottest {

using Pixel = std::array<int, 4>;

struct Probe {
  const os::ui::View* view;
  os::ui::Point point;  // in the view's own points
  std::string image;    // the bundle image drawn there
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
  // Each probe on the screen shows its image file around its point (eight points square); at
  // least `least` of them are on it.
  void expectProbes(const std::vector<std::uint8_t>& shot, const std::vector<Probe>& probes, std::size_t least = 1) {
    const vorta::test::ShownFrame frame{shot, width, height, scale};
    std::size_t seen = 0;
    for (const Probe& probe : probes) {
      if (!onScreen(probe.view, probe.point)) continue;
      ++seen;
      EXPECT_TRUE(vorta::test::showsBundleImage(frame, probe.view, probe.image,
                                                os::ui::Rect(probe.point.x - 4, probe.point.y - 4, 8, 8)))
          << probe.image << " at " << probe.point.x << ", " << probe.point.y;
    }
    EXPECT_GE(seen, least);
  }
  // The rows whose frames are kept as references: the phone's layout and the tablet's.
  static bool keepsReference() { return GetParam().orientation == 1; }
  // What `view` covers of the frame against its reference <screen>.<row> in
  // tests/fixtures/screenshots/ (the game's frame around the page is checked on its own).
  void expectAsReference(const std::vector<std::uint8_t>& shot, const std::string& screen, const os::ui::View* view) {
    if (!keepsReference()) return;
    EXPECT_TRUE(vorta::test::matchesReferenceShot(vorta::test::ShownFrame{shot, width, height, scale},
                                                  screen + "." + GetParam().name,
                                                  vorta::test::screenPixelsOf(view, scale)));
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
