/*
 * Keeps one process-wide callback that draws a frame and gives its installer a handle that clears
 * it when released; drawNow runs whatever is installed at that moment.
 */
#include "os/ui/FramePresenter.h"

#include <utility>

namespace os::ui {

namespace {

struct InstalledPresenter {
  std::function<void()> present;
  unsigned long id = 0;
};

InstalledPresenter& installedPresenter() {
  static InstalledPresenter* presenter = new InstalledPresenter();  // read until exit
  return *presenter;
}

}  // namespace

Registration FramePresenter::install(std::function<void()> present) {
  InstalledPresenter& installed = installedPresenter();
  installed.present = std::move(present);
  const unsigned long id = ++installed.id;
  return Registration([id] {
    InstalledPresenter& current = installedPresenter();
    // A handle that outlives its replacement leaves the newer presenter alone: ending handle 1
    // finds id 2 here and clears nothing.
    if (current.id == id) current.present = nullptr;
  });
}

void FramePresenter::drawNow() {
  if (const std::function<void()>& present = installedPresenter().present) present();
}

}  // namespace os::ui
