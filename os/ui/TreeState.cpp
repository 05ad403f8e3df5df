#include "os/ui/TreeState.h"

#include <algorithm>
#include <memory>

#include "os/foundation/RunLoop.h"
#include "os/ui/Application.h"
#include "os/ui/Window.h"

namespace os::ui {

namespace {
std::uint64_t g_generation = 1;
bool g_layoutPosted = false;
// Nothing is drawn yet: the first drawing is whole.
TreeDamage g_damage{true, {}};
}  // namespace

void markTreeChanged() {
  ++g_generation;
  g_damage.whole = true;
}

void markViewContentChanged(const View* view) {
  ++g_generation;
  if (std::find(g_damage.views.begin(), g_damage.views.end(), view) == g_damage.views.end())
    g_damage.views.push_back(view);
}

void forgetChangedView(const View* view) {
  auto& views = g_damage.views;
  views.erase(std::remove(views.begin(), views.end(), view), views.end());
}

TreeDamage takeTreeDamage() {
  TreeDamage out = std::move(g_damage);
  g_damage = TreeDamage{};
  return out;
}

std::uint64_t treeGeneration() { return g_generation; }

// Clears the posted mark when the pass's task is gone: after it ran, and also when the run loop
// dropped it unrun (a reset), so a later request posts again.
struct PostedMark {
  ~PostedMark() { g_layoutPosted = false; }
};

void scheduleLayoutPass() {
  if (g_layoutPosted) return;
  g_layoutPosted = true;
  RunLoop::main().post([mark = std::make_shared<PostedMark>()] { runLayoutPass(); });
}

void runLayoutPass() {
  g_layoutPosted = false;
  // A window may go while another lays out: hold them all.
  std::vector<Ref<Window>> windows;
  for (Window* w : Application::shared().windows()) windows.emplace_back(w);
  for (const Ref<Window>& w : windows) w->layoutIfNeeded();
}

}  // namespace os::ui
