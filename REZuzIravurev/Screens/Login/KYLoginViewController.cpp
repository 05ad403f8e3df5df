/*
 * Decides how a player gets into an account and follows each way to its end. The list given at
 * construction picks the view, remembered accounts or first login, and deleting the last account
 * switches to the latter. A picked account with a token is checked by the login manager;
 * handleAuth takes the reply and finishes, reports a failure, or falls back to reAuth. The quick
 * start runs through guestLoginGuide, an alert, the saved picture and a short pause before the
 * page closes.
 */
#include "REZuzIravurev/Screens/Login/KYLoginViewController.h"

#include "REZuzIravurev/Core/KYReplyVerdict.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Login/KYLoginManager.h"
#include "REZuzIravurev/Screens/KYSDKRootViewController.h"
#include "REZuzIravurev/Screens/Login/KYLoginExtViewController.h"
#include "REZuzIravurev/Screens/Login/KYThirdPartyLoginViewController.h"
#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/RunLoop.h"
#include "os/runtime/Runtime.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/Window.h"

using os::Ref;

namespace {

// A text value of an entry; none when absent or null.
std::optional<std::string> entryText(const os::Dictionary* entry, std::string_view key) {
  // A null dictionary counts as one without the key, so callers can pass a reference that may be
  // empty.
  if (!entry) return std::nullopt;
  Ref<os::Object> value = entry->object(key);
  if (!value || os::as<os::Null>(value)) return std::nullopt;
  return os::textOf(value);
}

bool networkDown() { return KYUtil::currentNetworkStatus() == os::net::Reachability::Status::NotReachable; }

// Null when the application has no window, so callers test the result before using it.
os::ui::View* loginFirstWindow() {
  const auto& windows = os::ui::Application::shared().windows();
  return windows.empty() ? nullptr : windows.front();
}

}  // namespace

void KYLoginViewController::registerRuntimeClass() {
  // The login manager is given these names as text, with one colon for each argument. A name
  // changed here must change in the matching call too.
  static os::Registration registration = os::runtime::ClassBuilder<KYLoginViewController>("KYLoginViewController")
                                             .method("handleAuth:userInfo:", &KYLoginViewController::handleAuth)
                                             .method("guestLoginGuide:", &KYLoginViewController::guestLoginGuide)
                                             .method("close", &KYLoginViewController::close)
                                             .registerClass();
}

// nickNames_ is never null, so its count needs no check elsewhere. madeWithList_ records whether
// the list had entries at the start and stays true even after the last one is deleted.
KYLoginViewController::KYLoginViewController(const Ref<os::Array>& nickNames)
    : nickNames_(nickNames ? nickNames->copy() : os::Array::make()), madeWithList_(nickNames && nickNames->count() > 0) {
  registerRuntimeClass();
}

void KYLoginViewController::loadView() { KYBaseViewController::loadView(); }

void KYLoginViewController::placeEntryView(KYBaseView* entry, KYButton* dismissButton) {
  // With all four margins flexible the view keeps its size and stays centred when the page is
  // resized. The centre itself is set below: a page of 320 x 480 gives 160, 240.
  entry->setAutoresizingMask(os::ui::kFlexibleLeftMargin | os::ui::kFlexibleRightMargin | os::ui::kFlexibleTopMargin |
                             os::ui::kFlexibleBottomMargin);
  view()->addSubview(Ref<os::ui::View>(entry));
  dismissButton->setHidden(!ReZuzIravurev::KyloginCloseButtonShow());
  const os::ui::Rect b = view()->bounds();
  entry->setCenter(os::ui::Point{b.size.width / 2, b.size.height / 2});
}

void KYLoginViewController::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  // This page has no top bar of its own.
  setTopBarView(nullptr);
  // One of the two views is built, and the other pointer stays null; the rest of the class tests
  // these pointers to know which view is showing.
  if (nickNames_->count() > 0) {
    Ref<KYAccountListLoginView> list = KYAccountListLoginView::kyAccountListLoginViewWithAccountList(nickNames_);
    list->setDelegate(this);
    accountListLoginView_ = list.get();
    placeEntryView(list.get(), list->dismissButton());
  } else {
    Ref<KYFirstLoginView> first = KYFirstLoginView::kyFirstLoginView();
    first->setDelegate(this);
    firstLoginView_ = first.get();
    placeEntryView(first.get(), first->dismissButton());
  }
  view()->setBackgroundColor(os::ui::Color::clear());
  if (firstLoginView_) KYMessageTipView::hideOnTopWindowLoading();
}

