/*
 * Finds the settings window's main view by its tag and works out the frame for the views the pages
 * share.
 */
#include "REZuzIravurev/Forum/Older/KYDiscuzWindowViews.h"

#include "os/ui/Application.h"
#include "os/ui/Window.h"

os::ui::View* KYDiscuzSettingMainView() {
  os::ui::Application& application = os::ui::Application::shared();
  os::ui::Window* window = application.keyWindow();
  if (!window && !application.windows().empty()) window = application.windows().front();
  return window ? window->viewWithTag(kKYDiscuzSettingWindowTag) : nullptr;
}

os::ui::Rect KYDiscuzContainerFrame(const os::ui::View* mainView, bool horizontal) {
  if (!mainView) return os::ui::Rect();
  os::ui::Rect frame = mainView->frame();
  // The origin is dropped and the sides change places: 320 by 480 becomes (0, 0, 480, 320).
  if (horizontal) return os::ui::Rect(0, 0, frame.size.height, frame.size.width);
  return frame;
}
