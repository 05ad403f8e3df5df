// The facade's screen entries: the account centre, its forum tab and customer service in a
// screen container, the game help page, closing the open page, the floating icon, the profile
// changes through the settings data manager, screen shots, local notifications.
#include <cmath>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Screens/KYGameHelpView.h"
#include "REZuzIravurev/Screens/KYSDKRootViewController.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UserCenter/KYMYSettingDataManager.h"
#include "REZuzIravurev/UserCenter/KYUserCenterViewController.h"
#include "os/foundation/Log.h"
#include "os/foundation/RunLoop.h"
#include "os/services/LocalNotifications.h"
#include "os/ui/Button.h"
#include "os/ui/ImageContext.h"

using os::Ref;

namespace {

// The facade as the settings data manager's delegate.
class FacadeSettingDelegate : public KYMYSettingDataManagerDelegate {
 public:
  void loadingSuccess(bool success, const Ref<os::Object>& result, const std::optional<std::string>& error,
                      int type) override {
    // Answers go on to the one default facade, so this object needs no state.
    ReZuzIravurev::defaultPlatform().loadingSuccess(success, result, error, type);
  }
};

// The static lives until the program ends, so the address given to the settings manager does not
// go stale between requests.
FacadeSettingDelegate& facadeSettingDelegate() {
  static FacadeSettingDelegate delegate;
  return delegate;
}

// A new container around `page` with its dismiss button, shown from the main queue.
int openInContainer(ReZuzIravurev& facade, std::function<Ref<os::ui::ViewController>()> makePage) {
  // Without a login the account page opens instead and makePage is not run. The caller learns of
  // it from the result code.
  if (ReZuzIravurev::getCurrentLoginState() == ReZuzIravurev::kNotLoggedIn) {
    facade.KyEnterAccountManage();
    return kKyResultNotLoggedIn;
  }
  // The page is built inside the posted closure, so controllers are created on the main loop even
  // if the caller is elsewhere. kKyResultDone therefore means the page is queued, not yet visible.
  os::RunLoop::main().post([makePage] {
    Ref<KYSDKRootViewController> container = os::make<KYSDKRootViewController>(makePage());
    container->setHideDismissButton(false);
    container->show();
  });
  return kKyResultDone;
}

}  // namespace

// This differs from KyEnterDiscuzPage only in the constructor's argument: 0 here, 1 for the forum
// tab.
int ReZuzIravurev::KyEnterUserSetting() {
  return openInContainer(*this, [] { return Ref<os::ui::ViewController>(os::make<KYUserCenterViewController>(0)); });
}

int ReZuzIravurev::KyEnterDiscuzPage() {
  return openInContainer(*this, [] { return Ref<os::ui::ViewController>(os::make<KYUserCenterViewController>(1)); });
}

int ReZuzIravurev::KyEnterCustomerService() {
  return openInContainer(*this, [] { return Ref<os::ui::ViewController>(KYUserCenterViewController::initWithBBSService(true)); });
}

// Unlike the account centre's entries this one needs no login and uses no container. It presents
// at once on the calling thread, so call it from the main thread.
int ReZuzIravurev::kyEnterGameHelpWithUrlString(const std::optional<std::string>& url) {
  Ref<KYGameHelpWebViewController> page = os::make<KYGameHelpWebViewController>(url);
  if (os::ui::ViewController* game = KYBaseViewController::gameViewController()) game->presentViewController(page, true);
  return kKyResultDone;
}

int ReZuzIravurev::KySendCloseSettingView() {
  os::NotificationCenter::defaultCenter().post(KYCloseSettingViewNotice);
  return kKyResultDone;
}

// The view is returned without being added anywhere; the caller places it in its own hierarchy.
// The button is its own target and the closure captures nothing, so no other object has to outlive
// it.
Ref<os::ui::View> ReZuzIravurev::KySettingIconPoint(const os::ui::Point& point) {
  Ref<os::ui::View> holder = os::ui::View::make(os::ui::Rect(point.x, point.y, 50, 50));
  Ref<os::ui::Button> button = os::ui::Button::make(os::ui::ButtonType::Custom, os::ui::Rect(0, 0, 50, 50));
  button->setImage(KYResourceBundle::image("bbs_tarvo_icon.png"), os::ui::kControlStateNormal);
  // The insets leave a 31 by 20 area for the icon: right is 50 - 9 - 31 = 10 and bottom is 50 - 15
  // - 20 = 15.
  button->setImageEdgeInsets(os::ui::EdgeInsets{15, 9, 50 - 15 - 20, 50 - 9 - 31});
  button->addTarget(button.get(), [](os::ui::Control*, unsigned) { ReZuzIravurev::defaultPlatform().KyEnterUserSetting(); },
                    os::ui::kControlEventTouchUpInside);
  holder->addSubview(button);
  return holder;
}

