/*
 * Keeps an image and a content mode, and works out at draw time the rectangle the image is painted
 * into. The setters store their value and ask for a redraw; drawRect passes the rectangle it is
 * given through imageRect and hands the result to the canvas. Without an image nothing is drawn
 * and the fitting size is zero.
 */
#include "os/ui/ImageView.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "os/ui/Canvas.h"

namespace os::ui {

Ref<ImageView> ImageView::make(const Ref<Image>& image) {
  Size s = image ? image->size() : Size{};
  return make(Rect(0, 0, s.width, s.height), image);
}

Ref<ImageView> ImageView::make(const Rect& frame, const Ref<Image>& image) {
  Ref<ImageView> v = os::make<ImageView>(frame);
  v->setImage(image);
  return v;
}

void ImageView::setImage(const Ref<Image>& image) {
  image_ = image;
  setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode mode) {
  mode_ = mode;
  setNeedsDisplay();
}

Rect ImageView::imageRect(const Rect& b) const {
  if (!image_) return Rect();
  Size s = image_->size();
  // Guards the divisions by the image's width and height in the aspect modes.
  if (s.width <= 0 || s.height <= 0) return Rect();
  switch (mode_) {
    case ContentMode::ScaleToFill: return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
      // For a 200 x 100 image in 100 x 100 bounds at the origin, fx is 0.5 and fy is 1. Fit takes
      // 0.5 and gives 100 x 50 at y 25; fill takes 1 and gives 200 x 100 at x -50, running over
      // both sides.
      double fx = b.size.width / s.width, fy = b.size.height / s.height;
      double f = mode_ == ContentMode::ScaleAspectFit ? std::min(fx, fy) : std::max(fx, fy);
      double w = s.width * f, h = s.height * f;
      return Rect(b.midX() - w / 2, b.midY() - h / 2, w, h);
    }
    case ContentMode::Center: return Rect(b.midX() - s.width / 2, b.midY() - s.height / 2, s.width, s.height);
    case ContentMode::Top: return Rect(b.midX() - s.width / 2, b.minY(), s.width, s.height);
    case ContentMode::Bottom: return Rect(b.midX() - s.width / 2, b.maxY() - s.height, s.width, s.height);
    case ContentMode::Left: return Rect(b.minX(), b.midY() - s.height / 2, s.width, s.height);
    case ContentMode::Right: return Rect(b.maxX() - s.width, b.midY() - s.height / 2, s.width, s.height);
    case ContentMode::TopLeft: return Rect(b.minX(), b.minY(), s.width, s.height);
  }
  return b;
}

void ImageView::drawRect(Canvas& canvas, const Rect& rect) {
  if (!image_) return;
  canvas.drawImage(*image_, imageRect(rect));
}

Size ImageView::sizeThatFits(Size) const { return image_ ? image_->size() : Size{}; }

void ImageView::describe(nlohmann::ordered_json& out) const {
  View::describe(out);
  if (image_ && !image_->name().empty()) out["image"] = image_->name();
}

}  // namespace os::ui
