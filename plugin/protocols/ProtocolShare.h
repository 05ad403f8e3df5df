/*
 * Declares a protocol object that turns share requests into native calls and holds the one
 * listener that gets their results.
 */
#pragma once
// The sharing protocol ("InterfaceShare") and the listener its results travel to.
#include <cstdint>

#include "plugin/protocols/PluginParam.h"
#include "plugin/protocols/PluginProtocol.h"

namespace tessera::plugin {

class ShareResultListener {
 public:
  virtual void onShareResult(std::int32_t ret, const char* msg) = 0;

 protected:
  // Protected and non-virtual: a listener can't be deleted through this interface, which fits the
  // protocol object not owning it.
  ~ShareResultListener() = default;
};

class ProtocolShare : public PluginProtocol {
 public:
  ~ProtocolShare() override = default;

  void configDeveloperInfo(const StringMap& devInfo);
  void share(const StringMap& info);
  void onShareResult(std::int32_t ret, const char* msg);
  // Not owned.
  void setResultListener(ShareResultListener* listener) { listener_ = listener; }
  ShareResultListener* getResultListener() const { return listener_; }

 private:
  ShareResultListener* listener_ = nullptr;
};

}  // namespace tessera::plugin
