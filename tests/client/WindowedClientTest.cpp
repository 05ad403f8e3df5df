// The client windowed under a virtual display the test starts itself, with the sample panel over
// the game: a click injected on the panel reaches the panel, one beside it the engine's touch
// handlers, and the screenshot shows the panel over the game. The window shows the device's
// pixels one to one, scaled down to fit a smaller screen or by the setting "window.scale", and the
// clicks land where the window shows them at each size. One to one the engine draws straight into
// the window, scaled into a frame buffer copied into it: the screenshot shows the frame either way.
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
  explicit VirtualDisplay(const std::string& screen) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", (screen + "x24").c_str(), "-nolisten", "tcp", nullptr);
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

struct WindowCase {
  const char* screen;       // the virtual display's size
  const char* windowScale;  // the setting, "" for the default
  int windowWidth, windowHeight;
  bool fitted;              // the log says the window was scaled down to fit
};

// Runs the client with the sample panel on a display of `c.screen`, clicks inside the panel (20, 30,
// 140 x 60 points) and beside it at the window's own pixels, and checks where they landed.
void clickThePanelAndBesideIt(const WindowCase& c) {
  VirtualDisplay x(c.screen);
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  vorta::test::TempDir dir;
  std::string shot = dir.file("windowed.png");
  const std::string deviceRoot = dir.file("device");

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t client = fork();
  if (client == 0) {
    close(fds[0]);
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("VORTA_UPDATE_SKIP", "true", 1);
    // A device of its own: the developer's folder neither changes the run nor is written by it.
    setenv("VORTA_PATHS_DEVICEROOT", deviceRoot.c_str(), 1);
    setenv("VORTA_UI_SAMPLEPANEL", "true", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (*c.windowScale) setenv("VORTA_WINDOW_SCALE", c.windowScale, 1);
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

  // Waits until the window is mapped, then reads its size on the screen.
  std::string window = onDisplay(x.display(), "xdotool search --sync --onlyvisible --name VorTa | head -n 1");
  ASSERT_FALSE(window.empty());
  window.pop_back();
  const std::string geometry = onDisplay(x.display(), "xdotool getwindowgeometry " + window);
  EXPECT_NE(geometry.find("Geometry: " + std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight)),
            std::string::npos)
      << geometry;
  // Window pixels per point: the device's 320 x 480 points across the window.
  const double perPoint = c.windowWidth / 320.0;
  auto click = [&](double px, double py) {
    onDisplay(x.display(), "xdotool mousemove --window " + window + " " + std::to_string(int(px * perPoint)) + " " +
                               std::to_string(int(py * perPoint)) + " click 1");
  };
  click(60, 50);
  click(200, 300);

  while (readLine(out, line)) lines.push_back(line);
  std::fclose(out);
  int status = 0;
  waitpid(client, &status, 0);
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << all;

  int panelTaps = 0, gameTouches = 0, fitLines = 0, directLines = 0;
  for (const std::string& l : lines) {
    // A window of the device's pixels is drawn into directly; a scaled one gets a copy.
    if (l.find("drawn straight into the window") != std::string::npos) ++directLines;
    if (l.find("sample panel: tapped at (40, 20)") != std::string::npos) ++panelTaps;
    // The engine's location: the design size's units (two to a point), y up from the bottom.
    if (l.find("sample panel: the game was touched at (400, 360)") != std::string::npos) ++gameTouches;
    if (l.find("to fit the screen's") != std::string::npos) ++fitLines;
  }
  EXPECT_EQ(panelTaps, 1) << all;
  EXPECT_EQ(gameTouches, 1) << all;  // the click on the panel never reached the engine
  EXPECT_EQ(fitLines, c.fitted ? 1 : 0) << all;
  EXPECT_EQ(directLines, c.windowWidth == 640 ? 1 : 0) << all;

  std::string png;
  ASSERT_TRUE(os::readFile(shot, png)) << all;
  auto image = os::gfx::decodeImage(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
  ASSERT_TRUE(image);
  // The frame keeps the device's pixels whatever the window's size.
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

TEST(WindowedClient, ClicksReachThePanelAndBesideItTheEngineAtEveryWindowSize) {
  if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing (scripts/setup.sh installs them)";
  const WindowCase cases[] = {
      {"1280x1024", "", 640, 960, false},    // one device pixel to one screen pixel
      {"640x480", "", 320, 480, true},       // scaled down to the smaller screen's height
      {"1280x1024", "0.75", 480, 720, false},  // the user's choice
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " scale " + c.windowScale);
    clickThePanelAndBesideIt(c);
  }
}

}  // namespace
