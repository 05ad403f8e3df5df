/*
 * Drives the platform facade for the kit and runs a payment in two steps. The order is checked
 * locally and sent to the kit server as a pre-order; if the reply decrypts, parses and accepts it,
 * the facade is asked to pay under the server's order id. The handler is the shared state between
 * these steps: it holds the kit user, tells whether the session of an order still holds, and
 * remembers the payments opened. Configuration has to come before login and payment for the facade
 * to carry the application's id and key.
 */
#include "KyUniversalPlatformKit/KYUPlatformTRKit.h"

#include "KyUniversalPlatformKit/KYUCallBackObject.h"
#include "KyUniversalPlatformKit/KYUEncryptionHTTPClient.h"
#include "KyUniversalPlatformKit/KYUEncryptionHelper.h"
#include "KyUniversalPlatformKit/KYUInitialConfigure.h"
#include "KyUniversalPlatformKit/KYUPayInfo.h"
#include "REZuzIravurev/Core/KyBuyInfo.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "os/foundation/Log.h"
#include "os/foundation/Notification.h"
#include "os/foundation/RunLoop.h"
#include "os/values/ValueConversion.h"

namespace {

// Reports a failed payment to the kit. The object names the order concerned and is null when there
// is no id to give.
void paymentFailed(std::int32_t code, const char* message, const std::optional<std::string>& object) {
  KYUCallBackObject callback(code, message, object ? nlohmann::ordered_json(*object) : nlohmann::ordered_json());
  os::NotificationCenter::defaultCenter().post(
      os::Notification{KYUInnerPaymentFailedNotification, nullptr, callback.toJson(), nullptr});
}

// The kit code and message of a pre-order the kit server refused.
std::pair<std::int32_t, const char*> refusal(std::int64_t serverCode) {
  // Each known server code has its own kit code, for example 1002 gives KYUOrderDuplicate; a code
  // outside 1001 to 1005 ends in the unknown error.
  switch (serverCode) {
    case 1001:
      return {KYUOrderRefused, "通用服务器下单失败，请重新申请"};
    case 1002:
      return {KYUOrderDuplicate, "订单号重复"};
    case 1003:
      return {KYUOrderSignatureFailed, "通用服务器验证签名错误"};
    case 1004:
      return {KYUOrderNoUser, "通用服务器的userId不存在"};
    case 1005:
      return {KYUOrderAppUnregistered, "该App未在通用平台注册"};
    default:
      return {KYUOrderUnknownError, "通用服务器下单时发生了未知错误"};
  }
}

}  // namespace

// The handler is made in the initialiser list because the body subscribes callbacks that point to
// it.
KYUPlatformTRKit::KYUPlatformTRKit() : handler_(os::make<TRPlatformCallBackHandler>()) { registeNotificationHandler(); }

// Ends the subscriptions while the handler is still alive, since their callbacks hold it as a raw
// pointer.
KYUPlatformTRKit::~KYUPlatformTRKit() { subscriptions_.clear(); }

void KYUPlatformTRKit::registeNotificationHandler() {
  os::NotificationCenter& center = os::NotificationCenter::defaultCenter();
  // A raw pointer is enough here: the adapter owns both the handler and the subscriptions, and its
  // destructor clears the subscriptions first.
  TRPlatformCallBackHandler* handler = handler_.get();
  subscriptions_.add(center.observe(kKyCPLoginNotification, nullptr,
                                    [handler](const os::Notification& n) { handler->loginResultCallBackHandler(n); }));
  subscriptions_.add(center.observe(kKyCPLeavePlatformNotification, nullptr,
                                    [handler](const os::Notification& n) { handler->logoutResultCallBackHandler(n); }));
  subscriptions_.add(center.observe(kKyCPBuyResultNotification, nullptr,
                                    [handler](const os::Notification& n) { handler->payResultCallBackHandler(n); }));
}

ReZuzIravurev& KYUPlatformTRKit::realPlatformInstance() const { return ReZuzIravurev::defaultPlatform(); }

void KYUPlatformTRKit::platformInitWithConfigrue(std::shared_ptr<KYUInitialConfigure> configure) {
  auto trConfigure = std::dynamic_pointer_cast<KYUInitialTRConfigure>(configure);
  // A plain configuration is widened with the kit's own application id and key. A null one stays
  // null, and the facade is then left unconfigured.
  if (!trConfigure && configure)
    trConfigure = std::make_shared<KYUInitialTRConfigure>(configure->appId(), configure->appKey(),
                                                          KYUEncryptionHelper::sharedInstance().KYUAppId(),
                                                          KYUEncryptionHelper::sharedInstance().KYUAppKey());
  initialConfig_ = trConfigure;
  if (initialConfig_) {
    ReZuzIravurev& facade = realPlatformInstance();
    // The configuration holds the id as text while the facade takes an integer, hence the
    // conversion.
    facade.setAppId(os::intValue(os::String::make(initialConfig_->appId())));
    facade.setAppKey(initialConfig_->appKey());
    facade.setAppName(initialConfig_->appName());
    facade.setChannelId("3");
  }
  // Reached with or without a configuration, so initialisation is reported as succeeded either
  // way.
  handler_->initResultCallBackHandler();
}

void KYUPlatformTRKit::platformLogin() { realPlatformInstance().KyLogin(0); }

void KYUPlatformTRKit::platformLogout() {
  // Without a configuration the argument is 0.
  realPlatformInstance().KyLogout(initialConfig_ && initialConfig_->isClearAutoLoginAfterLogout() ? 1 : 0);
}

