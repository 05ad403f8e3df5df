/*
 * Forwards a share request to the native plugin as a dictionary and passes the result back to the
 * listener. Unlike payments, shares aren't held to one at a time, since no state is kept between
 * request and result.
 */
#include "plugin/protocols/ProtocolShare.h"

#include "plugin/protocols/PluginUtilsIOS.h"

namespace tessera::plugin {

namespace {
constexpr const char* kInterfaceShare = "InterfaceShare";
}

void ProtocolShare::configDeveloperInfo(const StringMap& devInfo) {
  PluginUtilsIOS::configDeveloperInfo(this, kInterfaceShare, devInfo);
}

void ProtocolShare::share(const StringMap& info) {
  if (info.empty()) {
    // Empty info counts as a failed share: the listener hears code 1 and the plugin isn't called.
    if (listener_) onShareResult(1, "Share info error");
    PluginUtilsIOS::pluginLog("The Share info of %s is empty!", getPluginName());
    return;
  }
  if (os::Object* native = PluginUtilsIOS::nativeAdopting(this, kInterfaceShare))
    os::runtime::perform(native, "share:", PluginUtilsIOS::stringMapToNativeDictionary(info));
}

void ProtocolShare::onShareResult(std::int32_t ret, const char* msg) {
  if (listener_)
    listener_->onShareResult(ret, msg);
  else
    PluginUtilsIOS::pluginLog("Share result listener of %s is null!", getPluginName());
  PluginUtilsIOS::pluginLog("Share result of %s is : %d(%s)", getPluginName(), ret, msg ? msg : "");
}

}  // namespace tessera::plugin
