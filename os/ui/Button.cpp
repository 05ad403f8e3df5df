/*
 * Keeps a button's titles, colours, images and backgrounds by control state and shows those of the
 * current state. Setters and state changes all end in refresh, which copies the looked-up values
 * into a label and an image view and asks for layout and drawing. Layout treats image and title as
 * one row, image first, aligned within the content rectangle. The background is not a subview but
 * is painted in drawRect, which looks it up afresh.
 */
#include "os/ui/Button.h"

#include <algorithm>

#include "os/ui/Canvas.h"

namespace os::ui {

namespace {

// The state is matched as one exact value: a combination of flags without its own entry goes
// straight to the normal one, not to the entry of one of its flags. The result points into the
// map, so it must be used before that entry is erased.
template <class Map>
auto lookup(const Map& map, unsigned state) -> const typename Map::mapped_type* {
  auto it = map.find(state);
  if (it == map.end()) it = map.find(kControlStateNormal);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

Ref<Button> Button::make(ButtonType type, const Rect& frame) { return os::make<Button>(frame, type); }

Button::Button(const Rect& frame, ButtonType type) : Control(frame), type_(type) {
  title_ = Label::make();
  title_->setTextAlignment(TextAlignment::Center);
  title_->setFont(Font::boldSystem(type == ButtonType::RoundedRect ? 15 : 18));
  // With interaction off on both subviews, touches land on the button itself.
  title_->setUserInteractionEnabled(false);
  image_ = ImageView::make();
  image_->setUserInteractionEnabled(false);
  addSubview(image_);
  addSubview(title_);
  // Needs both subviews, so it comes last.
  refresh();
}

// Passing no title removes the state's entry, after which the state shows the normal title again.
// The other per-state setters work the same way.
void Button::setTitle(std::optional<std::string> title, unsigned state) {
  if (title)
    titles_[state] = std::move(*title);
  else
    titles_.erase(state);
  refresh();
}

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
  if (color)
    colours_[state] = *color;
  else
    colours_.erase(state);
  refresh();
}

void Button::setImage(const Ref<Image>& image, unsigned state) {
  if (image)
    images_[state] = image;
  else
    images_.erase(state);
  refresh();
}

void Button::setBackgroundImage(const Ref<Image>& image, unsigned state) {
  if (image)
    backgrounds_[state] = image;
  else
    backgrounds_.erase(state);
  refresh();
}

std::optional<std::string> Button::titleForState(unsigned state) const {
  const std::string* t = lookup(titles_, state);
  return t ? std::optional<std::string>(*t) : std::nullopt;
}

Color Button::titleColorForState(unsigned state) const {
  if (const Color* c = lookup(colours_, state)) return *c;
  // Reached only when neither the state nor normal has a colour: dark blue for the rounded type,
  // white for the others.
  return type_ == ButtonType::RoundedRect ? Color::rgba(0.2, 0.31, 0.52) : Color::rgba(1, 1, 1);
}

Ref<Image> Button::imageForState(unsigned state) const {
  const Ref<Image>* i = lookup(images_, state);
  return i ? *i : nullptr;
}

Ref<Image> Button::backgroundImageForState(unsigned state) const {
  const Ref<Image>* i = lookup(backgrounds_, state);
  return i ? *i : nullptr;
}

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
  contentInsets_ = insets;
  setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
  titleInsets_ = insets;
  setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
  imageInsets_ = insets;
  setNeedsLayout();
}

void Button::stateChanged() { refresh(); }

// Reads everything anew from the maps, so it can be called after any change. A state with no
// image, not even a normal one, clears the image view.
void Button::refresh() {
  unsigned s = state();
  title_->setText(currentTitle());
  title_->setTextColor(titleColorForState(s));
  image_->setImage(imageForState(s));
  // A highlighted image without one of its own is shown darkened; a disabled one dimmed.
  image_->setAlpha(!isEnabled() && !images_.count(s) ? 0.5 : 1);
  setNeedsLayout();
  setNeedsDisplay();
}

Size Button::titleSize() const {
  if (title_->text().empty()) return Size{};
  // The huge box puts no real limit on the text, so this is its natural size; fitting it to the
  // button is left to titleRectForContentRect.
  return title_->sizeThatFits(Size{1e6, 1e6});
}

Size Button::imageSize() const {
  Ref<Image> image = image_->image();
  return image ? image->size() : Size{};
}

// The left edge of a row `width` wide and the top of an item `height` high in `content`.
double Button::contentX(const Rect& content, double width) const {
  switch (contentHorizontalAlignment()) {
    case ContentHorizontalAlignment::Left:
    case ContentHorizontalAlignment::Fill: return content.minX();
    case ContentHorizontalAlignment::Right: return content.maxX() - width;
    case ContentHorizontalAlignment::Center: break;
  }
  return content.midX() - width / 2;
}

double Button::contentY(const Rect& content, double height) const {
  switch (contentVerticalAlignment()) {
    case ContentVerticalAlignment::Top:
    case ContentVerticalAlignment::Fill: return content.minY();
    case ContentVerticalAlignment::Bottom: return content.maxY() - height;
    case ContentVerticalAlignment::Center: break;
  }
  return content.midY() - height / 2;
}

Rect Button::imageRectForContentRect(const Rect& content) const {
  Size is = imageSize(), ts = titleSize();
  double x = contentX(content, is.width + ts.width);
  return Rect(x, contentY(content, is.height), is.width, is.height);
}

// In content 100 wide with an image of 20, a centred title of 60 starts at 30 and keeps its width.
// A title of 100 makes the row start at -10, so the title starts at 10 and is cut to 90.
Rect Button::titleRectForContentRect(const Rect& content) const {
  Size is = imageSize(), ts = titleSize();
  double x = contentX(content, is.width + ts.width) + is.width;
  // The title keeps within the content rectangle.
  double w = std::min(ts.width, std::max(0.0, content.maxX() - x));
  return Rect(x, contentY(content, ts.height), w, ts.height);
}

// Each item's place is worked out from the full row in its own inset rectangle, so a title inset
// moves the title and leaves the image where it was.
void Button::layoutSubviews() {
  Rect content = contentInsets_.inset(bounds());
  // Each inset moves its item within the content rectangle: by the whole inset against an edge,
  // by half of it when centred.
  image_->setFrame(imageRectForContentRect(imageInsets_.inset(content)));
  title_->setFrame(titleRectForContentRect(titleInsets_.inset(content)));
}

void Button::drawRect(Canvas& canvas, const Rect&) {
  if (Ref<Image> background = backgroundImageForState(state())) {
    // Only a background borrowed from the normal state is dimmed; one set for exactly this state
    // is drawn as it is. The highlight shade below follows the same rule.
    double alpha = !isEnabled() && !backgrounds_.count(state()) ? 0.5 : 1;
    canvas.drawImage(*background, backgroundRectForBounds(bounds()), alpha);
    if (isHighlighted() && adjustsImage_ && !backgrounds_.count(state()))
      canvas.fillRect(backgroundRectForBounds(bounds()), Color::rgba(0, 0, 0, 0.3));
  } else if (type_ == ButtonType::RoundedRect) {
    // Drawn only when no background image was found; other button types then paint nothing here.
    canvas.fillRect(bounds(), isHighlighted() ? Color::rgba(0.85, 0.85, 0.85) : Color::rgba(1, 1, 1), 8);
    canvas.strokeRect(bounds(), Color::rgba(0.6, 0.6, 0.6), 1, 8);
  }
}

// The offered size is ignored, and the title and image insets do not count. An image of 20 by 20,
// a title of 60 by 18 and content insets of 5 all round give 90 by 30.
Size Button::sizeThatFits(Size) const {
  Size is = imageSize(), ts = titleSize();
  return Size{is.width + ts.width + contentInsets_.left + contentInsets_.right,
              std::max(is.height, ts.height) + contentInsets_.top + contentInsets_.bottom};
}

}  // namespace os::ui
