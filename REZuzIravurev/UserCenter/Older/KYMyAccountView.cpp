/*
 * Builds the account page's fixed layout once, in the constructor, and passes button taps on to a
 * delegate. The title bar comes first, then the scroll area, then the controls inside it; the last
 * step needs the scroll area to exist. No account data is filled in here: the controls are handed
 * out by accessors, and their owner sets the texts, the images and the final button places. Taps
 * are connected and cut in setDelegate.
 */
#include "REZuzIravurev/UserCenter/Older/KYMyAccountView.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/ui/Layer.h"

using os::Ref;
using os::ui::Rect;

namespace {

Ref<os::ui::Label> accountLabel(const Rect& frame) {
  Ref<os::ui::Label> label = os::ui::Label::make(frame);
  label->setFont(os::ui::Font::system(16));
  label->setBackgroundColor(os::ui::Color::clear());
  return label;
}

Ref<os::ui::Button> accountButton(const Rect& frame, const char* title, const char* up, const char* down) {
  Ref<os::ui::Button> button = os::ui::Button::make(os::ui::ButtonType::Custom, frame);
  button->setBackgroundImage(KYResourceBundle::stretchableImage(up, 5), os::ui::kControlStateNormal);
  button->setBackgroundImage(KYResourceBundle::stretchableImage(down, 5), os::ui::kControlStateHighlighted);
  button->setTitle(std::string(title), os::ui::kControlStateNormal);
  button->titleLabel()->setFont(os::ui::Font::system(20));
  return button;
}

Ref<os::ui::ImageView> separator(double y, double width) {
  return os::ui::ImageView::make(Rect(0, y, width, 2), KYResourceBundle::image("ky_cutOff.png"));
}

}  // namespace

KYMyAccountView::KYMyAccountView(const Rect& frame) : KYControllerBaseView(frame) {
  setupSettingTopView();
  setupMainScrollView();
  setupAllViews();
}

KYMyAccountView::~KYMyAccountView() = default;

void KYMyAccountView::setupSettingTopView() {
  settingTopView()->setTitle("我的账号");
  settingTopView()->addLeftButtonSetting(true);
}

void KYMyAccountView::setupMainScrollView() {
  const Rect b = bounds();
  // In a box of 302 by 438 the area is 438 - 101 = 337 high and the 335 of content fits; in one of
  // 460 by 276 it is 175 high, so the page scrolls.
  scrollViewBg_ = os::ui::ScrollView::make(Rect(0, kTopHeight, b.size.width, b.size.height - 101));
  scrollViewBg_->setContentSize(os::ui::Size{b.size.width, 335});
  addSubview(scrollViewBg_);
}

void KYMyAccountView::setupAllViews() {
  const double w = bounds().size.width;
  imageMyAvatar_ = os::ui::ImageView::make(Rect(10, 20, 45, 45));
  imageMyAvatar_->layer()->setCornerRadius(5);
  imageMyAvatar_->setClipsToBounds(true);
  scrollViewBg_->addSubview(imageMyAvatar_);

  labelName_ = accountLabel(Rect(66, 19, 150, 17));
  scrollViewBg_->addSubview(labelName_);
  labelCredit_ = accountLabel(Rect(66, 49, 150, 17));
  labelCredit_->setTextColor(os::ui::Color::rgba(166 / 255.0, 166 / 255.0, 166 / 255.0));
  scrollViewBg_->addSubview(labelCredit_);
  imageLine1_ = separator(85, w);
  scrollViewBg_->addSubview(imageLine1_);

  labelMyGame_ = accountLabel(Rect(10, 107, 150, 17));
  labelMyGame_->setText("我的游戏");
  scrollViewBg_->addSubview(labelMyGame_);
  scrollMain_ = os::ui::ScrollView::make(Rect(20, 130, 262, 65));
  scrollViewBg_->addSubview(scrollMain_);
  imageLine2_ = separator(211, w);
  scrollViewBg_->addSubview(imageLine2_);

  // Stands at almost the same place as the orders button below, which works because that one
  // starts hidden. Whoever shows it has to move this button as well.
  buttonQuit_ = accountButton(Rect((w - 260) / 2, 233, 260, 44), "切换账号", "ky_exitUp.png", "ky_exitDown.png");
  scrollViewBg_->addSubview(buttonQuit_);
  buttonCheck_ = accountButton(Rect((w - 260) / 2, 230, 260, 44), "我的订单", "ky_myOrderUp.png", "ky_myOrderDown.png");
  buttonCheck_->setHidden(true);
  scrollViewBg_->addSubview(buttonCheck_);

  // Measured from the right edge, 40 - 25 = 15 in from it, so the icon follows the box's width.
  imageType_ = os::ui::ImageView::make(Rect(w - 40, 19, 25, 25));
  scrollViewBg_->addSubview(imageType_);
}

void KYMyAccountView::setDelegate(KYMyAccountViewDelegate* delegate) {
  // Setting the same delegate again must not connect its taps a second time.
  if (delegate == delegate_.get()) return;
  delegate_ = delegate;
  settingTopView()->setButtonDelegate(delegate);
  // Both connections are registered under this view's pointer, so the old delegate's can be cut
  // without knowing it. A null delegate stops after this, with neither button connected.
  buttonQuit_->removeTarget(this, os::ui::kControlEventTouchUpInside);
  buttonCheck_->removeTarget(this, os::ui::kControlEventTouchUpInside);
  if (!delegate) return;
  // The actions look the delegate up at each tap and do nothing once it has gone.
  os::ui::WeakPointer<KYMyAccountViewDelegate> target(delegate);
  // The delegate is asked once, here; a later change in its answer has no effect on the
  // connections.
  if (delegate->answersQuitTouchDown())
    buttonQuit_->addTarget(this, [target](os::ui::Control* sender, unsigned) {
      if (KYMyAccountViewDelegate* to = target.get()) to->quitTouchDown(sender);
    }, os::ui::kControlEventTouchUpInside);
  if (delegate->answersCheckAccount())
    buttonCheck_->addTarget(this, [target](os::ui::Control* sender, unsigned) {
      if (KYMyAccountViewDelegate* to = target.get()) to->checkAccount(sender);
    }, os::ui::kControlEventTouchUpInside);
}
