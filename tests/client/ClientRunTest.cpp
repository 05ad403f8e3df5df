#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "os/gfx/PngCodec.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TestSupport.h"

namespace {

int runClient(const std::string& args) {
  std::string cmd = std::string("'") + VORTA_CLIENT_EXE + "' " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ClientRun, HeadlessRunWritesScreenshotOfTheDeviceSize) {
  vorta::test::TempDir dir;
  std::string shot = dir.file("shot.png");
  ASSERT_EQ(runClient("--headless --frames 3 --screenshot '" + shot + "'"), 0);
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(os::gfx::readPng(shot, w, h, rgba));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 960);
  // The scene's emblem sits at the middle: its four quadrants around the centre, on the background
  // layer; the system-font title above it, the bitmap-font line below it.
  auto at = [&](int x, int y) {
    size_t i = (static_cast<size_t>(y) * w + x) * 4;
    return std::vector<int>{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  };
  EXPECT_EQ(at(w / 2 - 20, h / 2 - 20), (std::vector<int>{32, 64, 128, 255}));
  EXPECT_EQ(at(w / 2 + 20, h / 2 - 20), (std::vector<int>{224, 128, 32, 255}));
  EXPECT_EQ(at(w / 2 - 20, h / 2 + 20), (std::vector<int>{64, 160, 64, 255}));
  EXPECT_EQ(at(w / 2 + 20, h / 2 + 20), (std::vector<int>{240, 240, 240, 255}));
  const std::vector<int> background = {vorta::kClientBackground[0], vorta::kClientBackground[1],
                                       vorta::kClientBackground[2], 255};
  EXPECT_EQ(at(0, 0), background);
  EXPECT_EQ(at(w - 1, h - 1), background);
  auto ink = [&](const unsigned char (&c)[3], int top) {
    return vorta::test::countPixelsNear(rgba, w, 0, top, w, top + h / 8, {c[0], c[1], c[2], 255}, 40);
  };
  EXPECT_GT(ink(vorta::kClientTitleColour, h / 4 - h / 16), 200);
  EXPECT_GT(ink(vorta::kClientLineColour, h * 3 / 4 - h / 16), 500);
}

TEST(ClientRun, DeviceSizeFollowsTheEnvironmentAndBadFlagsFail) {
  vorta::test::TempDir dir;
  std::string shot = dir.file("ipad.png");
  ASSERT_EQ(runClient("--headless --frames 1 --screenshot '" + shot + "'"), 0);
  ::setenv("VORTA_DEVICE_WIDTH", "768", 1);
  ::setenv("VORTA_DEVICE_HEIGHT", "1024", 1);
  int rc = runClient("--headless --frames 1 --screenshot '" + shot + "'");
  ::unsetenv("VORTA_DEVICE_WIDTH");
  ::unsetenv("VORTA_DEVICE_HEIGHT");
  ASSERT_EQ(rc, 0);
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(os::gfx::readPng(shot, w, h, rgba));
  EXPECT_EQ(w, 768);
  EXPECT_EQ(h, 1024);
  EXPECT_EQ(runClient("--no-such-flag"), 2);
}

}  // namespace
