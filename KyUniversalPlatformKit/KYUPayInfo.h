#pragma once
// What the game asks to pay for: the price in the smallest currency unit, the game's order serial
// and the product's name; the platform adapter's form adds the game server id and extra data
// (both empty at first).
#include <cstdint>
#include <string>

class KYUBasePayInfo {
 public:
  KYUBasePayInfo(std::int32_t productPrice, std::string orderSerial, std::string productName)
      : productPrice_(productPrice), orderSerial_(std::move(orderSerial)), productName_(std::move(productName)) {}
  virtual ~KYUBasePayInfo() = default;

  std::int32_t productPrice() const { return productPrice_; }
  void setProductPrice(std::int32_t price) { productPrice_ = price; }
  const std::string& orderSerial() const { return orderSerial_; }
  void setOrderSerial(std::string serial) { orderSerial_ = std::move(serial); }
  const std::string& productName() const { return productName_; }
  void setProductName(std::string name) { productName_ = std::move(name); }

 private:
  std::int32_t productPrice_;
  std::string orderSerial_;
  std::string productName_;
};

class KYUTRPayInfo : public KYUBasePayInfo {
 public:
  using KYUBasePayInfo::KYUBasePayInfo;

  const std::string& serverId() const { return serverId_; }
  void setServerId(std::string serverId) { serverId_ = std::move(serverId); }
  const std::string& ext() const { return ext_; }
  void setExt(std::string ext) { ext_ = std::move(ext); }

 private:
  std::string serverId_;
  std::string ext_;
};
