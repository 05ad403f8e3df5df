/*
 * Sends the account-setting requests and turns their replies into loadingSuccess calls on the
 * delegate. Each setting operation builds its parameters and goes through start, which records
 * type_, and connectWithUrl, which lets go of the previous request and posts the new one. The
 * callbacks report under the current type_, so the previous request has to be silenced before a
 * new one goes out. Sending a code stores the number or address in stringInfo_, and the matching
 * check reads it back, so the two calls must come in that order. answered_ keeps requestDidEnd
 * from reporting a request a second time.
 */
#include "REZuzIravurev/UserCenter/KYMYSettingDataManager.h"

#include <cctype>

#include "REZuzIravurev/Core/KYReplyVerdict.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "os/ui/Application.h"
#include "os/ui/Image.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/Window.h"
#include "os/values/ValueConversion.h"

namespace {

std::string settingsServer() { return os::Settings::instance().getString("platform.accountServer"); }

// Null when the application has no window; the overlay methods then do nothing.
os::ui::Window* settingsFirstWindow() {
  const auto& windows = os::ui::Application::shared().windows();
  return windows.empty() ? nullptr : windows.front();
}

// The reply's "msg", else its "message"; none when it has neither.
std::optional<std::string> replyMessage(const os::Dictionary& reply) {
  if (os::Ref<os::Object> m = reply.object("msg")) return os::textOf(m);
  if (os::Ref<os::Object> m = reply.object("message")) return os::textOf(m);
  return std::nullopt;
}

}  // namespace

KYMYSettingDataManager::~KYMYSettingDataManager() { releaseRequest(); }

// A copy shares the request its parent had running: only the manager that sent a request may
// silence it, or a pushed page's first send (or its going away) would drop the parent's answer.
void KYMYSettingDataManager::releaseRequest() {
  if (request_ && request_->delegate() == this) request_->setDelegate(nullptr);
  request_ = nullptr;
}

// type_ and answered_ are not copied and start at their defaults. The shared request keeps the
// delegate it had, so its answer still goes to the manager that sent it and not to the copy.
os::Ref<KYMYSettingDataManager> KYMYSettingDataManager::copy() const {
  os::Ref<KYMYSettingDataManager> other = make();
  other->accountInfo_ = accountInfo_;
  other->stringInfo_ = stringInfo_;
  other->delegate_ = delegate_.get();
  other->request_ = request_;
  return other;
}

void KYMYSettingDataManager::connectWithUrl(const std::string& url, const os::Ref<os::Dictionary>& params) {
  // The two parts are joined as they stand, without a slash between them, so for a path such as
  // "m/api/updatePwd" the configured base has to end in one.
  const std::string full = url.find("://") == std::string::npos ? settingsServer() + url : url;
  // The old request is let go before answered_ is cleared; a late answer from it would otherwise
  // be taken for the answer to the new request and be reported under its type.
  releaseRequest();
  answered_ = false;
  request_ = KYRequest::requestWithURL(full, "POST", params, this);
  // connect comes after the assignment because requestDidEnd compares its argument with request_:
  // a request that ends while connect is still running is recognised only if it is already stored.
  request_->connect();
}

void KYMYSettingDataManager::start(int type, const std::string& path, const os::Ref<os::Dictionary>& params) {
  // The overlay is posted before the request is sent, so the hiding posted by a request that ends
  // at once is queued behind it.
  if (type == kChangePassword || type == kCompleteAccount) showActivityView();
  type_ = type;
  connectWithUrl(path, params);
}

void KYMYSettingDataManager::uploadAvater(const os::Ref<os::ui::Image>& image) {
  os::Ref<os::Dictionary> params = KYUtil::getSign();
  // Without an image the request is still sent, just without the "avatar" field.
  if (image) params->set("avatar", image);
  start(kUploadAvatar, "m/api/uploadHeadImg", params);
}

void KYMYSettingDataManager::bangingNewMoblie(const std::string& number) {
  // Each send overwrites the stored number, so the later check goes out with the number of the
  // latest send. The e-mail, nick-name and user-name operations write to the same field, so none
  // of them may come between a send and its check.
  stringInfo_ = number;
  os::Ref<os::Dictionary> params = KYUtil::getSign();
  params->setText("mobile_number", number);
  start(kSendMobileCaptcha, "m/api/sendPhoneCaptcha", params);
}

