#pragma once
// Where the older pages find the settings window's shared views: the window's main view lies in
// the key window (the first window when none is key) under its tag, and the views the pages share
// lie in the main view under theirs. A page makes one of them only when its tag is not found.
// Main thread only.
#include "os/ui/Geometry.h"
#include "os/ui/View.h"

inline constexpr int kKYDiscuzSettingWindowTag = 5500;
inline constexpr int kKYDiscuzMessageViewTag = 166;
inline constexpr int kKYDiscuzReplyViewTag = 177;
inline constexpr int kKYDiscuzCloseButtonTag = 188;
inline constexpr int kKYDiscuzSelectViewTag = 199;
inline constexpr int kKYDiscuzAttachViewerTag = 211;
inline constexpr int kKYDiscuzToolbarTag = 300;

// The settings window's main view, or null when no window holds one.
os::ui::View* KYDiscuzSettingMainView();
// The frame the shared views are laid out in: the main view's frame, as (0, 0, height, width)
// when the pages are horizontal; the zero rectangle without a main view.
os::ui::Rect KYDiscuzContainerFrame(const os::ui::View* mainView, bool horizontal);
