/*
 * Sends the account requests to the account server and turns their replies into session state,
 * notifications and a call on the waiting target. A login call stores its target, sends the
 * request and gets the answer through the request callbacks, handleResult and then loggedIn or
 * loginFailed. Target, action and kyObject_ exist once for the whole manager, so a newer login
 * call replaces those of an older one. What belongs to a single request is kept in pending_ until
 * requestDidEnd removes it, and requestDidEnd also answers for token checks that ended silently.
 */
#include "REZuzIravurev/Login/KYLoginManager.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/KYScreens.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/crypto/Aes.h"
#include "os/crypto/Base64.h"
#include "os/device/Profile.h"
#include "os/dispatch/GlobalQueue.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "os/foundation/UserDefaults.h"
#include "os/runtime/Runtime.h"
#include "os/ui/Application.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/Window.h"
#include "os/values/ValueConversion.h"

namespace {

os::Ref<os::Dictionary> pair(std::string key, std::string value) {
  os::Ref<os::Dictionary> entry = os::Dictionary::make();
  entry->setText(std::move(key), std::move(value));
  return entry;
}

// Signs the pairs in their order.
os::Ref<os::Dictionary> signed_(std::initializer_list<std::pair<std::string, std::string>> pairs) {
  // A list of one-pair dictionaries rather than one dictionary, so the order of the pairs is the
  // caller's.
  os::Ref<os::Array> list = os::Array::make();
  for (const auto& [key, value] : pairs) list->add(pair(key, value));
  return KYUtil::signParameter(*list);
}

os::ui::View* firstWindow() {
  const auto& windows = os::ui::Application::shared().windows();
  // Null while the application has no window; the overlay methods then do nothing.
  return windows.empty() ? nullptr : windows.front();
}

// A text value of the reply, none when absent or null.
std::optional<std::string> textIn(const os::Dictionary& reply, std::string_view key) {
  os::Ref<os::Object> value = reply.object(key);
  if (!value || os::as<os::Null>(value)) return std::nullopt;
  return os::textOf(value);
}

nlohmann::ordered_json jsonOf(const os::Object* value) {
  std::optional<nlohmann::ordered_json> json = os::toJson(value);
  // A value with no JSON form becomes JSON null.
  return json ? *json : nlohmann::ordered_json();
}

// What a notification carries of a transport error: its domain, code and description.
nlohmann::ordered_json errorJson(const os::Error& error) {
  return {{"domain", error.domain()}, {"code", error.code()}, {"description", error.localizedDescription()}};
}

}  // namespace

// Read again for each request. Paths are appended as they are and start without a slash, so the
// setting has to end with one.
std::string KYLoginManager::accountServer() { return os::Settings::instance().getString("platform.accountServer"); }

KYLoginManager& KYLoginManager::instance() {
  static std::once_flag once;
  static KYLoginManager* manager = nullptr;
  std::call_once(once, [] {
    manager = new KYLoginManager();
    // The extra count keeps the manager alive when references taken during its work are released.
    manager->retain();  // lives as long as the process
  });
  return *manager;
}

// The app id is read once, when the manager is first used, so the platform must have it by then.
KYLoginManager::KYLoginManager() : appId_(std::to_string(ReZuzIravurev::defaultPlatform().appId())) {}

void KYLoginManager::setTarget(os::Object* target, const std::string& action) {
  kyTarget_ = os::Weak<os::Object>(target);
  kyAction_ = action;
  // A fresh dictionary, so nothing of an earlier login reaches the new target. Callers that add
  // values to it must do so after this call.
  kyObject_ = os::Dictionary::make();
}

void KYLoginManager::send(const std::string& path, const std::string& method, os::Ref<os::Dictionary> params,
                          bool overlay) {
  if (overlay) showActivityView();
  os::Ref<KYRequest> request = KYRequest::requestWithURL(accountServer() + path, method, params, this);
  // Keyed by the request's address. Assigning a new record clears anything left under an address
  // used before, and it is filled before connect so that the callbacks find it complete.
  Pending& pending = pending_[request.get()] = Pending();
  pending.path = path;
  pending.sentFor = ReZuzIravurev::sessionGeneration();
  // Kept because requestDidEnd needs the id if the profile request ends without an answer.
  if (path == "m/api/getUserInfo") pending.userId = os::stringOf(params->object("user_id"));
  request->connect();
}

