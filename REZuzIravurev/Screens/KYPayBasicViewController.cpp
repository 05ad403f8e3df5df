/*
 * Runs one purchase from the signed charge request to the posted result and the closing of the
 * page. viewDidLoad sends the request, and webViewShouldStartLoad then inspects each navigation
 * and turns the result address into a notification. All closes meet in thirdPartyLoginDidCancel,
 * whether they come from the player, a failure code or an outside notice. Three flags keep these
 * roads apart: sendNoice_ records that a result went out, closeQueued_ that a failure's delayed
 * close is waiting, and closed_ that closing has begun.
 */
#include "REZuzIravurev/Screens/KYPayBasicViewController.h"

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/KYReplyVerdict.h"
#include "REZuzIravurev/Core/KYRequest.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "os/net/CookieJar.h"
#include "os/ui/Animation.h"

using os::Ref;

namespace {

std::string chargeServer() { return os::Settings::instance().getString("platform.accountServer"); }
std::string cashierPrefix() { return os::Settings::instance().getString("platform.cashierPrefix"); }

// Unset optional fields are left out rather than written as null, so a reader must test for the
// key; productPrice is present in every case.
nlohmann::ordered_json buyInfoJson(const KyBuyInfo& info) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  if (info.cooOrderSerial()) out["cooOrderSerial"] = *info.cooOrderSerial();
  out["productPrice"] = info.productPrice();
  if (info.payDescription()) out["payDescription"] = *info.payDescription();
  if (info.serverId()) out["serverId"] = *info.serverId();
  if (info.ext()) out["ext"] = *info.ext();
  return out;
}

}  // namespace

KYPayBasicViewController::KYPayBasicViewController(const Ref<KyBuyInfo>& buyInfo) : buyInfo_(buyInfo) {
  os::NotificationCenter& center = os::NotificationCenter::defaultCenter();
  for (const char* name : {KYSessionWillEndNotice, KYCloseSettingViewNotice})
    notices_.add(center.observe(name, nullptr, [this](const os::Notification&) { closeFromOutside(); }));
}

KYPayBasicViewController::~KYPayBasicViewController() {
  // The subscriptions go first because their closures hold a plain pointer to this object: an
  // observer of the result posted below could send a close notice and re-enter a page being
  // destroyed.
  notices_.clear();
  if (!sendNoice_) postResult(false, "-18004");
  errorCode_.reset();
  if (payView_) payView_->setDelegate(nullptr);
}

void KYPayBasicViewController::postResult(bool success, const std::string& error) {
  os::Notification n;
  n.name = kKyCPBuyResultNotification;
  // The result is text, not a number or a boolean, and buyInfo is a JSON null when the page was
  // made without a purchase.
  n.object = nlohmann::ordered_json{{"result", success ? "1" : "0"},
                                    {"error", error},
                                    {"buyInfo", buyInfo_ ? buyInfoJson(*buyInfo_) : nlohmann::ordered_json()}};
  os::NotificationCenter::defaultCenter().post(n);
}

void KYPayBasicViewController::loadView() {
  KYBaseViewController::loadView();
  Ref<KYThirdPartyLoginView> page = KYThirdPartyLoginView::kyThirdPartyLoginView();
  page->setDelegate(this);
  // Refresh is off because thirdPartyLoginDidRefresh does nothing on this page.
  page->refreshButton()->setEnabled(false);
  // A plain pointer is enough here, as setView hands the view to the controller to hold.
  payView_ = page.get();
  setView(page);
}

void KYPayBasicViewController::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  // Must come after loadView, since loading goes through payView_.
  loadPayPage();
}

// An unset ext or serverId is omitted from the parameters and adds an empty string to the signed
// text, while appOrder, token and userId are sent even when empty. With amount 1250, appId 100,
// appOrder "A1", channel "c" and neither optional value, the signed text starts "1250100A1c61",
// followed by t, token, userId and the key. The key enters the digest but is not itself a
// parameter.
Ref<os::Dictionary> KYPayBasicViewController::getUploadInfo() const {
  const ReZuzIravurev::SigningValues values = ReZuzIravurev::defaultPlatform().signingValues();
  // Read once, so the time sent and the time signed are the same text.
  const std::string t = KYUtil::timeText();
  const std::string amount = std::to_string(buyInfo_ ? buyInfo_->productPrice() : 0);
  const std::string appId = std::to_string(values.appId);
  const std::string appOrder = buyInfo_ ? buyInfo_->cooOrderSerial().value_or("") : "";
  const std::string& channel = values.channelId;
  const std::optional<std::string> ext = buyInfo_ ? buyInfo_->ext() : std::nullopt;
  const std::optional<std::string> serverId = buyInfo_ ? buyInfo_->serverId() : std::nullopt;
  const std::optional<std::string> desc = buyInfo_ ? buyInfo_->payDescription() : std::nullopt;
  const std::string token = values.token.value_or("");
  const std::string userId = values.userId.value_or("");

  Ref<os::Dictionary> params = os::Dictionary::make();
  params->setText("amount", amount);
  params->setText("appId", appId);
  params->setText("appOrder", appOrder);
  params->setText("channelId", channel);
  if (ext) params->setText("ext", *ext);
  // This value and the platform value below are repeated as literals in the signed text; change
  // both places together.
  params->setText("payType", "6");
  params->setText("platform", "1");
  if (serverId) params->setText("serverId", *serverId);
  params->setText("t", t);
  params->setText("token", token);
  params->setText("userId", userId);
  if (desc) params->setText("desc", *desc);
  // The signed values in the ASCII order of their keys, then the key.
  params->setText("sign", KYUtil::UtilMD5(amount + appId + appOrder + channel + ext.value_or("") + "6" + "1" +
                                          serverId.value_or("") + t + token + userId + values.appKey));
  return params;
}