void KYUPlatformTRKit::paymentWithPayInfo(std::shared_ptr<KYUBasePayInfo> basePayInfo) {
  if (!basePayInfo) return;
  auto payInfo = std::dynamic_pointer_cast<KYUTRPayInfo>(basePayInfo);
  // A base pay info is copied into the adapter's form, whose server id and extra data then stay
  // empty.
  if (!payInfo) {
    payInfo = std::make_shared<KYUTRPayInfo>(basePayInfo->productPrice(), basePayInfo->orderSerial(),
                                             basePayInfo->productName());
  }
  const std::string& serial = payInfo->orderSerial();
  const std::optional<std::string>& uid = handler_->userInfo().userId();
  // The user is checked before the price and the serial, so a signed-out player gets the no-user
  // code even when the order is invalid too.
  if (!uid || uid->empty()) return paymentFailed(KYUOrderNoUser, "通用服务器的userId不存在", serial);
  // A price of 0 or less is no purchase: a negative one would wrap on the payment page.
  if (payInfo->productPrice() <= 0 || serial.empty()) return paymentFailed(KYUPayInfoInvalid, "购买信息不合法", serial);

  // The amount travels as decimal text in the smallest currency unit: a price of 600 is sent as
  // "600".
  os::Ref<os::Dictionary> body = os::Dictionary::make({{"uid", os::String::make(*uid)},
                                                       {"amount", os::String::make(std::to_string(payInfo->productPrice()))},
                                                       {"channelId", os::Number::integer(9)},
                                                       {"appOrder", os::String::make(serial)},
                                                       {"ext", os::String::make(payInfo->ext())},
                                                       {"extraJson", os::String::make("{}")}});
  // The server id is left out of the body when empty, whereas ext above is sent even when empty.
  if (!payInfo->serverId().empty()) body->setText("serverId", payInfo->serverId());
  body->setText("platform", "2");

  // The request may outlive the adapter. The weak reference does not prolong its life, and a reply
  // that comes after it is gone does nothing.
  os::Weak<KYUPlatformTRKit> weak(this);
  // Taken before sending, so the reply is measured against the session the order was made in and
  // not the one current when it arrives.
  const BasePlatformCallBackHandler::KitSession sentFor = handler_->kitSession();
  auto replied = [weak, payInfo, sentFor](const std::optional<std::string>& reply) {
    os::Ref<KYUPlatformTRKit> self = weak.lock();
    if (!self) return;
    // The kit user this order was made for is gone (a logout, a failed login, another player): no
    // payment follows. A new confirmation of the same kit user keeps it.
    if (!self->handler_->holds(sentFor)) {
      // The clears value tells the two causes apart: changed since sending means the user was
      // cleared, unchanged means another user took over.
      os::log("kit: the pre-order of order %s is dropped: %s", payInfo->orderSerial().c_str(),
              sentFor.clears != self->handler_->kitSession().clears ? "its kit user has signed out"
                                                                   : "another kit user has signed in");
      return;
    }
    self->preOrderReplied(*payInfo, reply);
  };
  // Both outcomes meet in the same callback. A transport error passes no body, so it gets the same
  // session check and is then reported by preOrderReplied.
  KYUEncryptionHTTPClient::sharedClient().postPath(
      "bill/preBilling", body, [replied](const os::net::Response&, const std::string& reply) { replied(reply); },
      [replied](const os::net::Response*, const os::Ref<os::Error>&) { replied(std::nullopt); });
}

// Takes the reply through decrypting, parsing, reading the verdict and building the buy info. The
// first step that fails posts one payment failure and ends the order.
void KYUPlatformTRKit::preOrderReplied(const KYUTRPayInfo& payInfo, const std::optional<std::string>& body) {
  const std::string& serial = payInfo.orderSerial();
  std::optional<std::string> text = body ? KYUEncryptionHelper::sharedInstance().decryptResponseData(*body) : std::nullopt;
  os::Ref<os::Dictionary> reply = text ? os::cast<os::Dictionary>(os::parseJson(*text)) : nullptr;
  // No reply, or one that does not decrypt or parse, is a pre-order that did not happen.
  if (!reply) return paymentFailed(KYUOrderTransportFailed, "通用服务器生成订单失败", serial);
  KYUOrderNetworkMessage message(reply.get());
  if (!message.succeeded()) {
    // No verdict is no known refusal: the unknown error.
    auto [code, text] = refusal(message.code().value_or(0));
    return paymentFailed(code, text, serial);
  }
  os::Ref<KyBuyInfo> buyInfo = os::make<KyBuyInfo>();
  // The facade pays under the kit server's order id, not the game's serial, so payment results
  // come back with that id.
  if (message.universalOrderId()) buyInfo->setCooOrderSerial(*message.universalOrderId());
  // The cast cannot wrap, because paymentWithPayInfo lets only prices above 0 through.
  buyInfo->setProductPrice(static_cast<std::uint32_t>(payInfo.productPrice()));
  buyInfo->setPayDescription(payInfo.productName());
  buyInfo->setServerId(payInfo.serverId());
  buyInfo->setExt(payInfo.ext());
  // From here on a failure names the server's order id, where the earlier ones name the game's
  // serial.
  if (!buyInfo->isValidBuyInfo()) return paymentFailed(KYUPayInfoInvalid, "购买信息不合法", message.universalOrderId());
  // Recorded before the payment is opened, so its result can be matched with the sessions it began
  // in.
  handler_->paymentOpened(*message.universalOrderId());
  // Handed to the main loop instead of being called here; the captured reference keeps buyInfo
  // alive until it runs.
  os::RunLoop::main().post([buyInfo] { ReZuzIravurev::defaultPlatform().KyUniPay(buyInfo); });
}