// The requests whose replies are void once their session has ended. Captcha, password and register
// replies are not among them and are still handled after a logout.
bool KYLoginManager::isLoginFamily(const std::string& path) {
  return path == "m/api/tempLogin" || path == "m/api/secureLogin" || path == "m/api/validate" ||
         path == "m/api/getUserInfo" || path == "m/api/checkRecoveryCode";
}

// Looking a request up also updates its record: a login request sent in session generation 3 and
// looked up in generation 4 comes back marked as dropped. The pointer is valid until requestDidEnd
// erases the entry.
KYLoginManager::Pending* KYLoginManager::pendingFor(const KYRequest& request) {
  auto it = pending_.find(&request);
  if (it == pending_.end()) return nullptr;
  Pending& pending = it->second;
  // A login reply made for a session a logout has ended since: nobody waits for it any more.
  if (isLoginFamily(pending.path) && pending.sentFor != ReZuzIravurev::sessionGeneration()) pending.dropped = true;
  return &pending;
}

std::string KYLoginManager::encryptCredential(const std::string& text) {
  const std::string appKey = ReZuzIravurev::defaultPlatform().appKey();
  // The key is the last 16 characters of the app key: of 20 characters the first 4 are cut off. A
  // shorter key is handed on whole.
  std::string keyText = appKey.size() > 16 ? appKey.substr(appKey.size() - 16) : appKey;
  std::optional<std::string> cipher = os::crypto::aes128EcbEncrypt(text, os::crypto::aes128Key(keyText));
  return cipher ? os::crypto::base64Encode(*cipher) : std::string();
}

void KYLoginManager::guestLoginWithCallBackTarget(os::Object* target, const std::string& action) {
  setTarget(target, action);
  std::optional<std::string> key;
  // Systems before 7.0 are identified by MAC address, later ones by the shared device id. If
  // neither can be had, an empty text is sent.
  if (os::device::current().systemVersionNumber() < 7.0)
    key = KYUtil::getMacAddress();
  else
    key = KYUtil::sharedDeviceId();
  send("m/api/tempLogin", "POST", signed_({{"mac", key.value_or("")}, {"app_id", appId_}}), true);
}

void KYLoginManager::loginWithAccount(const std::string& account, const std::string& password, os::Object* target,
                                      const std::string& action) {
  setTarget(target, action);
  // Both values are encrypted before signing, so the signature covers the encrypted text.
  send("m/api/secureLogin", "POST",
       signed_({{"account", encryptCredential(account)}, {"password", encryptCredential(password)}, {"app_id", appId_}}),
       true);
}

void KYLoginManager::validateWithUserId(const std::string& userId, const std::string& token, os::Object* target,
                                        const std::string& action) {
  setTarget(target, action);
  // Handed back to the target as the second argument, next to the verdict. It has to follow
  // setTarget, which empties kyObject_.
  kyObject_->setText("uid", userId);
  kyObject_->setText("token", token);
  send("m/api/validate", "GET", signed_({{"userId", userId}, {"appId", appId_}, {"token", token}}), false);
}

void KYLoginManager::getUserInfoWithUserId(const std::string& userId, const std::string& token, os::Object* target,
                                           const std::string& action) {
  setTarget(target, action);
  // send reads "user_id" back out of these parameters, so the key must keep this name.
  send("m/api/getUserInfo", "POST", signed_({{"user_id", userId}, {"app_id", appId_}, {"access_token", token}}), true);
}

void KYLoginManager::restoreAccountWithUid(const std::string& userId, const std::string& recoveryCode,
                                           os::Object* target, const std::string& action) {
  setTarget(target, action);
  send("m/api/checkRecoveryCode", "POST",
       signed_({{"app_id", appId_}, {"user_id", userId}, {"recovery_code", recoveryCode}}), true);
}

// Sets no target: a reply to a captcha request just takes the overlay away.
void KYLoginManager::sendEmailCaptcha(const std::string& email) {
  send("m/api/sendEmailCaptchaWithOutLogin", "POST", signed_({{"app_id", appId_}, {"email", email}}), true);
}

void KYLoginManager::sendPhoneCaptcha(const std::string& phone) {
  send("m/sendPhoneCaptcha", "POST", signed_({{"app_id", appId_}, {"phone", phone}}), true);
}

void KYLoginManager::sendForgetPasswordPhoneCaptcha(const std::string& phone) {
  send("m/sendPhoneCaptchaFindPwd", "POST", signed_({{"app_id", appId_}, {"phone", phone}}), false);
}

