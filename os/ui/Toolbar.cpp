/*
 * Turns bar-button items into real buttons and places them side by side in a bar. A factory fills
 * in an item and then builds its button once; later changes of title, style or state go to that
 * same button. The bar adds the buttons as its subviews and hands its style to the items, and an
 * item remembers the style it was last given so that it can restyle itself alone. Layout first
 * measures and then places, since a flexible space has no width until the other widths are known.
 */
#include "os/ui/Toolbar.h"

#include <algorithm>

#include "os/ui/Canvas.h"

namespace os::ui {

namespace {

// The phone's measures: 12 points at the bar's ends, 8 between items, 10 within a bordered one.
constexpr double kToolbarEdge = 12, kToolbarGap = 8, kToolbarPad = 10;

bool toolbarIsDark(BarStyle style) { return style != BarStyle::Default; }

}  // namespace

// ---- items ----

Ref<BarButtonItem> BarButtonItem::withTitle(std::string title, BarButtonItemStyle style, const Object* target,
                                            Action action) {
  Ref<BarButtonItem> item = os::make<BarButtonItem>();
  item->title_ = std::move(title);
  item->style_ = style;
  // Title and style must be in place by now: build reads both.
  item->build(target, std::move(action));
  return item;
}

Ref<BarButtonItem> BarButtonItem::withImage(Ref<Image> image, BarButtonItemStyle style, const Object* target,
                                            Action action) {
  Ref<BarButtonItem> item = os::make<BarButtonItem>();
  item->image_ = std::move(image);
  item->style_ = style;
  item->build(target, std::move(action));
  return item;
}

Ref<BarButtonItem> BarButtonItem::withSystemItem(BarButtonSystemItem system, const Object* target, Action action) {
  Ref<BarButtonItem> item = os::make<BarButtonItem>();
  // Set before build, which makes no button when the item is a space.
  item->system_ = system;
  switch (system) {
    case BarButtonSystemItem::Done:
      item->title_ = "Done";
      item->style_ = BarButtonItemStyle::Done;
      break;
    case BarButtonSystemItem::Cancel:
      item->title_ = "Cancel";
      item->style_ = BarButtonItemStyle::Bordered;
      break;
    case BarButtonSystemItem::FlexibleSpace:
    case BarButtonSystemItem::FixedSpace: break;
  }
  item->build(target, std::move(action));
  return item;
}

// Items made from a title or an image leave system_ empty, and an empty optional equals neither
// value, so they are not spaces.
bool BarButtonItem::isSpace() const {
  return system_ == BarButtonSystemItem::FlexibleSpace || system_ == BarButtonSystemItem::FixedSpace;
}

void BarButtonItem::build(const Object* target, Action action) {
  if (isSpace()) return;
  button_ = Button::make(ButtonType::Custom);
  if (!title_.empty()) button_->setTitle(title_, kControlStateNormal);
  if (image_) button_->setImage(image_, kControlStateNormal);
  if (action) {
    // The item owns the button and the button owns this closure: a strong reference here would be
    // a cycle that keeps both alive.
    Weak<BarButtonItem> self(this);
    button_->addTarget(target, [self, action = std::move(action)](Control*, unsigned) {
      if (Ref<BarButtonItem> item = self.lock()) action(item.get());
    }, kControlEventTouchUpInside);
  }
  styleFor(bar_);
}

// The style is stored even when there is no button, and setTitle and setStyle pass it back in to
// restyle. The superview is asked for layout at the end because a new title, font or inset changes
// the width the button needs.
void BarButtonItem::styleFor(BarStyle bar) {
  bar_ = bar;
  if (!button_) return;
  Color tint = toolbarIsDark(bar) ? Color::white(1) : Color::rgba(0, 0.48, 1);
  button_->setTitleColor(tint, kControlStateNormal);
  button_->setTitleColor(Color::rgba(tint.r, tint.g, tint.b, 0.3), kControlStateHighlighted);
  button_->setTitleColor(Color::white(0.6, 0.6), kControlStateDisabled);
  button_->titleLabel()->setFont(style_ == BarButtonItemStyle::Done ? Font::boldSystem(17) : Font::system(17));
  // Only a plain item goes without side padding; a done item gets the same 10 points as a bordered
  // one.
  button_->setContentEdgeInsets(style_ == BarButtonItemStyle::Plain ? EdgeInsets{} : EdgeInsets{0, kToolbarPad, 0, kToolbarPad});
  button_->setNeedsLayout();
  if (View* bar = button_->superview()) bar->setNeedsLayout();
}

void BarButtonItem::setTitle(std::string title) {
  title_ = std::move(title);
  if (button_) button_->setTitle(title_, kControlStateNormal);
  styleFor(bar_);
}

void BarButtonItem::setStyle(BarButtonItemStyle style) {
  style_ = style;
  styleFor(bar_);
}

void BarButtonItem::setWidth(double width) {
  width_ = width;
  styleFor(bar_);
}

void BarButtonItem::setEnabled(bool on) {
  enabled_ = on;
  if (button_) button_->setEnabled(on);
}

// ---- the bar ----

Toolbar::Toolbar(const Rect& frame) : View(frame) {}

void Toolbar::setBarStyle(BarStyle style) {
  style_ = style;
  for (const Ref<BarButtonItem>& item : items_) item->styleFor(style_);
  setNeedsDisplay();
}

void Toolbar::setTranslucent(bool on) {
  translucent_ = on;
  setNeedsDisplay();
}

void Toolbar::setItems(std::vector<Ref<BarButtonItem>> items, bool) {
  // A button that has since been added to another bar has a different superview and is left there.
  for (const Ref<BarButtonItem>& item : items_)
    if (Button* b = item->view(); b && b->superview() == this) b->removeFromSuperview();
  items_ = std::move(items);
  for (const Ref<BarButtonItem>& item : items_) {
    if (!item) continue;
    item->styleFor(style_);
    if (Button* b = item->view()) addSubview(Ref<View>(b));
  }
  setNeedsLayout();
}

// Spaces are passed over, so an empty title cannot find one; it can find an image item, whose
// title is empty.
BarButtonItem* Toolbar::itemWithTitle(const std::string& title) const {
  for (const Ref<BarButtonItem>& item : items_)
    if (item && !item->isSpace() && item->title() == title) return item.get();
  return nullptr;
}

// In a 320-point bar, items of 60 and 50 points around one flexible space leave 320 - 24 - 16 -
// 110 = 170 for the space. The last item then starts at 12 + 60 + 8 + 170 + 8 = 258 and ends at
// 308, 12 short of the edge.
void Toolbar::layoutSubviews() {
  Rect b = bounds();
  // Each item's own width, then what is left shared by the flexible spaces.
  std::vector<double> widths;
  double used = 0;
  int flexible = 0;
  for (const Ref<BarButtonItem>& item : items_) {
    // An empty entry keeps width 0 but still takes a slot, so widths and items_ share their
    // indexes.
    double w = 0;
    if (item && item->isFlexibleSpace())
      ++flexible;
    else if (item && (item->isSpace() || item->width() > 0))
      w = item->width();
    else if (item)
      w = item->view()->sizeThatFits(Size{b.size.width, b.size.height}).width;
    widths.push_back(w);
    used += w;
  }
  // The size is raised to at least 1 before the subtraction, which is unsigned and would wrap for
  // an empty bar.
  double gaps = kToolbarGap * double(std::max<std::size_t>(items_.size(), 1) - 1);
  // When the items are too wide the spare room is 0, and the row runs past the right end unshrunk.
  double spare = std::max(0.0, b.size.width - 2 * kToolbarEdge - gaps - used);
  double x = kToolbarEdge;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Ref<BarButtonItem>& item = items_[i];
    // No division by zero: reaching it means the first pass counted at least this flexible space.
    double w = item && item->isFlexibleSpace() ? spare / flexible : widths[i];
    if (item && item->view()) item->view()->setFrame(Rect(x, 0, w, b.size.height));
    x += w + kToolbarGap;
  }
}

void Toolbar::drawRect(Canvas& canvas, const Rect&) {
  const Rect b = bounds();
  // A background colour replaces the bar's whole look, the hairline along the top included.
  if (backgroundColor()) return;
  bool dark = toolbarIsDark(style_);
  double alpha = translucent_ || style_ == BarStyle::BlackTranslucent ? 0.85 : 1;
  canvas.fillRect(b, dark ? Color::white(0.08, alpha) : Color::white(0.97, alpha));
  canvas.fillRect(Rect(b.minX(), b.minY(), b.size.width, 0.5), dark ? Color::white(0.2) : Color::white(0.7));
}

}  // namespace os::ui
