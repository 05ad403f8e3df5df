/*
 * Checks a temporary account's recovery code with the account server and tells the delegate the
 * outcome. startLoadWithUid signs and sends the request, and the request's callbacks turn a reply,
 * a refusal or a failure into one call of report. The reported_ flag keeps the closing
 * requestDidEnd from reporting a second time.
 */
#include "REZuzIravurev/Screens/Login/KYRestoreTempAccountManager.h"

#include "REZuzIravurev/Core/KYReplyVerdict.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Login/KYLoginManager.h"
#include "REZuzIravurev/Utility/KYUtil.h"

KYRestoreTempAccountManager::~KYRestoreTempAccountManager() {
  if (krrequest_) {
    // The delegate is cut first, so that disconnecting cannot call back into an object being
    // destroyed.
    krrequest_->setDelegate(nullptr);
    krrequest_->disconnect();
  }
}

void KYRestoreTempAccountManager::startLoadWithUid(const std::string& uid, const std::string& recoveryCode) {
  os::Ref<os::Dictionary> params = os::Dictionary::make();
  params->setText("recovery_code", recoveryCode);
  params->setText("user_id", uid);
  params->setText("app_id", std::to_string(ReZuzIravurev::defaultPlatform().appId()));
  params->setText("t", std::to_string(KYUtil::getTimes()));
  // Signing reads the four values back from the dictionary, so it must follow them.
  resetLoaingInfoWith(*params);
  // A request still running from an earlier call can no longer report here.
  if (krrequest_) krrequest_->setDelegate(nullptr);
  reported_ = false;
  krrequest_ = KYRequest::requestWithURL(KYLoginManager::accountServer() + "m/api/checkRecoveryCode", "POST", params,
                                         this);
  krrequest_->connect();
}

void KYRestoreTempAccountManager::resetLoaingInfoWith(os::Dictionary& params) const {
  auto value = [&](const char* key) { return os::textOf(params.object(key)); };
  // The values are joined without separators, in this order, with the app key last: "7", "42",
  // "AB" and "100" give "742AB100" and then the key. Another order gives another signature.
  params.setText("sign", KYUtil::UtilMD5(value("app_id") + value("user_id") + value("recovery_code") + value("t") +
                                         ReZuzIravurev::defaultPlatform().appKey()));
}

void KYRestoreTempAccountManager::report(bool success, const os::Ref<os::Dictionary>& reply,
                                         const std::string& message) {
  // Set before the delegate is called: if the delegate starts a new load, that load's reset to
  // false must stand.
  reported_ = true;
  if (KYRestoreTempAccountManagerDelegate* d = delegate_.get()) d->loadingEndSuccess(success, reply, message);
}

void KYRestoreTempAccountManager::requestDidFinishLoadingWithResult(KYRequest&, const os::Ref<os::Dictionary>& result) {
  if (!result) return report(false, result, "网络连接错误");
  if (!KYReplyVerdict::isSuccess(KYReplyVerdict::of(result.get())))
    return report(false, result, os::stringOf(result->object("msg")));
  report(true, result, "恢复码验证成功!");
}

void KYRestoreTempAccountManager::requestDidFailWithError(KYRequest&, const os::Ref<os::Error>& error) {
  // A refused code arrives here with the server's reply; a transport failure without one.
  os::Ref<os::Dictionary> reply =
      error && error->userInfo() ? os::cast<os::Dictionary>(error->userInfo()->object("error")) : nullptr;
  if (reply) return report(false, reply, os::stringOf(reply->object("msg")));
  report(false, nullptr, "网络连接错误");
}

void KYRestoreTempAccountManager::requestDidEnd(KYRequest& request) {
  // Catches a request that ended without any result or error. The end of a replaced request is
  // ignored.
  if (&request != krrequest_.get() || reported_) return;
  report(false, nullptr, "网络连接错误");
}
