#pragma once
// What the drawing of the tree needs to know cheaply each frame: whether anything visible changed
// since it last drew, and whether a layout pass is due. Main thread only.
#include <cstdint>

namespace os::ui {

// Anything that changes what the tree shows calls this.
void markTreeChanged();
// Grows by one on every change; the drawing compares it with the value it drew.
std::uint64_t treeGeneration();

// Asks for one layout pass of every window on the main run loop (once, however often asked).
void scheduleLayoutPass();
// Lays out every window that needs it now.
void runLayoutPass();

}  // namespace os::ui
