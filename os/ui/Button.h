#pragma once
// A control showing a title and an image side by side over a background image, each chosen by
// the control's state with the phone's fallback: what was set for the state, else what was set
// for normal. Content, title and image insets move them; sizeToFit fits both. Main thread only.
#include <map>
#include <optional>
#include <string>

#include "os/ui/Control.h"
#include "os/ui/Image.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"

namespace os::ui {

enum class ButtonType { Custom = 0, RoundedRect = 1 };

class Button : public Control {
 public:
  static Ref<Button> make(ButtonType type = ButtonType::Custom, const Rect& frame = Rect());
  explicit Button(const Rect& frame = Rect(), ButtonType type = ButtonType::Custom);

  ButtonType buttonType() const { return type_; }
  void setTitle(std::optional<std::string> title, unsigned state);
  void setTitleColor(std::optional<Color> color, unsigned state);
  void setImage(const Ref<Image>& image, unsigned state);
  void setBackgroundImage(const Ref<Image>& image, unsigned state);
  // What the state shows: its own value, else normal's (the title colour: else white, or the
  // rounded type's blue).
  std::optional<std::string> titleForState(unsigned state) const;
  Color titleColorForState(unsigned state) const;
  Ref<Image> imageForState(unsigned state) const;
  Ref<Image> backgroundImageForState(unsigned state) const;
  std::string currentTitle() const { return titleForState(state()).value_or(""); }

  Label* titleLabel() const { return title_.get(); }
  ImageView* imageView() const { return image_.get(); }
  const EdgeInsets& contentEdgeInsets() const { return contentInsets_; }
  void setContentEdgeInsets(const EdgeInsets& insets);
  void setTitleEdgeInsets(const EdgeInsets& insets);
  void setImageEdgeInsets(const EdgeInsets& insets);
  void setAdjustsImageWhenHighlighted(bool on) { adjustsImage_ = on; }

  // Where the background image is drawn; the bounds by default.
  virtual Rect backgroundRectForBounds(const Rect& bounds) const { return bounds; }
  // Where the title and the image go within the content rectangle (the bounds less the content
  // insets): side by side, image first, placed by the content alignments (centred by default;
  // against the left or right edge, the top or the bottom).
  virtual Rect titleRectForContentRect(const Rect& content) const;
  virtual Rect imageRectForContentRect(const Rect& content) const;

  void layoutSubviews() override;
  void drawRect(Canvas& canvas, const Rect& rect) override;
  Size sizeThatFits(Size size) const override;
  std::string shownText() const override { return currentTitle(); }
  ViewKind kind() const override { return ViewKind::Button; }
  bool isKind(ViewKind k) const override { return k == ViewKind::Button || Control::isKind(k); }

 protected:
  void stateChanged() override;

 private:
  Size titleSize() const;
  Size imageSize() const;
  double contentX(const Rect& content, double width) const;
  double contentY(const Rect& content, double height) const;
  void refresh();
  ButtonType type_;
  std::map<unsigned, std::string> titles_;
  std::map<unsigned, Color> colours_;
  std::map<unsigned, Ref<Image>> images_, backgrounds_;
  Ref<Label> title_;
  Ref<ImageView> image_;
  EdgeInsets contentInsets_, titleInsets_, imageInsets_;
  bool adjustsImage_ = true;
};

}  // namespace os::ui