void KYPayBasicViewController::loadPayPage() {
  if (KYUtil::currentNetworkStatus() == os::net::Reachability::Status::NotReachable) return;
  Ref<os::Dictionary> params = getUploadInfo();
  const std::string address = KYRequest::serializeURL(chargeServer() + "m/charge/wap", params.get(), "GET");
  payView_->webView()->loadRequest(os::net::Request(address));
}

bool KYPayBasicViewController::isResultAddress(const std::string& url) {
  // The path without a code does not count as a result, so such an address loads like an ordinary
  // page.
  return KYUtil::isAccountServerAddress(url, "m/charge/ret") && KYRequest::getParamValueFromUrl(url, "code").has_value();
}

// Works in whole numbers to avoid rounding: 1205 gives "12.05", where the added zero keeps 5 from
// reading as 50, and 30 gives "0.30".
std::string KYPayBasicViewController::successText(std::uint32_t price) {
  const std::uint32_t cents = price % 100;
  return "您成功支付了" + std::to_string(price / 100) + "." + (cents < 10 ? "0" : "") + std::to_string(cents) + "元。";
}

bool KYPayBasicViewController::webViewShouldStartLoad(os::ui::WebView*, const os::net::Request& request,
                                                      os::ui::WebNavigationType) {
  if (!isResultAddress(request.url)) return true;
  // The result address itself is never shown.
  sendNoice_ = true;
  const std::string code = KYRequest::getParamValueFromUrl(request.url, "code").value_or("");
  // Only a verdict of 0 is a payment: an empty code, a word or a fraction confirms nothing.
  if (!KYReplyVerdict::isSuccess(KYReplyVerdict::ofCode(os::String::make(code).get()))) {
    // Each failure address posts its own result. The code is stored before the close runs, because
    // the close hands it to checkErrorCode.
    postResult(false, code);
    errorCode_ = code;
    // One close is queued, however many failure addresses the page meets.
    if (!closeQueued_) {
      closeQueued_ = true;
      // The reference keeps the page alive through the delay, even if its screen is gone by then.
      Ref<KYPayBasicViewController> self(this);
      os::RunLoop::main().after(kCloseDelay, [self] { self->thirdPartyLoginDidCancel(self->payView_); });
    }
    return false;
  }
  // Success queues no close: the page stays up until the player or a notice closes it.
  postResult(true, code);
  KYMessageTipView::showInTopWindowWithMessage(successText(buyInfo_ ? buyInfo_->productPrice() : 0));
  return false;
}

void KYPayBasicViewController::webViewDidFailLoad(os::ui::WebView*, const Ref<os::Error>& error) {
  if (!error) return;
  const std::string failed = os::net::failingUrl(*error);
  const std::string prefix = cashierPrefix();
  // An empty prefix would match any address, so it switches reloading off. The count is not reset
  // for a new address: failures met at counts 0, 1 and 2 reload, and from 3 on the page gives up.
  if (prefix.empty() || failed.compare(0, prefix.size(), prefix) != 0 || retryCount_ >= kMaxReloads) return;
  ++retryCount_;
  payView_->webView()->loadRequest(os::net::Request(failed));
}

void KYPayBasicViewController::thirdPartyLoginDidCancel(KYThirdPartyLoginView*) {
  // The page closes once: a later close (the player's within the failure's delay, or the queued
  // one after the player's) would run the expired-login road a second time.
  if (closed_) return;
  closed_ = true;
  Ref<KYPayBasicViewController> self(this);
  // The close runs in a later turn of the main loop, after the web view or notice callback that
  // asked for it has returned; self keeps the page alive until then.
  os::RunLoop::main().post([self] {
    // The embedded close is used only when nothing presents the page and a closure was set;
    // otherwise the page is dismissed.
    if (self->presentingViewController() || !self->embeddedClose_)
      self->dismissViewController(true);
    else
      self->embeddedClose_();
    if (self->errorCode_) KYUtil::checkErrorCode(os::String::make(*self->errorCode_).get());
  });
}

void KYPayBasicViewController::closeFromOutside() {
  if (closed_) return;
  // The cancel goes out now: after a logout it would belong to nobody, and the page's release
  // then posts nothing more. The close came from outside, so the page's own expired-login road
  // (a failure code it is still waiting to act on) does not run as well.
  if (!sendNoice_) {
    // Set before posting, so that if an observer releases the page during the post, the destructor
    // does not report a second cancel.
    sendNoice_ = true;
    postResult(false, "-18004");
  }
  // Must precede the cancel below, whose posted block reads the code when it runs.
  errorCode_.reset();
  thirdPartyLoginDidCancel(payView_);
}

void KYPayBasicViewController::willRotateToInterfaceOrientation(int orientation, double duration) {
  KYBaseViewController::willRotateToInterfaceOrientation(orientation, duration);
  KYThirdPartyLoginView* page = payView_;
  // There is no page before loadView, and then only the base class handles the rotation.
  if (page) os::ui::animate(duration, [page, orientation] { page->layoutWithInterfaceOrientation(orientation); });
}