void KYLoginViewController::deviceOrientationDidChange() {
  KYBaseViewController::deviceOrientationDidChange();
  const int orientation = os::ui::Application::shared().statusBarOrientation();
  if (accountListLoginView_) accountListLoginView_->layoutWithInterfaceOrientation(orientation);
  if (firstLoginView_) firstLoginView_->layoutWithInterfaceOrientation(orientation);
}

void KYLoginViewController::switchToFirstLoginView() {
  // An existing first-login view is reused. A new one is placed before the list is removed, so the
  // page is not left without an entry view.
  if (!firstLoginView_) {
    Ref<KYFirstLoginView> first = KYFirstLoginView::kyFirstLoginView();
    first->setDelegate(this);
    firstLoginView_ = first.get();
    placeEntryView(first.get(), first->dismissButton());
  }
  if (accountListLoginView_) {
    accountListLoginView_->removeFromSuperview();
    // The page's view owned the list, so the pointer must not outlive the removal; a later
    // rotation would otherwise use it.
    accountListLoginView_ = nullptr;
  }
  // placeEntryView sets this only for a new view; a reused one gets its button updated here.
  firstLoginView_->dismissButton()->setHidden(!ReZuzIravurev::KyloginCloseButtonShow());
}

// ---- logging in with a remembered account ----

void KYLoginViewController::loginWithAccount(const Ref<os::Dictionary>& account) {
  // An entry without an id never counts as the current account and goes on to the steps below.
  const std::optional<std::string> userId = entryText(account.get(), "userId");
  // Already logged in as this account: nothing to do (ids compare as text).
  if (madeWithList_ && userId && ReZuzIravurev::loginUin() == userId) {
    close();
    return;
  }
  // Tested after the check above, so choosing the current account closes the page even without a
  // network.
  if (networkDown()) return;
  // From here there are three ways: an entry with a token has it validated, one without a token
  // but of type -1 goes through the quick start again, and the rest go to reAuth.
  const std::optional<std::string> token = entryText(account.get(), "token");
  const int type = ReZuzIravurev::loginTypeOf(account ? account->object("userType").get() : nullptr);
  if (token) {
    // On the first window, so that the manager's end of the request takes it down whatever the
    // reply was.
    if (os::ui::View* window = loginFirstWindow()) os::ui::ProgressOverlay::showOn(window, true);
    KYLoginManager::instance().validateWithUserId(userId.value_or(""), *token, this, "handleAuth:userInfo:");
    return;
  }
  if (type == -1) {
    // With false, guestLoginGuide closes the page at once and offers no recovery picture, even if
    // the reply holds a code.
    loginFastWithRecoveryMode(false);
    return;
  }
  reAuth(entryText(account.get(), "userName").value_or(""), type);
}

void KYLoginViewController::handleAuth(const Ref<os::Dictionary>& result, const Ref<os::Dictionary>& userInfo) {
  os::ui::ProgressOverlay::hideAllOn(view(), true);
  if (os::ui::View* window = loginFirstWindow()) os::ui::ProgressOverlay::hideAllOn(window, true);
  const std::string uid = entryText(userInfo.get(), "uid").value_or("");
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  // Needed only when the token is refused: reAuth takes the user name and the type from this
  // stored entry.
  Ref<os::Dictionary> remembered = facade.getUserInfoByUid(uid);
  Ref<os::Object> code = result ? result->object("error_code") : nullptr;
  // A missing code, or no result at all, means the request itself failed. The player stays on this
  // page and can try again instead of being sent to reAuth.
  if (!code) {
    showError(std::string("请求失败，请重试"));
    return;
  }
  // A code was found, so result is not null from here on.
  if (KYReplyVerdict::isSuccess(KYReplyVerdict::ofCode(code.get()))) {
    // A check whose reply logged the player in itself has completed the login; only one that did
    // not asks for the profile to complete it.
    if (!result->contains("token")) {
      KYLoginManager::instance().getUserInfoWithUserId(uid, entryText(userInfo.get(), "token").value_or(""), this,
                                                       "close");
    }
    if (KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController())
      container->dismiss();
    return;
  }
  reAuth(entryText(remembered.get(), "KR_Platform_UserName").value_or(""),
         ReZuzIravurev::loginTypeOf(remembered ? remembered->object("KR_Platform_UserType").get() : nullptr));
}

// A type above 0 opens the outside-account page: 2, for example, is what loginWithSina uses. Type
// 0 or below opens the account form with the name filled in.
void KYLoginViewController::reAuth(const std::string& userName, int type) {
  if (type > 0) {
    presentOutsideLogin(type);
    return;
  }
  Ref<KYLoginExtViewController> form = os::make<KYLoginExtViewController>();
  // Must come before the push, because the form reads the account when its view loads.
  form->setAccount(userName);
  if (os::ui::NavigationController* nav = navigationController()) nav->pushViewController(form, true);
}

