#pragma once
// The kit's plain buttons: the base that takes touches exclusively, the custom button with
// centred images or background images, the black-title button, the top bar's image and title
// buttons, the icon-over-caption button and the back button.
#include <optional>
#include <string>

#include "os/ui/Button.h"

class KYButton : public os::ui::Button {
 public:
  static os::Ref<KYButton> make(const os::ui::Rect& frame = os::ui::Rect()) { return os::make<KYButton>(frame); }
  explicit KYButton(const os::ui::Rect& frame = os::ui::Rect());
  // Title colours of the forum's side-bar buttons.
  static os::ui::Color normalColor();
  static os::ui::Color highlightedColor();
};

class KYCustomButton : public KYButton {
 public:
  explicit KYCustomButton(const os::ui::Rect& frame = os::ui::Rect()) : KYButton(frame) {}
  // The title for the normal state when given.
  KYCustomButton(const os::ui::Rect& frame, const std::optional<std::string>& title);
  // The images as centred foreground images of the normal and highlighted states.
  KYCustomButton(const os::ui::Rect& frame, const os::Ref<os::ui::Image>& normal,
                 const os::Ref<os::ui::Image>& highlighted);
  // The title, and the images as background images of the normal and highlighted states.
  KYCustomButton(const os::ui::Rect& frame, const std::optional<std::string>& title,
                 const os::Ref<os::ui::Image>& normal, const os::Ref<os::ui::Image>& highlighted);

  // Each image only when given.
  void setupNormalImage(const os::Ref<os::ui::Image>& normal, const os::Ref<os::ui::Image>& highlighted);
  void setupBackgroundNormalImage(const os::Ref<os::ui::Image>& normal, const os::Ref<os::ui::Image>& highlighted);
};

class KYBlackTitlePlainButton : public KYButton {
 public:
  explicit KYBlackTitlePlainButton(const os::ui::Rect& frame = os::ui::Rect());
  KYBlackTitlePlainButton(const os::ui::Rect& frame, const std::string& title);
};

class KYTopBarButton : public KYButton {
 public:
  explicit KYTopBarButton(const os::ui::Rect& frame = os::ui::Rect()) : KYButton(frame) {}
  KYTopBarButton(const os::ui::Rect& frame, const os::Ref<os::ui::Image>& image,
                 const os::Ref<os::ui::Image>& highlighted);
};

class KYTopBarTitleButton : public KYButton {
 public:
  explicit KYTopBarTitleButton(const os::ui::Rect& frame = os::ui::Rect());
  KYTopBarTitleButton(const os::ui::Rect& frame, const std::string& title);
};

// The image above the title, both centred, 5 points apart, the pair centred vertically.
class KYVerticalAlignmentButton : public KYButton {
 public:
  explicit KYVerticalAlignmentButton(const os::ui::Rect& frame = os::ui::Rect());
  void layoutSubviews() override;
};

// 54 x 49 at the given origin, with the back arrow images.
class KYBackButton : public KYButton {
 public:
  explicit KYBackButton(const os::ui::Rect& frame = os::ui::Rect());
};
