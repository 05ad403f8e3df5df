/*
 * Hands payments to the native plugin and its results to the listener, with one flag shared by all
 * instances, so that a second payment is refused until a result comes in.
 */
#include "plugin/protocols/ProtocolIAP.h"

#include "plugin/protocols/PluginUtilsIOS.h"

namespace tessera::plugin {

namespace {
constexpr const char* kInterfaceIAP = "InterfaceIAP";
}

bool ProtocolIAP::s_paying = false;

ProtocolIAP::~ProtocolIAP() { PluginUtilsIOS::unbindNativePlugin(this); }

void ProtocolIAP::configDeveloperInfo(const StringMap& devInfo) {
  PluginUtilsIOS::configDeveloperInfo(this, kInterfaceIAP, devInfo);
}

void ProtocolIAP::payForProduct(const StringMap& info) {
  if (s_paying) {
    PluginUtilsIOS::pluginLog("Now is paying");
    return;
  }
  if (info.empty()) {
    if (listener_) onPayResult(1, "Product info error");
    PluginUtilsIOS::pluginLog("The product info is empty for %s!", getPluginName());
    return;
  }
  // Both are set before the native call, so a plugin that reports during that call finds the flag
  // and the product info in place.
  s_paying = true;
  curInfo_ = info;
  if (os::Object* native = PluginUtilsIOS::nativeAdopting(this, kInterfaceIAP))
    os::runtime::perform(native, "payForProduct:", PluginUtilsIOS::stringMapToNativeDictionary(info));
}

void ProtocolIAP::onPayResult(std::int32_t ret, const char* msg) {
  s_paying = false;
  if (listener_)
    listener_->onPayResult(ret, msg, curInfo_);
  else
    PluginUtilsIOS::pluginLog("Pay result listener of %s is null!", getPluginName());
  // The listener took the map by value, so its copy survives this.
  curInfo_.clear();
  PluginUtilsIOS::pluginLog("Pay result of %s is : %d(%s)", getPluginName(), ret, msg ? msg : "");
}

}  // namespace tessera::plugin