// ---- profile changes ----

KYMYSettingDataManager& ReZuzIravurev::SettingDataManagerInstance() {
  // Created at first use and then shared by nickname and avatar changes, which is why each of them
  // sets the delegate before its request.
  static Ref<KYMYSettingDataManager> manager = KYMYSettingDataManager::make();
  return *manager;
}

// The name and completion are stored before the request starts, so even an immediate answer finds
// them. There is one slot for each: a second call before the first answer replaces both. Without a
// name nothing is sent and the completion is not called.
void ReZuzIravurev::changeNickName(const std::optional<std::string>& nickName, Completion completion) {
  if (!nickName) {
    os::log("nickname is nil");
    return;
  }
  KYMYSettingDataManager& manager = SettingDataManagerInstance();
  manager.setDelegate(&facadeSettingDelegate());
  pendingNickName_ = nickName;
  nickNameCompletion_ = std::move(completion);
  manager.changeNickname(*nickName);
}

void ReZuzIravurev::changeAvator(const Ref<os::ui::Image>& image, Completion completion) {
  if (!image) {
    os::log("avator is nil");
    return;
  }
  KYMYSettingDataManager& manager = SettingDataManagerInstance();
  manager.setDelegate(&facadeSettingDelegate());
  // Kept apart from the nickname's completion, so one change of each kind can be under way
  // together. A second avatar change replaces this one.
  avatarCompletion_ = std::move(completion);
  manager.uploadAvater(image);
}

// The type decides whose completion runs, so an avatar's answer does not set off the nickname's.
void ReZuzIravurev::loadingSuccess(bool success, const Ref<os::Object>& result, const std::optional<std::string>& error,
                                   int type) {
  if (nickNameCompletion_ && type == KYMYSettingDataManager::kChangeNickname) {
    if (success) {
      // The local name changes only once the server has accepted it, and before the account list
      // is updated.
      setNickname(pendingNickName_);
      updateAccountList();
    }
    // The call goes through a copy because the handler may start another change, which would
    // replace the stored function while it is running.
    Completion handler = nickNameCompletion_;  // kept for later answers
    handler(success, result, error);
  }
  if (avatarCompletion_ && type == KYMYSettingDataManager::kUploadAvatar) {
    Completion handler = avatarCompletion_;
    handler(success, result, error);
  }
}

// ---- utilities ----

Ref<os::ui::Image> ReZuzIravurev::KyGetScreenShot() { return os::ui::ImageContext::keyWindowImage(); }

Ref<os::ui::Image> ReZuzIravurev::KyGetViewCapture(const os::ui::View* view, const os::ui::Rect& captureRect) {
  return os::ui::ImageContext::imageOfView(view, captureRect.size, 1.0);
}

// The result is the scheduler's own answer. NaN and infinite delays are refused before it is
// asked; zero and negative ones are passed on to it.
bool ReZuzIravurev::KySetLocalNotification(double seconds, const std::string& alertBody) {
  if (!std::isfinite(seconds)) return false;
  os::services::LocalNotification notification;
  notification.fireAfter = seconds;
  notification.alertBody = alertBody;
  notification.alertAction = "打开";
  notification.badgeNumber = 0;
  notification.defaultSound = true;
  notification.repeats = false;
  return os::services::LocalNotifications::shared().schedule(notification);
}

// This acts on the same shared service that KySetLocalNotification schedules with, and also sets
// the icon's badge back to 0.
void ReZuzIravurev::KyCancelAllLocalNotification() {
  os::services::LocalNotifications& notifications = os::services::LocalNotifications::shared();
  notifications.setApplicationBadgeNumber(0);
  notifications.cancelAll();
}
