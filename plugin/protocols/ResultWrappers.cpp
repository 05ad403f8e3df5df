#include "plugin/protocols/ResultWrappers.h"

#include "plugin/protocols/PluginUtilsIOS.h"
#include "plugin/protocols/ProtocolAds.h"
#include "plugin/protocols/ProtocolIAP.h"
#include "plugin/protocols/ProtocolShare.h"
#include "plugin/protocols/ProtocolSocial.h"
#include "plugin/protocols/ProtocolUser.h"

namespace tessera::plugin {

namespace {

// The plugin's protocol object when it is a P.
template <class P>
P* reporterOf(os::Object* plugin) {
  return dynamic_cast<P*>(PluginUtilsIOS::protocolOf(plugin));
}

}  // namespace

void IAPWrapper::onPayResult(os::Object* plugin, std::int32_t ret, const std::string& msg) {
  if (auto* iap = reporterOf<ProtocolIAP>(plugin))
    iap->onPayResult(ret, msg.c_str());
  else
    PluginUtilsIOS::pluginLog("Can't find the C++ object of the IAP plugin");
}

void AdsWrapper::onAdsResult(os::Object* plugin, std::int32_t ret, const std::string& msg) {
  auto* ads = reporterOf<ProtocolAds>(plugin);
  if (ads == nullptr) {
    PluginUtilsIOS::pluginLog("Can't find the C++ object of the ads plugin");
    return;
  }
  if (AdsListener* listener = ads->getAdsListener()) listener->onAdsResult(ret, msg.c_str());
}

void AdsWrapper::onPlayerGetPoints(os::Object* plugin, std::int32_t points) {
  auto* ads = reporterOf<ProtocolAds>(plugin);
  if (ads == nullptr) {
    PluginUtilsIOS::pluginLog("Can't find the C++ object of the ads plugin");
    return;
  }
  if (AdsListener* listener = ads->getAdsListener()) listener->onPlayerGetPoints(ads, points);
}

void ShareWrapper::onShareResult(os::Object* plugin, std::int32_t ret, const std::string& msg) {
  if (auto* share = reporterOf<ProtocolShare>(plugin))
    share->onShareResult(ret, msg.c_str());
  else
    PluginUtilsIOS::pluginLog("Can't find the C++ object of the Share plugin");
}

void UserWrapper::onActionResult(os::Object* plugin, std::int32_t ret, const std::string& msg) {
  auto* user = reporterOf<ProtocolUser>(plugin);
  if (user == nullptr) {
    PluginUtilsIOS::pluginLog("Can't find the C++ object of the User plugin");
    return;
  }
  if (UserActionListener* listener = user->getActionListener())
    listener->onActionResult(user, ret, msg.c_str());
  else
    PluginUtilsIOS::pluginLog("Listener of plugin %s not set correctly", user->getPluginName());
}

void SocialWrapper::onSocialResult(os::Object* plugin, std::int32_t ret, const std::string& msg) {
  auto* social = reporterOf<ProtocolSocial>(plugin);
  if (social == nullptr) {
    PluginUtilsIOS::pluginLog("Can't find the C++ object of the Social plugin");
    return;
  }
  if (SocialListener* listener = social->getListener()) listener->onSocialResult(ret, msg.c_str());
}

}  // namespace tessera::plugin
