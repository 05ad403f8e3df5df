#pragma once
// The kit's JSON models: the kit user ({uid, token} of the kit server) and the kit server's reply
// records ({code, msg}, and {orderId} of a pre-order). A missing dictionary reads as empty, and a
// reply without a verdict confirms nothing.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "REZuzIravurev/Core/KYReplyVerdict.h"
#include "os/values/Value.h"

class KYUBaseInfo {
 public:
  virtual ~KYUBaseInfo() = default;
  virtual void setupProperty(const std::string&, const os::Object*) {}
  // The text of a key: a string as it is, a number in its text form; none when missing or null.
  static std::optional<std::string> textIn(const os::Dictionary* json, const char* key);
};

class KYUUserInfo : public KYUBaseInfo {
 public:
  KYUUserInfo() = default;
  explicit KYUUserInfo(const os::Dictionary* json);

  const std::optional<std::string>& userId() const { return userId_; }
  const std::optional<std::string>& token() const { return token_; }
  void setupWithUserInfo(const KYUUserInfo& other);
  void resetUserInfo();

  // {userId, token}, null for a missing one: how the user travels in a notification.
  nlohmann::ordered_json toJson() const;
  static KYUUserInfo fromJson(const nlohmann::ordered_json& json);

 private:
  std::optional<std::string> userId_;
  std::optional<std::string> token_;
};

class KYUNetworkMessage : public KYUBaseInfo {
 public:
  KYUNetworkMessage() = default;
  explicit KYUNetworkMessage(const os::Dictionary* json);

  // The reply's verdict, read as every reply of the kit is: none unless "code" holds a whole
  // number or its decimal text.
  const KYReplyVerdict::Verdict& code() const { return code_; }
  bool succeeded() const { return KYReplyVerdict::isSuccess(code_); }
  const std::optional<std::string>& message() const { return message_; }

 private:
  KYReplyVerdict::Verdict code_;
  std::optional<std::string> message_;
};

class KYUOrderNetworkMessage : public KYUNetworkMessage {
 public:
  KYUOrderNetworkMessage() = default;
  explicit KYUOrderNetworkMessage(const os::Dictionary* json);

  const std::optional<std::string>& universalOrderId() const { return universalOrderId_; }

 private:
  std::optional<std::string> universalOrderId_;
};
