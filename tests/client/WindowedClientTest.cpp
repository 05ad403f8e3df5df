// The client windowed under a virtual display the test starts itself, with the sample panel over
// the game: a click injected on the panel reaches the panel, one beside it the engine's touch
// handlers, and the screenshot shows the panel over the game.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "os/foundation/Paths.h"
#include "os/gfx/ImageCodec.h"
#include "tests/support/TestSupport.h"

namespace {

bool onPath(const char* tool) {
  std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// One line from `in` without its newline; false at the end.
bool readLine(FILE* in, std::string& line) {
  line.clear();
  int c;
  while ((c = std::fgetc(in)) != EOF) {
    if (c == '\n') return true;
    line += static_cast<char>(c);
  }
  return !line.empty();
}

// Xvfb on a display number it picks itself, told back through a pipe; stopped on destruction.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x960x24", "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    close(fds[1]);
    FILE* in = fdopen(fds[0], "r");
    std::string number;
    if (in && readLine(in, number) && !number.empty()) display_ = ":" + number;
    if (in) std::fclose(in);
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The output of a shell command run on `display`.
std::string onDisplay(const std::string& display, const std::string& command) {
  std::string full = "DISPLAY=" + display + " " + command;
  FILE* p = popen(full.c_str(), "r");
  if (!p) return {};
  std::string out, line;
  while (readLine(p, line)) out += line + "\n";
  pclose(p);
  return out;
}

TEST(WindowedClient, ClicksReachThePanelAndBesideItTheEngineAndTheScreenshotShowsBoth) {
  if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing (scripts/setup.sh installs them)";
  VirtualDisplay x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  vorta::test::TempDir dir;
  std::string shot = dir.file("windowed.png");

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t client = fork();
  if (client == 0) {
    close(fds[0]);
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("VORTA_UPDATE_SKIP", "true", 1);
    setenv("VORTA_UI_SAMPLEPANEL", "true", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // An upper bound on the run: the panel ends it once both clicks came.
    execl(VORTA_CLIENT_EXE, VORTA_CLIENT_EXE, "--windowed", "--frames", "3600", "--screenshot", shot.c_str(), nullptr);
    _exit(127);
  }
  close(fds[1]);
  FILE* out = fdopen(fds[0], "r");
  ASSERT_NE(out, nullptr);
  std::vector<std::string> lines;
  std::string line;
  bool shown = false;
  while (!shown && readLine(out, line)) {
    lines.push_back(line);
    shown = line.find("sample panel: shown") != std::string::npos;
  }
  ASSERT_TRUE(shown) << "the client ended before its panel showed";

  // Waits until the window is mapped, then clicks inside the panel (20, 30, 140 x 60 points; the
  // window is in points) and beside it.
  std::string window = onDisplay(x.display(), "xdotool search --sync --onlyvisible --name VorTa | head -n 1");
  ASSERT_FALSE(window.empty());
  window.pop_back();
  onDisplay(x.display(), "xdotool mousemove --window " + window + " 60 50 click 1");
  onDisplay(x.display(), "xdotool mousemove --window " + window + " 200 300 click 1");

  while (readLine(out, line)) lines.push_back(line);
  std::fclose(out);
  int status = 0;
  waitpid(client, &status, 0);
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << all;

  int panelTaps = 0, gameTouches = 0;
  for (const std::string& l : lines) {
    if (l.find("sample panel: tapped at (40, 20)") != std::string::npos) ++panelTaps;
    if (l.find("sample panel: the game was touched at") != std::string::npos) ++gameTouches;
  }
  EXPECT_EQ(panelTaps, 1) << all;
  EXPECT_EQ(gameTouches, 1) << all;  // the click on the panel never reached the engine

  std::string png;
  ASSERT_TRUE(os::readFile(shot, png)) << all;
  auto image = os::gfx::decodeImage(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 640);
  auto at = [&](int px, int py) { return &image->rgba[(static_cast<std::size_t>(py) * image->width + px) * 4]; };
  // The panel's red (0.8, 0.1, 0.1) at its left edge, in pixels at scale 2; the game beside it.
  const std::uint8_t* panel = at(2 * 24, 2 * 60);
  EXPECT_NEAR(panel[0], 204, 2);
  EXPECT_NEAR(panel[1], 26, 2);
  EXPECT_NEAR(panel[2], 26, 2);
  const std::uint8_t* game = at(2 * 200, 2 * 300);
  EXPECT_FALSE(std::abs(game[0] - 204) <= 2 && std::abs(game[1] - 26) <= 2) << "the panel's colour beside it";
  EXPECT_EQ(game[3], 255);
}

}  // namespace
