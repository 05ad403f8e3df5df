#pragma once
// The frame the older window's shared views (reply bar, type sheet, attachment viewer) are laid
// out in: the window's main view's frame, as (0, 0, height, width) when the pages are
// horizontal; the zero rectangle without a main view.
#include "os/ui/Geometry.h"
#include "os/ui/View.h"

os::ui::Rect KYDiscuzContainerFrame(const os::ui::View* mainView, bool horizontal);
