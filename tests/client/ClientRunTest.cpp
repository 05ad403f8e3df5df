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
  size_t mid = (static_cast<size_t>(h / 2) * w + w / 2) * 4;
  EXPECT_EQ(rgba[mid + 0], 32);
  EXPECT_EQ(rgba[mid + 1], 64);
  EXPECT_EQ(rgba[mid + 2], 128);
  EXPECT_EQ(rgba[mid + 3], 255);
  // The scene's rectangle covers the middle half; the director clears the rest to black.
  EXPECT_EQ(rgba[0], 0);
  EXPECT_EQ(rgba[1], 0);
  EXPECT_EQ(rgba[2], 0);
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
