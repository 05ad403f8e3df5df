/*
 * Styles a button from an integer: the style picks the background images, while the white title
 * and its font size stay the same for every style. Both constructors store the style and then load
 * the backgrounds and title look themselves; later changes go through setButtonStyle, which
 * reloads only the backgrounds.
 */
#include "REZuzIravurev/UI/KYTypeButton.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"

namespace {

// Shared by the three styles, so their background images all stretch with the same caps.
constexpr os::ui::EdgeInsets kTypeButtonCaps{4, 3, 4, 3};

os::Ref<os::ui::Image> typeButtonBackground(const char* name) {
  return KYResourceBundle::resizableImage(name, kTypeButtonCaps);
}

}  // namespace

// The style is stored directly and the images loaded here, because setButtonStyle returns early
// for a style equal to the stored one and would load nothing for style 0, the field's default.
KYTypeButton::KYTypeButton(int style) : KYButton(os::ui::Rect()), buttonStyle_(style) {
  resetButtonBackgroundImage();
  setButtonTitleAttributes();
}

KYTypeButton::KYTypeButton(const os::ui::Rect& frame, int style, const std::string& title)
    : KYButton(frame), buttonStyle_(style) {
  setTitle(title, os::ui::kControlStateNormal);
  resetButtonBackgroundImage();
  setButtonTitleAttributes();
}

void KYTypeButton::setButtonStyle(int style) {
  if (style == buttonStyle_) return;
  buttonStyle_ = style;
  resetButtonBackgroundImage();
}

void KYTypeButton::resetButtonBackgroundImage() {
  const char* normal = nullptr;
  const char* highlighted = nullptr;
  // Style 0 shows one image in both states, style 1 sets only the normal state, and style 2 has a
  // separate pressed image. A pointer left null skips its state below.
  switch (buttonStyle_) {
    case 0: normal = highlighted = "common_button_redbackground.png"; break;
    case 1: normal = "common_button_graybackground.png"; break;
    case 2:
      normal = "common_button_brownbackground.png";
      highlighted = "common_button_brownbackground_down.png";
      break;
    default: break;
  }
  if (normal) setBackgroundImage(typeButtonBackground(normal), os::ui::kControlStateNormal);
  if (highlighted) setBackgroundImage(typeButtonBackground(highlighted), os::ui::kControlStateHighlighted);
}

void KYTypeButton::setButtonTitleAttributes() {
  setTitleColor(os::ui::Color::white(1), os::ui::kControlStateNormal);
  setTitleColor(os::ui::Color::white(1), os::ui::kControlStateHighlighted);
  titleLabel()->setFont(os::ui::Font::system(KYUIKitHelper::deviceIsIPad() ? 19 : 15));
}
