/*
 * Lays out a logo, a label and a button once, then resetwithType fills them for a platform and a
 * bound or unbound state, and resetWidth fits them to the row. The type kept by resetwithType is
 * what a later tap reports to the delegate, so a row has to be filled before its taps mean
 * anything.
 */
#include "REZuzIravurev/UserCenter/Older/KYbindingThirdCell.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"

using os::ui::Rect;

KYbindingThirdCell::KYbindingThirdCell(os::ui::TableViewCellStyle style, std::string reuseIdentifier)
    : os::ui::TableViewCell(style, std::move(reuseIdentifier)) {
  buttonMain_ = os::ui::Button::make(os::ui::ButtonType::Custom, Rect(220, 6, 63, 31));
  buttonMain_->setTitleColor(os::ui::Color::white(1), os::ui::kControlStateNormal);
  buttonMain_->titleLabel()->setFont(os::ui::Font::system(12));
  buttonMain_->addTarget(this, [this](os::ui::Control*, unsigned) { buttonTouchDown(); },
                         os::ui::kControlEventTouchUpInside);
  // On the cell itself: its content view leaves touches to the table.
  addSubview(buttonMain_);

  imageViewMain_ = os::ui::ImageView::make(Rect(19, 6, 33, 32));
  contentView()->addSubview(imageViewMain_);

  labelMain_ = os::ui::Label::make(Rect(58, 13, 144, 16));
  labelMain_->setBackgroundColor(os::ui::Color::clear());
  labelMain_->setFont(os::ui::Font::system(15));
  contentView()->addSubview(labelMain_);

  // Loaded once per cell, so a change of state merely swaps which pair the button shows.
  image_blueU_ = KYResourceBundle::stretchableImage("ky_exitUp.png", 5);
  image_blueD_ = KYResourceBundle::stretchableImage("ky_exitDown.png", 5);
  image_blackU_ = KYResourceBundle::stretchableImage("ky_myOrderUp.png", 5);
  image_blackD_ = KYResourceBundle::stretchableImage("ky_myOrderDown.png", 5);
}

void KYbindingThirdCell::setBackgrounds(const os::Ref<os::ui::Image>& up, const os::Ref<os::ui::Image>& down) {
  buttonMain_->setBackgroundImage(up, os::ui::kControlStateNormal);
  buttonMain_->setBackgroundImage(down, os::ui::kControlStateHighlighted);
}

// Both branches set the text, colour, title and backgrounds, so a reused cell keeps nothing from
// its previous row. An empty name still counts as bound and leaves the label with its prefix
// alone.
void KYbindingThirdCell::resetwithType(int type, const std::optional<std::string>& name) {
  typeMain_ = type;
  imageViewMain_->setImage(KYResourceBundle::image(type == 0 ? "QQ_log.png" : "Sina_log.png"));
  if (name) {
    labelMain_->setText("已绑定" + *name);
    labelMain_->setTextColor(os::ui::Color::white(172 / 255.0));
    buttonMain_->setTitle(std::string("解除绑定"), os::ui::kControlStateNormal);
    setBackgrounds(image_blueU_, image_blueD_);
  } else {
    labelMain_->setText(type == 0 ? "QQ互联" : "新浪微博");
    labelMain_->setTextColor(os::ui::Color::white(0));
    buttonMain_->setTitle(std::string("点击绑定"), os::ui::kControlStateNormal);
    setBackgrounds(image_blackU_, image_blackD_);
  }
}

void KYbindingThirdCell::resetWidth(double width) {
  // For a width of 300 the button spans 221 to 284 and the label 58 to 218, leaving 3 points
  // between them. The width must exceed 140, or the label has no room.
  buttonMain_->setFrame(Rect(width - 79, 6, 63, 31));
  labelMain_->setFrame(Rect(58, 13, width - 140, 16));
}

void KYbindingThirdCell::buttonTouchDown() {
  // The delegate is held weakly: once it is gone, or if it does not answer the call, the tap is
  // dropped.
  KYbindingThirdCellDelegate* d = delegate_.get();
  if (d && d->answersDidSelectButtonWithtype()) d->didSelectButtonWithtype(typeMain_);
}