void KYLoginManager::checkEmailCaptcha(const std::string& email, const std::string& code) {
  // The reply goes out as kKyCPCheckNotification, the same one the phone check uses.
  send("m/api/checkEmailCaptchaWithOutLogin", "POST",
       signed_({{"app_id", appId_}, {"email", email}, {"verification_code", code}}), true);
}

void KYLoginManager::checkPhoneCaptcha(const std::string& phone, const std::string& code) {
  send("m/checkPhoneCaptcha", "POST", signed_({{"app_id", appId_}, {"phone", phone}, {"captcha", code}}), true);
}

void KYLoginManager::updatePwdByEmail(const std::string& email, const std::string& password) {
  os::Ref<os::Dictionary> params = signed_({{"email", email}, {"new_password", password}});
  params->setText("app_id", appId_);  // not covered by the signature: the server expects it so
  send("m/api/updatePwdByEmail", "POST", params, true);
}

void KYLoginManager::updatePwdByPhone(const std::string& phone, const std::string& password) {
  os::Ref<os::Dictionary> params = signed_({{"phone", phone}, {"new_password", password}});
  // Added after signing, as for the email reset.
  params->setText("app_id", appId_);
  send("m/api/updatePwdByPhone", "POST", params, true);
}

void KYLoginManager::kr_register(const std::string& userName, const std::string& nickName,
                                 const std::string& password) {
  // The reply is posted as a notification and does not log the player in.
  send("m/api/register", "POST",
       signed_({{"app_id", appId_}, {"username", userName}, {"nickname", nickName}, {"password", password}}), true);
}

void KYLoginManager::callTarget(const os::Ref<os::Object>& first, const os::Ref<os::Object>* second) {
  // Set even when the target is gone: the answer has been given, and requestDidEnd must not give
  // another.
  answered_ = true;
  os::Ref<os::Object> target = kyTarget_.lock();
  if (!target || kyAction_.empty()) return;
  // `second` is a pointer so that a one-argument action can be told from a two-argument one whose
  // second value is null.
  if (second)
    os::runtime::perform(target.get(), kyAction_, first, *second);
  else
    os::runtime::perform(target.get(), kyAction_, first);
}

// Sorts a login reply. A token means a login, even if a code is there too; a code without a token
// is an error. A null reply, or one with neither, returns with answered_ untouched, which leaves
// the answer to requestDidEnd.
void KYLoginManager::handleResult(const os::Ref<os::Dictionary>& reply, os::Object* target,
                                  const std::string& action) {
  // Set directly and not through setTarget, which would throw away the uid and token that
  // validateWithUserId put into kyObject_.
  kyTarget_ = os::Weak<os::Object>(target);
  kyAction_ = action;
  if (!reply) return;
  std::optional<std::string> token = textIn(*reply, "access_token");
  if (token) {
    os::Ref<os::Object> rawId = reply->object("user_id");
    // A missing id reads as 0, as it always did; one the stores could not keep is no login.
    std::optional<std::string> uid = rawId ? ReZuzIravurev::userIdText(rawId.get()) : std::string("0");
    if (!uid) return loginFailed(os::Error::make(KRSDKErrorDomain, kInvalidUserId, "Invalid user id"));
    return loggedIn(*reply, *token, *uid);
  }
  if (!reply->contains("code")) return;
  // A missing or null value has no key in the error dictionary.
  os::Ref<os::Dictionary> error = os::Dictionary::make();
  if (os::Ref<os::Object> code = reply->object("code"); code && !os::as<os::Null>(code)) error->set("error_code", code);
  if (os::Ref<os::Object> msg = reply->object("msg"); msg && !os::as<os::Null>(msg)) error->set("error_info", msg);
  // The token check's action takes the error and kyObject_ as its two arguments. For other actions
  // the target is not called and the message is shown as a toast.
  if (kyAction_ == "handleAuth:userInfo:") {
    os::Ref<os::Object> second = kyObject_;
    callTarget(error, &second);
  } else if (std::optional<std::string> msg = textIn(*reply, "msg")) {
    std::string text = *msg;
    os::RunLoop::main().post([this, text] { showError(text); });
  }
}

