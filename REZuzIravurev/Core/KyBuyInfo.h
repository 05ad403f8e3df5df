#pragma once
// One purchase on the platform: the order serial, the price in the smallest currency unit, the
// description shown and sent with the payment, and the game server and extra data passed through.
// The kit fills it from its pre-order reply, the facade's payment entry hands it to the payment
// page, and the page's result notification carries the same record back.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "os/values/Object.h"

class KyBuyInfo : public os::Object {
 public:
  static os::Ref<KyBuyInfo> make() { return os::make<KyBuyInfo>(); }

  const std::optional<std::string>& cooOrderSerial() const { return cooOrderSerial_; }
  void setCooOrderSerial(std::optional<std::string> serial) { cooOrderSerial_ = std::move(serial); }
  std::uint32_t productPrice() const { return productPrice_; }
  void setProductPrice(std::uint32_t price) { productPrice_ = price; }
  const std::optional<std::string>& payDescription() const { return payDescription_; }
  void setPayDescription(std::optional<std::string> text) { payDescription_ = std::move(text); }
  const std::optional<std::string>& serverId() const { return serverId_; }
  void setServerId(std::optional<std::string> serverId) { serverId_ = std::move(serverId); }
  const std::optional<std::string>& ext() const { return ext_; }
  void setExt(std::optional<std::string> ext) { ext_ = std::move(ext); }

  // An order serial is set (the empty one counts) and the price is not 0.
  bool isValidBuyInfo() const { return cooOrderSerial_.has_value() && productPrice_ != 0; }

 private:
  std::optional<std::string> cooOrderSerial_;
  std::uint32_t productPrice_ = 0;
  std::optional<std::string> payDescription_;
  std::optional<std::string> serverId_;
  std::optional<std::string> ext_;
};
