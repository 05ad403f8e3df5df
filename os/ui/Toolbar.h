#pragma once
// A toolbar: a bar (44 points high on the phone) of bar-button items laid out from left to right,
// flexible spaces sharing what the fixed items leave. An item shows a title or an image in a
// style (plain, bordered, done: bold), or is one of the system's (done, cancel, flexible and
// fixed space); a tap on it runs its target-action while the target lives (a null target:
// always). Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/ui/Button.h"
#include "os/ui/Image.h"

namespace os::ui {

// The phone's numbers.
enum class BarStyle { Default = 0, Black = 1, BlackTranslucent = 2 };
enum class BarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };
enum class BarButtonSystemItem { Done = 0, Cancel = 1, FlexibleSpace = 5, FixedSpace = 6 };

class BarButtonItem : public Object {
 public:
  using Action = std::function<void(BarButtonItem* sender)>;
  static Ref<BarButtonItem> withTitle(std::string title, BarButtonItemStyle style, const Object* target, Action action);
  static Ref<BarButtonItem> withImage(Ref<Image> image, BarButtonItemStyle style, const Object* target, Action action);
  static Ref<BarButtonItem> withSystemItem(BarButtonSystemItem item, const Object* target, Action action);

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  const Ref<Image>& image() const { return image_; }
  BarButtonItemStyle style() const { return style_; }
  void setStyle(BarButtonItemStyle style);
  const std::optional<BarButtonSystemItem>& systemItem() const { return system_; }
  bool isSpace() const;
  bool isFlexibleSpace() const { return system_ == BarButtonSystemItem::FlexibleSpace; }
  // A fixed space's width, or an item's own (0: sized to its content).
  double width() const { return width_; }
  void setWidth(double width);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on);
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  // The button showing the item in a toolbar (null for spaces).
  Button* view() const { return button_.get(); }

 private:
  friend class Toolbar;
  void build(const Object* target, Action action);
  // Shown on a dark bar or a light one.
  void styleFor(BarStyle bar);
  std::string title_;
  Ref<Image> image_;
  BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
  std::optional<BarButtonSystemItem> system_;
  double width_ = 0;
  bool enabled_ = true;
  int tag_ = 0;
  Ref<Button> button_;
  BarStyle bar_ = BarStyle::Default;
};

class Toolbar : public View {
 public:
  static Ref<Toolbar> make(const Rect& frame = Rect(0, 0, 320, 44)) { return os::make<Toolbar>(frame); }
  explicit Toolbar(const Rect& frame = Rect(0, 0, 320, 44));

  BarStyle barStyle() const { return style_; }
  void setBarStyle(BarStyle style);
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool on);
  const std::vector<Ref<BarButtonItem>>& items() const { return items_; }
  void setItems(std::vector<Ref<BarButtonItem>> items, bool animated = false);
  // The first item with that title, or null.
  BarButtonItem* itemWithTitle(const std::string& title) const;

  void layoutSubviews() override;
  void drawRect(Canvas& canvas, const Rect& rect) override;
  Size sizeThatFits(Size size) const override { return Size{size.width, 44}; }
  ViewKind kind() const override { return ViewKind::Toolbar; }

 private:
  BarStyle style_ = BarStyle::Default;
  bool translucent_ = false;
  std::vector<Ref<BarButtonItem>> items_;
};

}  // namespace os::ui