bool KYMYSettingDataManager::sendMobileCode(const std::string& code, bool binding,
                                            const std::optional<std::string>& oldMobile) {
  // A false return means that no request was made and no delegate call will follow, so the caller
  // has to handle this case itself.
  if (!stringInfo_) return false;
  os::Ref<os::Dictionary> params = KYUtil::getSign();
  params->setText("mobile_number", *stringInfo_);
  params->setText("verification_code", code);
  if (oldMobile) params->setText("old_mobile_number", *oldMobile);
  params->setText("bind_flag", binding ? "1" : "0");
  start(kCheckMobileCaptcha, "m/api/checkPhoneCaptcha", params);
  return true;
}

void KYMYSettingDataManager::bangingNewEmail(const std::string& address) {
  stringInfo_ = address;
  os::Ref<os::Dictionary> params = KYUtil::getSign();
  params->setText("email", address);
  start(kSendEmailCaptcha, "m/api/sendEmailCaptcha", params);
}

bool KYMYSettingDataManager::sendEmailCode(const std::string& code, bool binding,
                                           const std::optional<std::string>& oldEmail) {
  if (!stringInfo_) return false;
  // This branch takes its whole parameter set from getEmailSignWithCaptcha instead of getSign, and
  // oldEmail is not used in it.
  if (!binding) {
    start(kCheckEmailCaptcha, "m/api/checkEmailCaptchaWithOutLogin", getEmailSignWithCaptcha(code, *stringInfo_));
    return true;
  }
  os::Ref<os::Dictionary> params = KYUtil::getSign();
  if (oldEmail) params->setText("old_email", *oldEmail);
  params->setText("email", *stringInfo_);
  params->setText("verification_code", code);
  start(kCheckEmailCaptcha, "m/api/checkEmailCaptcha", params);
  return true;
}

os::Ref<os::Dictionary> KYMYSettingDataManager::getEmailSignWithCaptcha(const std::string& code,
                                                                        const std::string& email) {
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  // The time is read once, because the same text must go into the digest and into the "t" field;
  // two readings could differ.
  const std::string t = KYUtil::timeText();
  const std::string appId = std::to_string(facade.appId());
  // The parts are joined without separators and in this order: app id 7, address A, code 1234, t
  // 100 and key K are digested as "7A1234100K".
  std::string sign = KYUtil::UtilMD5(appId + email + code + t + facade.appKey());
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF; digits pass through unchanged.
  for (char& c : sign) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  os::Ref<os::Dictionary> params = os::Dictionary::make();
  params->setText("email", email);
  params->setText("app_id", appId);
  params->setText("t", t);
  params->setText("sign", sign);
  params->setText("verification_code", code);
  return params;
}

// stringInfo_ is left as it was, so neither password can be read back through stringInfo().
void KYMYSettingDataManager::changePasswordOld(const std::string& oldPassword, const std::string& newPassword) {
  os::Ref<os::Dictionary> params = KYUtil::getSign();
  params->setText("new_password", newPassword);
  params->setText("old_password", oldPassword);
  start(kChangePassword, "m/api/updatePwd", params);
}

// The three arguments are all strings, so the compiler cannot notice a swap: the nick name comes
// second here and the password last.
void KYMYSettingDataManager::registerWithMain(const std::string& account, const std::string& nickname,
                                              const std::string& password) {
  os::Ref<os::Dictionary> params = KYUtil::getSign();
  params->setText("user_account", account);
  params->setText("user_password", password);
  params->setText("user_name", nickname);
  start(kCompleteAccount, "m/api/completeUserInfo", params);
}

void KYMYSettingDataManager::changeNickname(const std::string& nickName) {
  // Kept because a successful reply is reported with this text as its result.
  stringInfo_ = nickName;
  // App id, key, user id and token all come from this one call, and the same values are used for
  // the fields and for the sign.
  const ReZuzIravurev::SigningValues values = ReZuzIravurev::defaultPlatform().signingValues();
  const std::string t = KYUtil::timeText();
  const std::string appId = std::to_string(values.appId);
  // Without a user id or token the fields are sent as empty texts, and the sign is computed over
  // the same empty texts.
  const std::string userId = values.userId.value_or("");
  const std::string token = values.token.value_or("");
  os::Ref<os::Dictionary> params = os::Dictionary::make();
  params->setText("app_id", appId);
  params->setText("user_id", userId);
  params->setText("nick_name", nickName);
  params->setText("access_token", token);
  params->setText("t", t);
  // User id 5, app id 7, token T, t 100 and key K are digested as "57T100K"; unlike in
  // getEmailSignWithCaptcha, the result is not converted to lower case.
  params->setText("sign", KYUtil::UtilMD5(userId + appId + token + t + values.appKey));
  start(kChangeNickname, "m/api/changeOtherNickName", params);
}

