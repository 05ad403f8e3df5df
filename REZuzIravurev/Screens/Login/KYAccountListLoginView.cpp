/*
 * Puts the account drop-down, the login button and the shared entry parts into one rounded panel
 * and turns taps into delegate calls. The drop-down reports a choice to this view, which remembers
 * it until the login button sends it on. The other login buttons and the close button go straight
 * to the delegate and ignore the selection. Frames come from KYLoginEntryParts::layout, called by
 * the device variants.
 */
#include "REZuzIravurev/Screens/Login/KYAccountListLoginView.h"

#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "os/ui/Application.h"
#include "os/ui/Layer.h"

using os::Ref;
using os::ui::Rect;

Ref<KYAccountListLoginView> KYAccountListLoginView::kyAccountListLoginViewWithAccountList(const Ref<os::Array>& list) {
  return makeForDevice<KYAccountListLoginView, KYAccountListLoginViewIpad, KYAccountListLoginViewIphone>(Rect(), list);
}

// Subviews are made with empty frames, to be filled in by the variant's layout. With an empty list
// selectedAccount_ stays null and selectedIndex_ stays 0.
KYAccountListLoginView::KYAccountListLoginView(const Rect& frame, const Ref<os::Array>& accountList)
    : KYBaseView(frame), uiGenerator_(KYUIGenerator::kyUIGenerator()) {
  logoImageView_ = uiGenerator_->kyImageViewWithImage(nullptr, Rect());
  addSubview(logoImageView_);
  accountSelectView_ = os::make<KYAccountSelectView>(Rect(), accountList);
  accountSelectView_->setAccountDelegate(this);
  addSubview(accountSelectView_);
  loginButton_ = uiGenerator_->kyTypeButtonWithFrame(Rect(), 0, "登录");
  loginButton_->addTarget(this, [this](os::ui::Control*, unsigned) { login(); }, os::ui::kControlEventTouchUpInside);
  addSubview(loginButton_);
  // Each entry ties a title and an image to the method its tap runs; the last argument is the
  // close button's action.
  parts_.build(this,
               {{"塔沃游戏", "login_thirdparty_tarvo.png", 70, 45, [this] { loginPelko(); }},
                {"新浪微博", "login_thirdparty_sina.png", 75, 45, [this] { loginSina(); }},
                {"QQ", "login_thirdparty_qq.png", 70, 45, [this] { loginQQ(); }},
                {"凯罗诺", "login_thirdparty_kyrano.png", 70, 45, [this] { loginKyrano(); }}},
               false, [this] { dismiss(); });
  setBackgroundColor(os::ui::Color::rgba(246 / 255.0, 246 / 255.0, 246 / 255.0, 1));
  layer()->setCornerRadius(8);
  // Without clipping, subviews would draw over the rounded corners.
  setClipsToBounds(true);
  // The drop-down shows its first entry; the login button uses it until another is chosen.
  if (accountSelectView_->accountList()->count() > 0)
    selectedAccount_ = os::cast<os::Dictionary>(accountSelectView_->accountList()->at(0));
}

// Account and index are stored together so that both describe the same entry; nothing is sent to
// the delegate until login().
void KYAccountListLoginView::accountSelectViewDidSelectAccount(KYAccountSelectView*, const Ref<os::Dictionary>& account,
                                                               int index) {
  selectedAccount_ = account;
  selectedIndex_ = index;
}

void KYAccountListLoginView::accountSelectViewDidDeleteAccount(KYAccountSelectView*, const Ref<os::Dictionary>& account,
                                                               int index) {
  if (KYAccountListLoginViewDelegate* d = delegate_.get()) d->loginViewDidDeleteAccount(account, index);
}

// Sends the remembered account, which is null if the list was empty at construction and nothing
// has been chosen since.
void KYAccountListLoginView::login() {
  if (KYAccountListLoginViewDelegate* d = delegate_.get()) d->loginWithAccount(selectedAccount_);
}
// Despite its name, this reaches the delegate as loginWithTarvo.
void KYAccountListLoginView::loginPelko() {
  if (KYAccountListLoginViewDelegate* d = delegate_.get()) d->loginWithTarvo();
}
void KYAccountListLoginView::loginSina() {
  if (KYAccountListLoginViewDelegate* d = delegate_.get()) d->loginWithSina();
}
void KYAccountListLoginView::loginQQ() {
  if (KYAccountListLoginViewDelegate* d = delegate_.get()) d->loginWithQQ();
}
void KYAccountListLoginView::loginKyrano() {
  if (KYAccountListLoginViewDelegate* d = delegate_.get()) d->loginWithKyrano();
}
void KYAccountListLoginView::dismiss() {
  if (KYAccountListLoginViewDelegate* d = delegate_.get()) d->loginDismissButtonTapped();
}

// The normal hit test runs first, and parts_ then decides the final view from that result and the
// point.
os::ui::View* KYAccountListLoginView::hitTest(os::ui::Point point) {
  return parts_.hitTest(this, KYBaseView::hitTest(point), point);
}

// The orientation goes to the base class only; the shared layout does not receive it. The false
// selects the phone's arrangement, where the tablet passes true and a different logo image.
void KYAccountListLoginViewIphone::layoutWithInterfaceOrientation(int orientation) {
  KYAccountListLoginView::layoutWithInterfaceOrientation(orientation);
  KYLoginEntryParts::layout(this, false, logoImageView_.get(), "login_logo_big_iphone.png", accountSelectView_.get(),
                            loginButton_.get(), parts_);
}

void KYAccountListLoginViewIpad::layoutWithInterfaceOrientation(int orientation) {
  KYAccountListLoginView::layoutWithInterfaceOrientation(orientation);
  KYLoginEntryParts::layout(this, true, logoImageView_.get(), "login_logo_big.png", accountSelectView_.get(),
                            loginButton_.get(), parts_);
}
