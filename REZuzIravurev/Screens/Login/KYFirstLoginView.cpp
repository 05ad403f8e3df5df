/*
 * Creates the views once in the constructor and leaves their frames to the phone and tablet
 * subclasses, which set them in the layout call. A tap runs one of the small methods below, which
 * passes it to the delegate if there is one. KYLoginEntryParts builds the lower row and the close
 * button, computes the frames and settles the hit test, so this class and its shared parts have to
 * change together.
 */
#include "REZuzIravurev/Screens/Login/KYFirstLoginView.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "os/ui/Application.h"
#include "os/ui/Layer.h"

using os::Ref;
using os::ui::Rect;

Ref<KYFirstLoginView> KYFirstLoginView::kyFirstLoginView() {
  return makeForDevice<KYFirstLoginView, KYFirstLoginViewIpad, KYFirstLoginViewIphone>();
}

KYFirstLoginView::KYFirstLoginView() : KYBaseView(Rect()) {
  logoImageView_ = os::ui::ImageView::make(KYResourceBundle::image("login_logo_big.png"));
  addSubview(logoImageView_);
  fastLoginButton_ = KYTypeButton::buttonWithStyle(0);
  fastLoginButton_->setTitle(std::string("快速开始"), os::ui::kControlStateNormal);
  fastLoginButton_->setImage(KYResourceBundle::image("login_fastlogin_icon.png"), os::ui::kControlStateNormal);
  // The left inset of 160 pushes the icon to the right, and the title's negative one pulls the
  // text to the left, against the usual order of icon before text.
  fastLoginButton_->setImageEdgeInsets(os::ui::EdgeInsets{-1, 160, 0, 0});
  fastLoginButton_->setTitleEdgeInsets(os::ui::EdgeInsets{0, -30, 0, 0});
  fastLoginButton_->addTarget(this, [this](os::ui::Control*, unsigned) { loginFast(); },
                              os::ui::kControlEventTouchUpInside);
  addSubview(fastLoginButton_);
  pelkoLoginButton_ = KYTypeButton::buttonWithStyle(2);
  pelkoLoginButton_->setTitle(std::string("登录已有的塔沃游戏账号"), os::ui::kControlStateNormal);
  pelkoLoginButton_->addTarget(this, [this](os::ui::Control*, unsigned) { loginPelko(); },
                               os::ui::kControlEventTouchUpInside);
  addSubview(pelkoLoginButton_);
  // The actions call this view's own methods, which look up the delegate at the time of the tap,
  // so it may be set after construction. The flag clears the caption's background and lets the
  // grey set below show through.
  parts_.build(this,
               {{"新浪微博", "login_thirdparty_sina.png", 80, 54, [this] { loginSina(); }},
                {"QQ", "login_thirdparty_qq.png", 80, 54, [this] { loginQQ(); }},
                {"凯罗诺", "login_thirdparty_kyrano.png", 80, 54, [this] { loginKyrano(); }}},
               true, [this] { dismiss(); });
  setBackgroundColor(os::ui::Color::rgba(246 / 255.0, 246 / 255.0, 246 / 255.0, 1));
  layer()->setCornerRadius(8);
  // Without clipping, subviews could paint over the rounded corners.
  setClipsToBounds(true);
}

void KYFirstLoginView::loginFast() {
  // The weak pointer is read on each tap; when it is empty the tap has no effect.
  if (KYFirstLoginViewDelegate* d = delegate_.get()) d->loginFast();
}
void KYFirstLoginView::loginPelko() {
  // The button called pelko here reaches the delegate as loginWithTarvo.
  if (KYFirstLoginViewDelegate* d = delegate_.get()) d->loginWithTarvo();
}
void KYFirstLoginView::loginSina() {
  if (KYFirstLoginViewDelegate* d = delegate_.get()) d->loginWithSina();
}
void KYFirstLoginView::loginQQ() {
  if (KYFirstLoginViewDelegate* d = delegate_.get()) d->loginWithQQ();
}
void KYFirstLoginView::loginKyrano() {
  if (KYFirstLoginViewDelegate* d = delegate_.get()) d->loginWithKyrano();
}
void KYFirstLoginView::dismiss() {
  if (KYFirstLoginViewDelegate* d = delegate_.get()) d->loginDismissButtonTapped();
}

os::ui::View* KYFirstLoginView::hitTest(os::ui::Point point) {
  // The base looks for a hit first, and the parts only reinterpret its answer.
  return parts_.hitTest(this, KYBaseView::hitTest(point), point);
}

void KYFirstLoginViewIphone::layoutWithInterfaceOrientation(int orientation) {
  // The base runs first, so the frames set afterwards are the ones that stay.
  KYFirstLoginView::layoutWithInterfaceOrientation(orientation);
  // The phone has its own logo picture, which replaces the one from the constructor.
  KYLoginEntryParts::layout(this, false, logoImageView_.get(), "login_logo_big_iphone.png", fastLoginButton_.get(),
                            pelkoLoginButton_.get(), parts_);
}

void KYFirstLoginViewIpad::layoutWithInterfaceOrientation(int orientation) {
  KYFirstLoginView::layoutWithInterfaceOrientation(orientation);
  // The orientation goes to the base only; the tablet's frames are the same for every value.
  KYLoginEntryParts::layout(this, true, logoImageView_.get(), "", fastLoginButton_.get(), pelkoLoginButton_.get(),
                            parts_);
}