void KYMYSettingDataManager::checkUsername(const std::string& userName) {
  stringInfo_ = userName;
  os::Ref<os::Dictionary> params = os::Dictionary::make();
  params->setText("username", userName);
  start(kCheckUsername, "m/checkUsername", params);
}

void KYMYSettingDataManager::showActivityView() {
  // The block captures nothing, so it may run after the manager is gone, and it looks the window
  // up only when it runs.
  os::RunLoop::main().post([] {
    if (os::ui::Window* window = settingsFirstWindow()) os::ui::ProgressOverlay::showOn(window, true);
  });
}

// Called for the answer to any type, including those for which start showed no overlay.
void KYMYSettingDataManager::hideActivityView() {
  os::RunLoop::main().post([] {
    if (os::ui::Window* window = settingsFirstWindow()) os::ui::ProgressOverlay::hideAllOn(window, true);
  });
}

void KYMYSettingDataManager::report(bool success, const os::Ref<os::Object>& result,
                                    const std::optional<std::string>& error) {
  if (KYMYSettingDataManagerDelegate* d = delegate_.get()) d->loadingSuccess(success, result, error, type_);
}

void KYMYSettingDataManager::requestDidFinishLoadingWithResult(KYRequest&, const os::Ref<os::Dictionary>& result) {
  answered_ = true;
  hideActivityView();
  // With nobody left to tell, only the code is examined, taken from "error_code" when the reply
  // has no "code".
  if (!delegate_.get()) {
    if (result) {
      os::Ref<os::Object> code = result->object("code");
      KYUtil::checkErrorCode(code ? code.get() : result->object("error_code").get());
    }
    return;
  }
  if (!result) {
    report(false, nullptr, std::string("发送失败"));
    return;
  }
  std::optional<std::string> message = replyMessage(*result);
  // The text is required even for a success: a reply with a success code but neither "msg" nor
  // "message" is reported as a failure.
  if (!message) {
    report(false, nullptr, std::string("发送失败"));
    return;
  }
  os::Ref<os::Object> code = result->object("code");
  const KYReplyVerdict::Verdict verdict = KYReplyVerdict::ofCode(code.get());
  if (KYReplyVerdict::isSuccess(verdict)) {
    // For these three types the delegate receives the stored subject, such as the new nick name,
    // instead of the reply. They are also the only ones that announce a change of the user
    // information, and the delegate hears of it before the observers do.
    if (type_ == kCheckMobileCaptcha || type_ == kCheckEmailCaptcha || type_ == kChangeNickname) {
      report(true, os::String::make(stringInfo_.value_or("")), std::nullopt);
      // The dictionary is the notification's object, not its user information.
      os::Notification changed;
      changed.name = kKyCPUserInfoDidChange;
      changed.object = nlohmann::ordered_json{{"result", "1"}};
      os::NotificationCenter::defaultCenter().post(changed);
      return;
    }
    report(true, result, std::nullopt);
    return;
  }
  if (type_ == kCompleteAccount && verdict == 10010) {
    report(true, result, std::nullopt);  // completed already
    return;
  }
  // The reply goes along with the text, so the delegate can still look at the code; the general
  // check of the code follows after the delegate has been told.
  report(false, result, message);
  KYUtil::checkErrorCode(code.get());
}

void KYMYSettingDataManager::requestDidFailWithError(KYRequest&, const os::Ref<os::Error>& error) {
  answered_ = true;
  hideActivityView();
  if (!delegate_.get()) return;
  std::string message = "网络连接错误";
  // The network text stays unless every step finds something: user information, an "error"
  // dictionary in it and a "msg" in that.
  if (error && error->userInfo())
    if (auto* reply = os::as<os::Dictionary>(error->userInfo()->object("error")))
      if (os::Ref<os::Object> m = reply->object("msg")) message = os::textOf(m);
  report(false, nullptr, message);
}

void KYMYSettingDataManager::requestDidEnd(KYRequest& request) {
  if (&request != request_.get() || answered_) return;
  // A request that could not go out (no network) ends as a failure as well: the overlay goes and
  // a page waiting for it does not stay busy.
  answered_ = true;
  hideActivityView();
  report(false, nullptr, std::string("网络连接错误"));
}
