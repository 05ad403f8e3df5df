// The client executable. Opens the GL surface (a window when a display is there, headless
// otherwise), drives frames from the run loop's frame source and can write the last frame as PNG.
// --stats shows the frame rate, the time of a frame and the draw calls in the lower left corner.
//
//   VorTa [--headless | --windowed] [--frames N] [--screenshot FILE.png] [--config FILE.json] [--stats]
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "os/foundation/Log.h"
#include "os/foundation/Paths.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "os/gfx/PngCodec.h"
#include "os/gl/Context.h"
#include "projects/VorTa/Classes/AppController.h"
#include "projects/VorTa/Classes/AppDelegate.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"

namespace {

struct Options {
  int mode = -1;  // -1 auto, 0 headless, 1 windowed
  long frames = -1;
  std::string screenshot;
  std::string config;
  bool stats = false;
};

void usage() {
  std::fprintf(stderr,
               "usage: VorTa [--headless | --windowed] [--frames N] [--screenshot FILE.png] [--config FILE.json] "
               "[--stats]\n");
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.mode = 0;
    } else if (a == "--windowed") {
      o.mode = 1;
    } else if (a == "--frames" && value(v)) {
      o.frames = std::strtol(v.c_str(), nullptr, 10);
    } else if (a == "--screenshot" && value(v)) {
      o.screenshot = v;
    } else if (a == "--config" && value(v)) {
      o.config = v;
    } else if (a == "--stats") {
      o.stats = true;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) {
    usage();
    return 2;
  }
  os::RunLoop& loop = os::RunLoop::main();
  loop.bindToCurrentThread();
  auto& settings = os::Settings::instance();
  settings.loadFile(VORTA_GAME_SETTINGS, os::Settings::Layer::GameFile);
  if (!opt.config.empty() && !settings.loadFile(opt.config, os::Settings::Layer::ConfigFile)) {
    os::log("cannot read config file %s", opt.config.c_str());
    return 2;
  }

  // The platform view picks a window or the headless surface from this setting.
  if (opt.mode == 0) settings.set("gl.mode", "headless");
  if (opt.mode == 1) settings.set("gl.mode", "windowed");
  // The one application object lives until main returns (the script engine goes with it).
  vorta::AppDelegate app;
  vorta::AppController controller;
  tessera::CCEAGLView* view = controller.didFinishLaunching() ? controller.view() : nullptr;
  if (!view) {
    os::log("OpenGL ES 2.O is required.");
    return 1;
  }
  // The launch turns the statistics off; the flag brings them back on top of it.
  if (opt.stats) tessera::Director::getInstance()->setDisplayStats(true);
  bool windowed = view->context()->mode() == os::gl::Mode::Windowed;
  // Headless runs stop by themselves; a window runs until it is closed.
  if (!windowed && opt.frames < 0) opt.frames = 60;
  auto closed = [&] { return view->context()->closeRequested(); };
  if (opt.frames >= 0) {
    for (long i = 0; i < opt.frames && !closed(); ++i) loop.runFrames(1);
  } else {
    while (!closed()) loop.runOnce(true);
  }
  long drawn = loop.frameCount();

  if (!opt.screenshot.empty()) {
    auto pixels = vorta::readLastFrame(view);
    int width = view->getWidth(), height = view->getHeight();
    if (!os::gfx::writePng(opt.screenshot, width, height, pixels.data())) {
      os::log("cannot write screenshot %s", opt.screenshot.c_str());
      return 1;
    }
    os::log("screenshot written to %s (%dx%d, %ld frames)", opt.screenshot.c_str(), width, height, drawn);
  }
  return 0;
}
