#pragma once
// A drawing surface for making an image: opened at a size in points and a scale, transparent or
// opaque (white), with the origin at the top left; what was drawn becomes an image.
#include <cstdint>
#include <memory>
#include <vector>

#include "os/ui/Canvas.h"
#include "os/ui/Image.h"

struct _cairo_surface;

namespace os::ui {

class View;

class ImageContext {
 public:
  ImageContext(Size size, double scale, bool opaque = false);
  ~ImageContext();
  ImageContext(const ImageContext&) = delete;
  ImageContext& operator=(const ImageContext&) = delete;

  Canvas& canvas() { return *canvas_; }
  // What was drawn so far.
  Ref<Image> image() const;
  // A view and its subviews drawn into a new opaque image from the view's own origin.
  static Ref<Image> imageOfView(const View* view, double scale = 1);
  // The same into an opaque image of `size` (points) at `scale`: the view's top-left part when it
  // is larger, white where the view does not reach.
  static Ref<Image> imageOfView(const View* view, Size size, double scale);
  // The key window as the player sees it: the game's last GL frame read back with the view tree
  // over it, at the screen's scale (the tree alone over black before the first frame).
  static Ref<Image> keyWindowImage();

 private:
  int width_, height_;
  double scale_;
  _cairo_surface* surface_ = nullptr;
  _cairo* cr_ = nullptr;
  std::unique_ptr<Canvas> canvas_;
};

}  // namespace os::ui
