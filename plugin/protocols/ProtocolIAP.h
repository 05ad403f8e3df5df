#pragma once
// The payment protocol ("InterfaceIAP"). One payment at a time in the whole program: a payment
// that reached its plugin holds the flag until a result for it arrives.
#include <cstdint>

#include "plugin/protocols/PluginParam.h"
#include "plugin/protocols/PluginProtocol.h"

namespace tessera::plugin {

class PayResultListener {
 public:
  // The product info is that of the payment the result belongs to.
  virtual void onPayResult(std::int32_t ret, const char* msg, StringMap info) = 0;

 protected:
  ~PayResultListener() = default;
};

class ProtocolIAP : public PluginProtocol {
 public:
  ~ProtocolIAP() override;

  void configDeveloperInfo(const StringMap& devInfo);
  void payForProduct(const StringMap& info);
  void onPayResult(std::int32_t ret, const char* msg);
  // Not owned.
  void setResultListener(PayResultListener* listener) { listener_ = listener; }
  PayResultListener* getResultListener() const { return listener_; }

 private:
  static bool s_paying;
  StringMap curInfo_;
  PayResultListener* listener_ = nullptr;
};

}  // namespace tessera::plugin
