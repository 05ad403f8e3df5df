/*
 * The controller is the delegate of its form, of both text fields and of the closing alert. A
 * submit passes the network test and checkUID, then goes to the login manager, which answers
 * through the method registered as "retrieveEnd:". That method shows the server's message, closes
 * the page, or raises an alert whose buttons lead to the game or to the account centre.
 */
#include "REZuzIravurev/Screens/Login/KYRetrieveTempAccountViewController.h"

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Login/KYLoginManager.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/RunLoop.h"
#include "os/runtime/Runtime.h"
#include "os/text/Regex.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"

namespace {

// A pattern that does not compile counts as no match, so the input is refused.
bool matchesWhole(const char* pattern, const std::string& text) {
  std::optional<os::text::Regex> regex = os::text::Regex::compile(pattern);
  return regex && regex->fullMatch(text);
}

}  // namespace

// The static registers the class once, however many controllers are built. The text "retrieveEnd:"
// must stay equal to the name submitWithUID passes on.
void KYRetrieveTempAccountViewController::registerRuntimeClass() {
  static os::Registration registration =
      os::runtime::ClassBuilder<KYRetrieveTempAccountViewController>("KYRetrieveTempAccountViewController")
          .method("retrieveEnd:", &KYRetrieveTempAccountViewController::retrieveEnd)
          .method("close", &KYRetrieveTempAccountViewController::close)
          .registerClass();
}

KYRetrieveTempAccountViewController::KYRetrieveTempAccountViewController() { registerRuntimeClass(); }

void KYRetrieveTempAccountViewController::loadView() {
  KYBaseViewController::loadView();
  os::Ref<KYRetrieveTempAccountView> form = KYRetrieveTempAccountView::kyRetrieveTempAccountView();
  form->setDelegate(this);
  view()->addSubview(form);
  // The raw pointer stays valid after the local reference ends because the page's view now holds
  // the form.
  view_ = form.get();
}

void KYRetrieveTempAccountViewController::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  view_->topBar()->setTitle("找回临时账号");
  view_->accountUIDTextField()->setDelegate(this);
  view_->retrieveCodeTextField()->setDelegate(this);
}

void KYRetrieveTempAccountViewController::deviceOrientationDidChange() {
  KYBaseViewController::deviceOrientationDidChange();
  // view_ is null until loadView has run.
  if (view_) view_->layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
}

// Empty texts are tested before malformed ones, so the player sees the more exact message. "0123"
// fails as a UID for its leading zero, and "1234567" fails as a code for having seven digits, not
// eight.
bool KYRetrieveTempAccountViewController::checkUID(const std::string& uid, const std::string& recoveryCode) {
  const char* message = nullptr;
  if (uid.empty())
    message = "请输入UID";
  else if (recoveryCode.empty())
    message = "请输入恢复码";
  else if (!matchesWhole("^[1-9]\\d*$", uid))
    message = "UID输入不正确";
  else if (!matchesWhole("^\\d{8}$", recoveryCode))
    message = "恢复码输入不正确";
  if (message) showError(std::string(message));
  return message == nullptr;
}

void KYRetrieveTempAccountViewController::submitWithUID(const std::string& uid, const std::string& retrieveCode) {
  if (KYUtil::currentNetworkStatus() == os::net::Reachability::Status::NotReachable) return;
  if (!checkUID(uid, retrieveCode)) return;
  KYLoginManager::instance().restoreAccountWithUid(uid, retrieveCode, this, "retrieveEnd:");
}

void KYRetrieveTempAccountViewController::retrieveEnd(const os::Ref<os::Dictionary>& result) {
  if (auto error = result ? os::cast<os::Error>(result->object("error_info")) : nullptr) {
    // Code 0 ends the attempt without a message, and the page stays open.
    if (error->code() == 0) return;
    // The server's reply the error carries, if any: transport and parse errors carry none.
    os::Ref<os::Dictionary> reply = error->userInfo() ? os::cast<os::Dictionary>(error->userInfo()->object("error")) : nullptr;
    if (!reply) return;
    showError(os::stringOf(reply->object("msg")));
    return;
  }
  if (ReZuzIravurev::KyToastHide()) {
    close();
    return;
  }
  // There is no cancel title, so the listed buttons count from 0: entering the game is 0,
  // completing the account is 1. alertViewClickedButtonAtIndex relies on this order.
  os::Ref<os::ui::AlertView> alert =
      os::ui::AlertView::make("账号恢复成功", "为了保障账号安全，建议尽快完善为正式账号（支持手机、邮箱、微博、QQ等）", this,
                              std::nullopt, {"进入游戏", "完善账号"});
  alert->show();
}

void KYRetrieveTempAccountViewController::alertViewClickedButtonAtIndex(os::ui::AlertView*, int index) {
  if (index == 1) {
    os::NotificationCenter::defaultCenter().post(KYCloseSettingViewNotice, nullptr);
    // The account centre is asked for in a later turn of the main loop, after the notice has been
    // posted. The closure captures nothing, so it does not need this page to be alive.
    os::RunLoop::main().post([] { ReZuzIravurev::defaultPlatform().KyEnterUserSetting(); });
  } else if (index == 0) {
    close();
  }
}

void KYRetrieveTempAccountViewController::kyTopBarButtonDidTapped(int index) {
  if (index != 1) return;
  if (view_) view_->dismissKeyboard();
  if (os::ui::NavigationController* nav = navigationController()) nav->popViewController(true);
}

bool KYRetrieveTempAccountViewController::textFieldShouldReturn(os::ui::TextField* field) {
  if (!view_) return true;
  if (field == view_->accountUIDTextField())
    view_->retrieveCodeTextField()->becomeFirstResponder();
  else if (field == view_->retrieveCodeTextField())
    view_->submit();
  return true;
}
