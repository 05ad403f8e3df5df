/*
 * Callers drive ads and points through ProtocolAds, which also stores the one listener for answers
 * and keeps no results itself.
 */
#pragma once
// The advertising protocol ("InterfaceAds") and the listener its results travel to.
#include <cstdint>

#include "plugin/protocols/PluginParam.h"
#include "plugin/protocols/PluginProtocol.h"

namespace tessera::plugin {

class ProtocolAds;

class AdsListener {
 public:
  virtual void onAdsResult(std::int32_t code, const char* msg) = 0;
  virtual void onPlayerGetPoints(ProtocolAds* plugin, std::int32_t points) = 0;

 protected:
  // Protected and not virtual: a listener cannot be deleted through this interface.
  ~AdsListener() = default;
};

class ProtocolAds : public PluginProtocol {
 public:
  ~ProtocolAds() override = default;

  void configDeveloperInfo(const StringMap& devInfo);
  void showAds(const StringMap& info, std::int32_t pos);
  void hideAds(const StringMap& info);
  void queryPoints();
  void spendPoints(std::int32_t points);

  // Not owned.
  void setAdsListener(AdsListener* listener) { listener_ = listener; }
  AdsListener* getAdsListener() const { return listener_; }

 private:
  // Null until set. Nothing here clears it, so the listener must outlive this object or be reset
  // to null first.
  AdsListener* listener_ = nullptr;
};

}  // namespace tessera::plugin
