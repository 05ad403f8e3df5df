#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "os/gfx/PngCodec.h"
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
  // The scene's emblem sits at the middle: its four quadrants around the centre; the director
  // clears the rest to black.
  auto at = [&](int x, int y) {
    size_t i = (static_cast<size_t>(y) * w + x) * 4;
    return std::vector<int>{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  };
  EXPECT_EQ(at(w / 2 - 20, h / 2 - 20), (std::vector<int>{32, 64, 128, 255}));
  EXPECT_EQ(at(w / 2 + 20, h / 2 - 20), (std::vector<int>{224, 128, 32, 255}));
  EXPECT_EQ(at(w / 2 - 20, h / 2 + 20), (std::vector<int>{64, 160, 64, 255}));
  EXPECT_EQ(at(w / 2 + 20, h / 2 + 20), (std::vector<int>{240, 240, 240, 255}));
  EXPECT_EQ(at(0, 0), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_EQ(at(w - 1, h - 1), (std::vector<int>{0, 0, 0, 255}));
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
