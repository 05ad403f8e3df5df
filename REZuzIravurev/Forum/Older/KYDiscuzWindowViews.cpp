#include "REZuzIravurev/Forum/Older/KYDiscuzWindowViews.h"

os::ui::Rect KYDiscuzContainerFrame(const os::ui::View* mainView, bool horizontal) {
  if (!mainView) return os::ui::Rect();
  os::ui::Rect frame = mainView->frame();
  if (horizontal) return os::ui::Rect(0, 0, frame.size.height, frame.size.width);
  return frame;
}
