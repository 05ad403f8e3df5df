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

  // The tablet or the phone form of a view, made with `args` and laid out for the status bar's
  // orientation.
  template <class Base, class Tablet, class Phone, class... Args>
  static os::Ref<Base> makeForDevice(const Args&... args) {
    os::Ref<Base> view;
    if (deviceIsTablet())
      view = os::make<Tablet>(args...);
    else
      view = os::make<Phone>(args...);
    view->layoutWithInterfaceOrientation(statusBarOrientation());
    return view;
  }

 private:
  static bool deviceIsTablet();
  static int statusBarOrientation();
};
