#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "os/foundation/Paths.h"
#include "os/gfx/PngCodec.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs the client with the update check skipped (no test reaches a real patch server); its
// output goes to `output` when given, else to a file of its own. A run that does not end with 0
// shows that output in the test's log, so a failure says why the client gave up.
int runClient(const std::string& args, std::string output = "") {
  vorta::test::TempDir own;
  if (output.empty()) output = own.file("client.log");
  std::string cmd = std::string("VORTA_UPDATE_SKIP=true '") + VORTA_CLIENT_EXE + "' " + args + " >'" + output + "' 2>&1";
  int status = std::system(cmd.c_str());
  int rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (rc != 0) {
    std::ifstream in(output);
    std::cerr << "client " << args << " ended with " << rc << ":\n" << in.rdbuf() << "\n";
  }
  return rc;
}

TEST(ClientRun, HeadlessRunShowsTheUpdateScreenAndStartsTheBundlesScript) {
  vorta::test::TempDir dir;
  std::string shot = dir.file("shot.png");
  std::string log = dir.file("client.log");
  // Past the first check, half a second in.
  ASSERT_EQ(runClient("--headless --frames 40 --screenshot '" + shot + "'", log), 0);
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(os::gfx::readPng(shot, w, h, rgba));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 960);
  // The update screen (top row first): the background's dark top, the logo's gold ring, the
  // bar's trough near the bottom, the white checking line above it.
  auto count = [&](int x, int y, vorta::test::Rgba colour, int tolerance) {
    return vorta::test::countPixelsNear(rgba, w, x - 2, y - 2, x + 3, y + 3, colour, tolerance);
  };
  EXPECT_EQ(count(4, 4, {14, 22, 58, 255}, 8), 25);
  EXPECT_GT(count(320, 199, {236, 190, 72, 255}, 6), 20);
  EXPECT_EQ(count(320, 864, {28, 20, 44, 255}, 6), 25);
  EXPECT_GT(vorta::test::countPixelsNear(rgba, w, 200, 800, 440, 860, {255, 255, 255, 255}, 30), 100);

  std::string text;
  ASSERT_TRUE(os::readFile(log, text));
  EXPECT_NE(text.find("update check skipped"), std::string::npos) << text;
  EXPECT_NE(text.find("vrg-jsb.js started (bundle)"), std::string::npos) << text;
}

TEST(ClientRun, StatsFlagShowsTheThreeLabelsBottomLeft) {
  vorta::test::TempDir dir;
  std::string plain = dir.file("plain.png"), stats = dir.file("stats.png");
  ASSERT_EQ(runClient("--headless --frames 40 --screenshot '" + plain + "'"), 0);
  ASSERT_EQ(runClient("--headless --frames 40 --stats --screenshot '" + stats + "'"), 0);
  int w = 0, h = 0;
  std::vector<std::uint8_t> off, on;
  ASSERT_TRUE(os::gfx::readPng(plain, w, h, off));
  ASSERT_TRUE(os::gfx::readPng(stats, w, h, on));
  ASSERT_EQ(h, 960);
  ASSERT_EQ(off.size(), on.size());
  // White glyph ink the statistics added in a box (rows counted from the bottom edge).
  auto added = [&](int x0, int x1, int fromBottom, int toBottom) {
    int n = 0;
    for (int y = h - toBottom; y < h - fromBottom; ++y)
      for (int x = x0; x < x1; ++x) {
        size_t i = (static_cast<size_t>(y) * w + x) * 4;
        bool white = on[i] > 240 && on[i + 1] > 240 && on[i + 2] > 240;
        if (white && (on[i] != off[i] || on[i + 1] != off[i + 1] || on[i + 2] != off[i + 2])) n++;
      }
    return n;
  };
  // 640 x 960 design: glyphs at 3 pixels a cell pixel, the labels 51 pixels apart; the frame
  // rate at the bottom, then the time of a frame, then the draw count; nothing else changed.
  EXPECT_GT(added(0, 240, 27, 69), 400);    // "NN.N"
  EXPECT_GT(added(0, 240, 78, 120), 400);   // "N.NNN"
  EXPECT_GT(added(0, 240, 129, 171), 100);  // "   N"
  EXPECT_EQ(added(0, 240, 180, h), 0);
  EXPECT_EQ(added(240, w, 0, h), 0);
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
