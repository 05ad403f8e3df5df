/*
 * Paints a still ring of spokes and leaves the turning to a rotation animation on the layer, so
 * drawRect knows nothing of the current angle. Starting and stopping add and remove that animation
 * under one key and, while hidesWhenStopped_ is on, show and hide the view with it. A change of
 * style or colour asks for a new drawing and leaves the frame as it is.
 */
#include "os/ui/ActivityIndicatorView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <cairo.h>

#include "os/ui/Canvas.h"
#include "os/ui/Layer.h"

namespace os::ui {

namespace {

constexpr const char* kActivityIndicatorSpin = "activity indicator spin";
constexpr int kActivityIndicatorSpokes = 12;

double activityIndicatorSide(ActivityIndicatorStyle style) { return style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20; }

}  // namespace

Ref<ActivityIndicatorView> ActivityIndicatorView::make(ActivityIndicatorStyle style) {
  double side = activityIndicatorSide(style);
  return os::make<ActivityIndicatorView>(Rect(0, 0, side, side), style);
}

Ref<ActivityIndicatorView> ActivityIndicatorView::make(const Rect& frame) { return os::make<ActivityIndicatorView>(frame); }

ActivityIndicatorView::ActivityIndicatorView(const Rect& frame, ActivityIndicatorStyle style)
    : View(frame), style_(style) {
  // Matches the initial state, stopped with hidesWhenStopped_ on; startAnimating shows the view.
  setHidden(true);
  setUserInteractionEnabled(false);
}

void ActivityIndicatorView::setStyle(ActivityIndicatorStyle style) {
  style_ = style;
  setNeedsDisplay();
}

Color ActivityIndicatorView::color() const {
  if (color_) return *color_;
  return style_ == ActivityIndicatorStyle::Gray ? Color::white(0.5) : Color::white(1);
}

void ActivityIndicatorView::setColor(std::optional<Color> color) {
  color_ = color;
  setNeedsDisplay();
}

void ActivityIndicatorView::startAnimating() {
  // A repeated start returns here, so the rotation is added once per run.
  if (animating_) return;
  animating_ = true;
  layer()->addRotationAnimation(kActivityIndicatorSpin, 1.0);
  if (hidesWhenStopped_) setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
  if (!animating_) return;
  animating_ = false;
  layer()->removeAnimation(kActivityIndicatorSpin);
  if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool on) {
  if (hidesWhenStopped_ == on) return;
  hidesWhenStopped_ = on;
  // While it spins the view stays as it is; stopAnimating reads the new flag when the time comes.
  if (!animating_) setHidden(on);
}

double ActivityIndicatorView::shownRotation() const { return layer()->presentationRotation(); }

Size ActivityIndicatorView::sizeThatFits(Size) const {
  double side = activityIndicatorSide(style_);
  return Size{side, side};
}

void ActivityIndicatorView::drawRect(Canvas& canvas, const Rect&) {
  const Rect b = bounds();
  double radius = std::min(b.size.width, b.size.height) / 2;
  if (radius <= 0) return;
  // Spokes from 40% to 100% of the radius, the leading one solid and the ones behind it fading.
  double width = std::max(1.0, radius * (style_ == ActivityIndicatorStyle::WhiteLarge ? 0.16 : 0.2));
  Color c = color();
  cairo_t* cr = canvas.cairo();
  cairo_save(cr);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < kActivityIndicatorSpokes; ++i) {
    // Spoke 0 points straight up and the later ones follow clockwise, as y grows downwards.
    double angle = 2 * std::numbers::pi * i / kActivityIndicatorSpokes - std::numbers::pi / 2;
    // The last spoke gets 1.0 and the first 1 - 0.75 = 0.25, so the tail never fades out fully.
    double fade = 1.0 - 0.75 * double(kActivityIndicatorSpokes - 1 - i) / (kActivityIndicatorSpokes - 1);
    double dx = std::cos(angle), dy = std::sin(angle);
    // The round cap adds half the line width again: at radius 10 and width 2 the line runs from 4
    // to 9 and the ink ends at 10.
    double inner = radius * 0.4, outer = radius - width / 2;
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * fade);
    cairo_move_to(cr, b.midX() + dx * inner, b.midY() + dy * inner);
    cairo_line_to(cr, b.midX() + dx * outer, b.midY() + dy * outer);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

}  // namespace os::ui