// Stores the new session first and tells others afterwards, so a listener of the login
// notification already finds the id, names and state in place. Moving the notification up would
// show it the old session.
void KYLoginManager::loggedIn(const os::Dictionary& reply, const std::string& token, const std::string& uid) {
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  std::optional<std::string> account = textIn(reply, "user_account");
  std::optional<std::string> name = textIn(reply, "user_name");
  // Read once, so the state, the type and "userType" always agree.
  const std::int32_t source = ReZuzIravurev::loginTypeOf(reply.object("source").get());
  std::optional<std::string> recoveryCode = textIn(reply, "recovery_code");

  os::Ref<os::Dictionary> result = os::Dictionary::make();
  result->setText("token", token);
  result->setText("uid", uid);
  // The placeholder name goes into the result alone; the stored user name and nickname below get
  // the value as the reply had it, possibly none.
  result->setText("userName", account.value_or("游客"));
  result->setText("nickName", name.value_or("游客"));
  result->setText("userType", std::to_string(source));
  if (recoveryCode) result->setText("recoveryCode", *recoveryCode);

  os::UserDefaults& defaults = os::UserDefaults::standard();
  defaults.setBool("KR_UserDefault_Key_Logout", false);
  defaults.synchronize();

  ReZuzIravurev::setSessionId(token);
  ReZuzIravurev::setUserId(uid);
  ReZuzIravurev::setUserName(account);
  ReZuzIravurev::setNickname(name);
  // A source of -1 is a temporary account and gives "userType" "-1"; other values make a full
  // account.
  ReZuzIravurev::setCurrentLoginState(source == -1 ? ReZuzIravurev::kTemporaryAccount : ReZuzIravurev::kFullAccount);
  ReZuzIravurev::setCurrentLoginType(source);
  KYCookieStore::sharedCookieStore().cleanPersonalStore();
  facade.updateAccountList();
  facade.saveUserInfo(uid);
  facade.addLogin(uid);
  answered_ = true;
  os::NotificationCenter::defaultCenter().post(kKyCPLoginNotification, nullptr, jsonOf(result.get()));
  // With a recovery code the whole result is copied into kyObject_ for the target and no prompt is
  // requested. Without one nothing is added to it and the prompt is asked for.
  if (recoveryCode) {
    for (const auto& [key, value] : *result) kyObject_->set(key, value);
  } else {
    ifComplete();
  }
  // A reference of its own, because the action may start another login, and setTarget would then
  // replace kyObject_ during the call.
  os::Ref<os::Object> object = kyObject_;
  if (kyAction_ != "handleAuth:userInfo:") return callTarget(object, nullptr);
  // The token check's operation reads its first argument as the check's verdict: a reply that
  // logged the player in is a success (code 0) and carries the login it made, token and all, so
  // the operation neither rejects the account nor completes the login a second time.
  os::Ref<os::Dictionary> success = result->copy();
  success->set("error_code", os::Number::integer(0));
  os::Ref<os::Object> first = success;
  callTarget(first, &object);
}

// Reports a failure in two forms: the notification carries the error as JSON, the target gets the
// error object itself. Without an error the notification holds a null "error_info" and the
// target's dictionary has no such key.
void KYLoginManager::loginFailed(const os::Ref<os::Error>& error) {
  hideActivityView();
  ReZuzIravurev::setCurrentLoginState(ReZuzIravurev::kNotLoggedIn);
  nlohmann::ordered_json info = {{"error_info", error ? errorJson(*error) : nlohmann::ordered_json()}};
  answered_ = true;
  os::NotificationCenter::defaultCenter().post(kKyCPLoginNotification, nullptr, info);
  os::Ref<os::Dictionary> failure = os::Dictionary::make();
  if (error) failure->set("error_info", error);
  os::Ref<os::Object> second = kyObject_;
  callTarget(failure, &second);
}

void KYLoginManager::showActivityView() {
  if (os::ui::View* window = firstWindow()) os::ui::ProgressOverlay::showOn(window, true);
}

void KYLoginManager::hideActivityView() {
  if (os::ui::View* window = firstWindow()) os::ui::ProgressOverlay::hideAllOn(window, true);
}

void KYLoginManager::showError(const std::string& text) { KYScreens::current().toast(text); }

