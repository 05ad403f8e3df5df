#pragma once
// What the drawing of the tree needs to know cheaply each frame: whether anything visible changed
// since it last drew, and whether a layout pass is due. Main thread only.
#include <cstdint>
#include <vector>

namespace os::ui {

class View;

// Anything that changes what the tree shows calls this.
void markTreeChanged();
// A view whose own drawing changed while it stayed where it is (its text, its colours): only what
// it drew before and draws now is drawn again, when nothing else changed meanwhile.
void markViewContentChanged(const View* view);
// A view that goes is no longer among the changed ones.
void forgetChangedView(const View* view);
// What changed since the last take: everything or not, and the views whose own drawing changed
// (listed either way).
struct TreeDamage {
  bool whole = false;
  std::vector<const View*> views;
};
TreeDamage takeTreeDamage();
// Grows by one on every change; the drawing compares it with the value it drew.
std::uint64_t treeGeneration();

// Asks for one layout pass of every window on the main run loop (once, however often asked).
void scheduleLayoutPass();
// Lays out every window that needs it now.
void runLayoutPass();

}  // namespace os::ui
