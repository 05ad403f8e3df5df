// The view tree over the game: 60 frames of the client's scene with a panel over it (a bordered,
// rounded panel with a label and a button-sized view), unchanged, and with its label given a new
// text every frame (a counter), against the same 60 frames with the panel hidden (nothing of the
// tree shown), on the headless platform view. The runs of the three alternate; printed are the
// medians per frame and the ratios (with the panel / without), of wall time and of the CPU time
// of the whole process (the rasteriser's threads included: on a loaded machine the steadier). An unchanged tree is not drawn
// again: its cost is blending the panel's tiles; a changed label is drawn again in its own
// rectangle only.
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <string>
#include <vector>

#include "os/foundation/Clock.h"
#include "os/foundation/RunLoop.h"
#include <nlohmann/json.hpp>

#include "os/foundation/Settings.h"
#include "os/ui/Compositor.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/View.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"

namespace {

constexpr int kFrames = 60;
constexpr int kRounds = 15;

struct Times {
  double wall, cpu;
};

double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  os::RunLoop::main().bindToCurrentThread();
  os::ManualClock clock;
  os::setClock(&clock);
  os::Settings::instance().set("gl.mode", "headless");
  tessera::CCEAGLView* view = vorta::launchEngine();
  if (!view) {
    std::fprintf(stderr, "no headless GL\n");
    return 1;
  }
  os::RunLoop::main().advance(1.0 / 60);

  os::Ref<os::ui::View> panel = os::ui::View::make(os::ui::Rect(30, 120, 260, 180));
  panel->setBackgroundColor(os::ui::Color::rgba(1, 1, 1, 0.9));
  panel->layer()->setCornerRadius(8);
  panel->layer()->setBorderWidth(1);
  panel->layer()->setBorderColor(os::ui::Color::rgba(0.5, 0.5, 0.5));
  os::Ref<os::ui::Label> title = os::ui::Label::make(os::ui::Rect(20, 20, 220, 30), "登录 Sign in");
  panel->addSubview(title);
  os::Ref<os::ui::View> button = os::ui::View::make(os::ui::Rect(20, 120, 220, 40));
  button->setBackgroundColor(os::ui::Color::rgba(0.2, 0.5, 0.9));
  panel->addSubview(button);
  view->uiView()->addSubview(panel);

  int counter = 0;
  enum class Panel { Hidden, Unchanged, Changing };
  auto run = [&](Panel mode) {
    panel->setHidden(mode == Panel::Hidden);
    title->setText("登录 Sign in");
    os::RunLoop::main().advance(1.0 / 60);  // the change is drawn here, outside the timing
    glFinish();
    auto start = std::chrono::steady_clock::now();
    double cpuStart = processCpuMs();
    for (int f = 0; f < kFrames; ++f) {
      if (mode == Panel::Changing) title->setText("登录 Sign in " + std::to_string(++counter));
      os::RunLoop::main().advance(1.0 / 60);
    }
    glFinish();
    return Times{std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kFrames,
                 (processCpuMs() - cpuStart) / kFrames};
  };
  run(Panel::Unchanged);
  run(Panel::Changing);
  run(Panel::Hidden);
  std::vector<Times> unchanged, changing, without;
  long redraws[2] = {0, 0};
  for (int r = 0; r < kRounds; ++r) {
    long before = os::ui::Compositor::shared().redraws();
    unchanged.push_back(run(Panel::Unchanged));
    redraws[0] += os::ui::Compositor::shared().redraws() - before;
    before = os::ui::Compositor::shared().redraws();
    changing.push_back(run(Panel::Changing));
    redraws[1] += os::ui::Compositor::shared().redraws() - before;
    without.push_back(run(Panel::Hidden));
  }
  auto medianOf = [](const std::vector<Times>& v, double Times::*field) {
    std::vector<double> values;
    for (const Times& t : v) values.push_back(t.*field);
    return median(values);
  };
  double a = medianOf(unchanged, &Times::wall), c = medianOf(changing, &Times::wall), b = medianOf(without, &Times::wall);
  double ac = medianOf(unchanged, &Times::cpu), cc = medianOf(changing, &Times::cpu), bc = medianOf(without, &Times::cpu);
  std::printf("game scene, %d frames: with an unchanged panel %.3f ms/frame, without the tree %.3f ms/frame, "
              "ratio %.3f; CPU %.3f / %.3f ms, ratio %.3f (tree drawn %ld times in %d runs)\n",
              kFrames, a, b, a / b, ac, bc, ac / bc, redraws[0], kRounds);
  std::printf("game scene, %d frames: with the panel's label changed every frame %.3f ms/frame, without the tree "
              "%.3f ms/frame, ratio %.3f; CPU %.3f / %.3f ms, ratio %.3f (tree drawn %ld times in %d frames)\n",
              kFrames, c, b, c / b, cc, bc, cc / bc, redraws[1], kRounds * (kFrames + 1));
  tessera::Director::getInstance()->end();
  os::RunLoop::main().advance(1.0 / 60);
  delete view;
  os::setClock(nullptr);
  return 0;
}