void KYLoginManager::ifComplete() {
  // The prompt's request must not hold up the main thread: it runs on a worker and the prompt
  // follows on the main thread, for the session it was asked for only.
  os::Ref<os::Dictionary> params = KYUtil::getSign();
  std::string url = accountServer() + "m/api/remind";
  // Shared because both functions outlive this call: the worker writes it, the main thread reads
  // it afterwards. It stays false when the reply is no dictionary.
  auto flag = std::make_shared<bool>(false);
  // Taken after loggedIn has stored the session, so it stands for the login just made.
  std::uint64_t sentFor = ReZuzIravurev::sessionGeneration();
  os::GlobalQueue::shared().async(
      [url, params, flag] {
        os::Ref<os::Object> reply = KYRequest::syncRequestWithURL(url, "POST", params.get());
        if (auto* dictionary = os::as<os::Dictionary>(reply)) *flag = os::boolValue(dictionary->object("remind").get());
      },
      [flag, sentFor] {
        // The session may have ended meanwhile (the kit server refused it, the game logged out):
        // a prompt for it would open the account manager over the game.
        if (sentFor != ReZuzIravurev::sessionGeneration()) return;
        ReZuzIravurev::defaultPlatform().KyShowUserPrompt(0, *flag);
      });
}

void KYLoginManager::requestDidFinishLoadingWithResult(KYRequest& request, const os::Ref<os::Dictionary>& result) {
  hideActivityView();
  Pending* pending = pendingFor(request);
  if (pending && pending->dropped) return;
  std::string base = accountServer();
  // Cuts the server off the front, leaving for example "m/api/register". An address that does not
  // start with the server stays whole and matches none of the paths below.
  std::string path = request.url().rfind(base, 0) == 0 ? request.url().substr(base.size()) : request.url();
  os::NotificationCenter& center = os::NotificationCenter::defaultCenter();
  auto postReply = [&](const char* name) {
    // A null result is still posted, with JSON null as its content, so listeners hear of the end
    // of the request.
    os::Notification n{name, nullptr, jsonOf(result.get()), nlohmann::ordered_json()};
    center.post(n);
  };
  if (path == "m/api/sendEmailCaptchaWithOutLogin" || path == "m/sendPhoneCaptcha" ||
      path == "m/sendPhoneCaptchaFindPwd")
    return;
  if (path == "m/api/checkEmailCaptchaWithOutLogin" || path == "m/checkPhoneCaptcha")
    return postReply(kKyCPCheckNotification);
  if (path == "m/api/updatePwdByEmail" || path == "m/api/updatePwdByPhone")
    return postReply(kKyCPResetPasswordNotification);
  if (path == "m/api/register") return postReply(kKyCPRegisterNotification);
  // From here on the reply is treated as a login answer. With none to read, requestDidEnd decides
  // what the target hears.
  if (!result) return;
  // Some replies wrap the login in "get_info"; otherwise the reply itself is read.
  os::Ref<os::Dictionary> inner = os::cast<os::Dictionary>(result->object("get_info"));
  // answered_ serves one reply at a time: cleared here, set by whatever answers inside
  // handleResult, then copied to the request's own record.
  answered_ = false;
  // The reference returned by lock() lasts until the call is over, so the target cannot vanish
  // while the reply is handled.
  handleResult(inner ? inner : result, kyTarget_.lock().get(), kyAction_);
  if (pending && answered_) pending->answered = true;
}

void KYLoginManager::requestDidFailWithError(KYRequest& request, const os::Ref<os::Error>& error) {
  Pending* pending = pendingFor(request);
  if (pending && pending->dropped) return hideActivityView();
  // Marked before loginFailed calls the target, so requestDidEnd does not answer a second time.
  if (pending) pending->answered = true;
  loginFailed(error);
}

void KYLoginManager::requestDidEnd(KYRequest& request) {
  hideActivityView();
  Pending* pending = pendingFor(request);
  if (!pending) return;
  // Copied because the erase destroys the record. The entry goes before the target is called, as
  // the target may send new requests from there.
  Pending ended = *pending;
  pending_.erase(&request);
  if (ended.answered || ended.dropped) return;
  // A token check or its profile that ended with nothing to say (a 404, a reply that is no object
  // or holds neither a code nor a token) leaves the player waiting unless it counts as a rejected
  // token, which it is as far as anyone can tell.
  if (ended.path == "m/api/validate") {
    // The verdict is an empty dictionary; kyObject_ still goes along as the second argument.
    os::Ref<os::Object> second = kyObject_;
    callTarget(os::Dictionary::make(), &second);
  } else if (ended.path == "m/api/getUserInfo") {
    // Goes straight to the platform with the id from this request's own record, since kyObject_
    // holds no uid for a profile request.
    ReZuzIravurev::defaultPlatform().handleAuth(os::Dictionary::make(),
                                                os::Dictionary::make({{"uid", os::String::make(ended.userId)}}));
  }
}
