#pragma once
// Drawing and showing one frame at once, out of the display link's turn: the GL view installs how
// (the game's frame with the view tree over it), and a page about to block the main thread (a
// synchronous request under a progress overlay) draws first what it has just put up, so that the
// player sees it during the wait. Without an installed presenter nothing is drawn. Main thread.
#include <functional>

#include "os/foundation/Registration.h"

namespace os::ui {

class FramePresenter {
 public:
  FramePresenter() = delete;

  // The presenter lasts while the handle lives (a newer one takes its place).
  [[nodiscard]] static Registration install(std::function<void()> present);
  // Draws and shows a frame now.
  static void drawNow();
};

}  // namespace os::ui
