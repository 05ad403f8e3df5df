/*
 * Converts a touch's stored window points into a view's coordinates when asked, so the answer
 * follows the view's present place.
 */
#include "os/ui/Touch.h"

#include "os/ui/GestureRecognizer.h"
#include "os/ui/View.h"
#include "os/ui/Window.h"

namespace os::ui {

Touch::~Touch() = default;

Ref<Window> Touch::window() const {
  Ref<View> w = window_.lock();
  // The window is held as a plain view, hence the cast; null once it is gone.
  return Ref<Window>(static_cast<Window*>(w.get()));
}

Point Touch::locationInView(const View* view) const {
  if (!view) return location_;
  Ref<View> w = window_.lock();
  return view->convertPointFrom(location_, w.get());
}

Point Touch::previousLocationInView(const View* view) const {
  if (!view) return previous_;
  Ref<View> w = window_.lock();
  return view->convertPointFrom(previous_, w.get());
}

}  // namespace os::ui
