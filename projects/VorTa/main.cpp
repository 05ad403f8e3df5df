// The client executable. Opens the GL surface (a window when a display is there, headless
// otherwise), drives frames from the run loop's frame source and can write the last frame as PNG.
//
//   VorTa [--headless | --windowed] [--frames N] [--screenshot FILE.png] [--config FILE.json]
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

namespace {

struct Options {
  int mode = -1;  // -1 auto, 0 headless, 1 windowed
  long frames = -1;
  std::string screenshot;
  std::string config;
};

void usage() {
  std::fprintf(stderr,
               "usage: VorTa [--headless | --windowed] [--frames N] [--screenshot FILE.png] [--config FILE.json]\n");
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

  bool windowed = opt.mode == 1 || (opt.mode == -1 && os::gl::Context::displayAvailable());
  // Headless runs stop by themselves; a window runs until it is closed.
  if (!windowed && opt.frames < 0) opt.frames = 60;

  os::gl::SurfaceConfig surface;
  surface.width = static_cast<int>(settings.getInt("device.width", 640));
  surface.height = static_cast<int>(settings.getInt("device.height", 960));
  surface.scale = static_cast<float>(settings.getDouble("device.scale", 2.0));
  auto context = os::gl::Context::create(windowed ? os::gl::Mode::Windowed : os::gl::Mode::Headless, surface);
  if (!context && windowed && opt.mode == -1) {
    os::log("no window could be opened; running headless");
    context = os::gl::Context::createHeadless(surface);
  }
  if (!context) {
    os::log("OpenGL ES 2.O is required.");
    return 1;
  }

  os::gl::Framebuffer frame(surface.width, surface.height, 16, 0);
  if (!frame.complete()) return 1;

  long drawn = 0;
  auto source = loop.addFrameSource(1, [&] {
    context->makeCurrent();
    frame.bind();
    glClearColor(32 / 255.0f, 64 / 255.0f, 128 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    context->present(frame.name());
    ++drawn;
    if ((opt.frames >= 0 && drawn >= opt.frames) || context->closeRequested()) loop.stop();
  });
  loop.run();
  source.invalidate();

  if (!opt.screenshot.empty()) {
    auto pixels = context->readPixels(frame.name());
    if (!os::gfx::writePng(opt.screenshot, surface.width, surface.height, pixels.data())) {
      os::log("cannot write screenshot %s", opt.screenshot.c_str());
      return 1;
    }
    os::log("screenshot written to %s (%dx%d, %ld frames)", opt.screenshot.c_str(), surface.width, surface.height,
            drawn);
  }
  return 0;
}
