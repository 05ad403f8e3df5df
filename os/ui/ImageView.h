#pragma once
// A view that shows an image: scaled to fill its bounds, fitted or filled keeping the image's
// aspect, or at its own size centred or against an edge. An image with cap insets stretches only
// its middle.
#include "os/ui/Image.h"
#include "os/ui/View.h"

namespace os::ui {

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Top, Bottom, Left, Right, TopLeft };

class ImageView : public View {
 public:
  static Ref<ImageView> make(const Ref<Image>& image = nullptr);
  static Ref<ImageView> make(const Rect& frame, const Ref<Image>& image = nullptr);
  using View::View;

  const Ref<Image>& image() const { return image_; }
  void setImage(const Ref<Image>& image);
  ContentMode contentMode() const { return mode_; }
  void setContentMode(ContentMode mode);

  // Where the image is drawn in `bounds`.
  Rect imageRect(const Rect& bounds) const;
  void drawRect(Canvas& canvas, const Rect& rect) override;
  Size sizeThatFits(Size size) const override;
  ViewKind kind() const override { return ViewKind::ImageView; }
  std::string shownText() const override { return {}; }
  void describe(nlohmann::ordered_json& out) const override;

 private:
  Ref<Image> image_;
  ContentMode mode_ = ContentMode::ScaleToFill;
};

}  // namespace os::ui