void KYLoginViewController::presentOutsideLogin(int type) {
  // The page goes over the game's controller, not this one; without such a controller nothing
  // happens.
  os::ui::ViewController* presenter = gameViewController();
  if (!presenter) return;
  presenter->presentViewController(os::make<KYThirdPartyLoginViewController>(type), true);
}

// ---- the quick start and its recovery picture ----

void KYLoginViewController::loginFast() { loginFastWithRecoveryMode(true); }

void KYLoginViewController::loginFastWithRecoveryMode(bool recoveryMode) {
  if (networkDown()) return;
  // Kept in a member because the reply comes through a separate callback, where guestLoginGuide
  // reads it. A call made offline leaves the earlier value.
  isRecoveryMode_ = recoveryMode;
  KYLoginManager::instance().guestLoginWithCallBackTarget(this, "guestLoginGuide:");
}

void KYLoginViewController::guestLoginGuide(const Ref<os::Dictionary>& result) {
  // The picture is offered only when the reply holds a code and recovery mode is on; otherwise the
  // page closes directly.
  if (result && entryText(result.get(), "recoveryCode") && isRecoveryMode_) {
    // The alert is answered later, so the reply is copied for saveRestoreImage to read then.
    guestUserInfo_ = result->copy();
    Ref<os::ui::AlertView> alert = os::ui::AlertView::make(
        "将以试玩账号进入游戏",
        "为了保障账号安全,建议尽快升级为正式账号.我们将把试玩账号的恢复码,以图片形式存到设备的相册中,以方便您找回账号",
        this, std::nullopt, {"OK"});
    alert->show();
    return;
  }
  close();
}

void KYLoginViewController::alertViewClickedButtonAtIndex(os::ui::AlertView*, int) {
  // The alert has one button, so the index does not matter. An empty dictionary means no code is
  // waiting to be saved.
  if (guestUserInfo_ && guestUserInfo_->count() > 0) saveRestoreImage();
}

void KYLoginViewController::saveRestoreImage() {
  Ref<os::Dictionary> info = os::Dictionary::make();
  info->setText("uid", entryText(guestUserInfo_.get(), "uid").value_or(""));
  // The key changes here: the reply calls the code "recoveryCode", the picture manager reads
  // "restoreId".
  info->setText("restoreId", entryText(guestUserInfo_.get(), "recoveryCode").value_or(""));
  info->setText("appName", ReZuzIravurev::defaultPlatform().appName());
  KYRestoreImageManager::sharedInstance().saveRestoreImageToPhotoAlbumWithInfo(*info, this);
}

void KYLoginViewController::savedPhotoImage(const Ref<os::ui::Image>&, const Ref<os::Error>& error) {
  // The picture is saved (or not): the code is not kept any longer.
  guestUserInfo_ = os::Dictionary::make();
  KYMessageTipView::showInTopWindowWithMessage(std::string(error ? "恢复码图片保存失败!" : "恢复码图片保存成功!"));
  // Touches stay blocked for the 1.9 seconds before the page closes, so the message can be read
  // and no other login is started from this page meanwhile.
  view()->setUserInteractionEnabled(false);
  // The timer holds a counted reference, which keeps the page alive until guestLoginCallBack has
  // run.
  Ref<KYLoginViewController> self(this);
  os::RunLoop::main().after(kFreezeSeconds, [self] { self->guestLoginCallBack(); });
}

void KYLoginViewController::guestLoginCallBack() {
  ifComplete();
  close();
}

void KYLoginViewController::ifComplete() { KYLoginManager::instance().ifComplete(); }

// ---- the other buttons ----

void KYLoginViewController::loginWithTarvo() {
  // No account is set, so the form opens without a name filled in.
  if (os::ui::NavigationController* nav = navigationController())
    nav->pushViewController(os::make<KYLoginExtViewController>(), true);
}

void KYLoginViewController::loginDismissButtonTapped() {
  // Unlike the container's own button this reports nothing to the game.
  if (KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController())
    container->dismiss();
}

void KYLoginViewController::loginViewDidDeleteAccount(const Ref<os::Dictionary>& account, int index) {
  if (std::optional<std::string> userId = entryText(account.get(), "userId"))
    ReZuzIravurev::defaultPlatform().deleteAccount(*userId);
  // The stored account goes by its id, the row by its index. An index outside the list leaves the
  // list as it is; deleting index 0 of a single entry empties it and brings up the first login.
  if (index >= 0 && static_cast<std::size_t>(index) < nickNames_->count())
    nickNames_->removeAt(static_cast<std::size_t>(index));
  if (nickNames_->count() == 0) switchToFirstLoginView();
}
