/*
 * Each operation becomes a selector performed on the paired plugin, with maps and numbers passed
 * as value objects. Apart from queryPoints, they need a plugin that adopts InterfaceAds; without
 * one no plugin method is called.
 */
#include "plugin/protocols/ProtocolAds.h"

#include "plugin/protocols/PluginUtilsIOS.h"

namespace tessera::plugin {

namespace {
constexpr const char* kInterfaceAds = "InterfaceAds";
}

void ProtocolAds::configDeveloperInfo(const StringMap& devInfo) {
  PluginUtilsIOS::configDeveloperInfo(this, kInterfaceAds, devInfo);
}

void ProtocolAds::showAds(const StringMap& info, std::int32_t pos) {
  if (os::Object* native = PluginUtilsIOS::nativeAdopting(this, kInterfaceAds))
    os::runtime::perform(native, "showAds:position:", PluginUtilsIOS::stringMapToNativeDictionary(info),
                         os::Number::integer(pos));
}

void ProtocolAds::hideAds(const StringMap& info) {
  if (os::Object* native = PluginUtilsIOS::nativeAdopting(this, kInterfaceAds))
    os::runtime::perform(native, "hideAds:", PluginUtilsIOS::stringMapToNativeDictionary(info));
}

// Goes through the call by name, so the interface is not checked; the plugin need only answer to
// the selector, and a failure is logged.
void ProtocolAds::queryPoints() { PluginUtilsIOS::invokeByName(this, "queryPoints"); }

void ProtocolAds::spendPoints(std::int32_t points) {
  if (os::Object* native = PluginUtilsIOS::nativeAdopting(this, kInterfaceAds))
    os::runtime::perform(native, "spendPoints:", os::Number::integer(points));
}

}  // namespace tessera::plugin
