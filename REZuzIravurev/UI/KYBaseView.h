#pragma once
// The base of the kit's views: one layout hook for the interface orientation, which page
// controllers call when a page shows and when the orientation changes.
#include "os/ui/View.h"

class KYBaseView : public os::ui::View {
 public:
  static os::Ref<KYBaseView> make(const os::ui::Rect& frame = os::ui::Rect()) { return os::make<KYBaseView>(frame); }
  explicit KYBaseView(const os::ui::Rect& frame = os::ui::Rect()) : os::ui::View(frame) {}

  // Places the subviews for the orientation (3 and 4 landscape); nothing here.
  virtual void layoutWithInterfaceOrientation(int /*orientation*/) {}
  // Every margin and both sizes follow the superview (mask 63).
  void setupAutoresizingAll();
  // A hook of the older login views; nothing here.
  virtual void setupHorizontalFrame() {}
};
