#pragma once
// The payload of every kit notification: a kit result code, its message and an object (the kit
// user {userId, token} of a login, an order serial text of a payment, null otherwise). It travels
// as the notification's object, {code, message, object}.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

class KYUCallBackObject {
 public:
  KYUCallBackObject() = default;
  KYUCallBackObject(std::int32_t code, std::string message, nlohmann::ordered_json object = nullptr)
      : code_(code), message_(std::move(message)), object_(std::move(object)) {}

  std::int32_t code() const { return code_; }
  const std::string& message() const { return message_; }
  const nlohmann::ordered_json& object() const { return object_; }

  nlohmann::ordered_json toJson() const;
  // A payload that is no such object reads as {0, "", null}.
  static KYUCallBackObject fromJson(const nlohmann::ordered_json& json);

 private:
  std::int32_t code_ = 0;
  std::string message_;
  nlohmann::ordered_json object_;
};

// The kit's notifications: the inner names its handlers post, the public names the game observes.
inline constexpr const char KYUInnerInitializationSucceedNotification[] = "KYUInnerInitializationSucceedNotification";
inline constexpr const char KYUInnerInitializationFailedNotification[] = "KYUInnerInitializationFailedNotification";
inline constexpr const char KYUInnerLoginSucceedNotification[] = "KYUInnerLoginSucceedNotification";
inline constexpr const char KYUInnerLoginFailedNotification[] = "KYUInnerLoginFailedNotification";
inline constexpr const char KYUInnerPaymentSucceedNotification[] = "KYUInnerPaymentSucceedNotification";
inline constexpr const char KYUInnerPaymentFailedNotification[] = "KYUInnerPaymentFailedNotification";
inline constexpr const char KyUniversalPlatformDidLogoutInnerNotification[] =
    "KyUniversalPlatformDidLogoutInnerNotification";
inline constexpr const char KyUniversalPlatformDidCloseWebViewInnerNotification[] =
    "KyUniversalPlatformDidCloseWebViewInnerNotification";
inline constexpr const char KyUniversalPlatformDidClosePageViewInnerNotification[] =
    "KyUniversalPlatformDidClosePageViewInnerNotification";

inline constexpr const char KYUPlatformInitializationSucceedNotification[] =
    "KYUPlatformInitializationSucceedNotification";
inline constexpr const char KYUPlatformInitializationFailedNotification[] = "KYUPlatformInitializationFailedNotification";
inline constexpr const char KYUPlatformLoginSucceedNotification[] = "KYUPlatformLoginSucceedNotification";
inline constexpr const char KYUPlatformLoginFailedNotification[] = "KYUPlatformLoginFailedNotification";
inline constexpr const char KYUPlatformPaymentSucceedNotification[] = "KYUPlatformPaymentSucceedNotification";
inline constexpr const char KYUPlatformPaymentFailedNotification[] = "KYUPlatformPaymentFailedNotification";
inline constexpr const char KYUPlatformLogoutSucceedNotification[] = "KYUPlatformLogoutSucceedNotification";
inline constexpr const char KYUPlatformDidCloseWebViewNotification[] = "KYUPlatformDidCloseWebViewNotification";
inline constexpr const char KYUPlatformDidClosePageViewNotification[] = "KYUPlatformDidClosePageViewNotification";

// The kit's result codes.
enum KYUResultCode : std::int32_t {
  KYUResultSucceeded = 0,
  KYUChannelLoginFailed = 1001,
  KYUServerLoginFailed = 1002,
  KYUOrderTransportFailed = 2001,
  KYUOrderRefused = 2002,
  KYUOrderDuplicate = 2003,
  KYUOrderSignatureFailed = 2004,
  KYUOrderNoUser = 2005,
  KYUOrderAppUnregistered = 2006,
  KYUOrderUnknownError = 2007,
  KYUPayInfoInvalid = 2008,
  KYUPayCancelled = 2009,
  KYUPayNetworkError = 2010,
  KYUPayFailed = 2014,
};
