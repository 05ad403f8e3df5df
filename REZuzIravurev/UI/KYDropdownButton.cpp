/*
 * Keeps a button's arrow, separator and background fitted to its frame: the constructor and
 * setFrame both go through setupSubview. The arrow is placed first because the separator's
 * position is read from the arrow's new frame. The open state is a flag plus the arrow's rotation.
 */
#include "REZuzIravurev/UI/KYDropdownButton.h"

#include <numbers>

#include "REZuzIravurev/UI/KYResourceBundle.h"

KYDropdownButton::KYDropdownButton(const os::ui::Rect& frame) : KYButton(frame) {
  buttonTextColor_ = os::ui::Color::rgba(0.77, 0.77, 0.77, 1);
  iconImage_ = os::ui::ImageView::make();
  separator_ = os::ui::ImageView::make();
  titleLabel()->setFont(os::ui::Font::system(16));
  setContentHorizontalAlignment(os::ui::ContentHorizontalAlignment::Left);
  setTitleColor(buttonTextColor_, os::ui::kControlStateNormal);
  setTitleEdgeInsets(os::ui::EdgeInsets{0, 10, 0, 0});
  setupSubview();
}

void KYDropdownButton::setFrame(const os::ui::Rect& frame) {
  KYButton::setFrame(frame);
  setupSubview();
}

void KYDropdownButton::setupSubview() {
  const os::ui::Rect f = frame();
  if (f.isEmpty()) return;
  // An unset image marks the first pass with a usable frame; later passes just move the arrow.
  if (!iconImage_->image()) {
    iconImage_->setImage(KYResourceBundle::image("bbs_topbar_title_icon.png"));
    iconImage_->sizeToFit();
    addSubview(iconImage_);
  }
  os::ui::Size arrow = iconImage_->bounds().size;
  // In a frame 200 wide, an arrow 10 wide is centred at 200 - 5 - 15 = 180; its left edge is 175,
  // so the separator goes to 160.
  iconImage_->setCenter(os::ui::Point{f.size.width - arrow.width / 2 - iconImagePaddingRight_, f.size.height / 2});
  if (!separator_->image()) {
    separator_->setImage(KYResourceBundle::image("bbs_newpost_separator_v.png"));
    separator_->sizeToFit();
    addSubview(separator_);
  }
  separator_->setCenter(os::ui::Point{iconImage_->frame().minX() - 15, iconImage_->center().y});
  if (os::Ref<os::ui::Image> background = KYResourceBundle::image("common_single_input.png"))
    setBackgroundImage(background->stretchable(5, 0), os::ui::kControlStateNormal);
}

void KYDropdownButton::setDropDown(bool on) {
  isDropDown_ = on;
  iconImage_->setTransform(os::ui::Transform::rotation(on ? std::numbers::pi : 2 * std::numbers::pi));
}
