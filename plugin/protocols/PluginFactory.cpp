/*
 * Turns a class name into a working pair: the runtime finds the class and creates the native
 * plugin, the interfaces it adopts pick the protocol class, and the registry in PluginUtilsIOS
 * ties the two together. The factory is made on first use and keeps no list of what it made, so
 * the caller must delete the returned object.
 */
#include "plugin/protocols/PluginFactory.h"

#include "os/runtime/Runtime.h"
#include "plugin/protocols/PluginUtilsIOS.h"
#include "plugin/protocols/ProtocolAds.h"
#include "plugin/protocols/ProtocolAnalytics.h"
#include "plugin/protocols/ProtocolIAP.h"
#include "plugin/protocols/ProtocolShare.h"
#include "plugin/protocols/ProtocolUser.h"

namespace tessera::plugin {

namespace {

PluginFactory* g_factory = nullptr;

// The interfaces in the order they are tried; the social one is not among them.
PluginProtocol* protocolFor(const os::Object* native) {
  // The first match wins, so a class adopting both InterfaceAds and InterfaceShare gets a
  // ProtocolAds and no share operations.
  if (os::runtime::conformsTo(native, "InterfaceAds")) return new ProtocolAds();
  if (os::runtime::conformsTo(native, "InterfaceAnalytics")) return new ProtocolAnalytics();
  if (os::runtime::conformsTo(native, "InterfaceIAP")) return new ProtocolIAP();
  if (os::runtime::conformsTo(native, "InterfaceShare")) return new ProtocolShare();
  if (os::runtime::conformsTo(native, "InterfaceUser")) return new ProtocolUser();
  return nullptr;
}

}  // namespace

PluginFactory* PluginFactory::getInstance() {
  if (g_factory == nullptr) g_factory = new PluginFactory();
  return g_factory;
}

void PluginFactory::destroyInstance() {
  delete g_factory;
  g_factory = nullptr;
}

PluginProtocol* PluginFactory::createPlugin(const char* name) {
  if (name == nullptr || *name == '\0') return nullptr;
  auto cls = os::runtime::classNamed(name);
  if (!cls) return nullptr;
  os::Ref<os::Object> native = cls->create();
  if (!native) return nullptr;
  PluginProtocol* protocol = protocolFor(native.get());
  if (protocol == nullptr) {
    PluginUtilsIOS::pluginLog("Plugin %s not implements a right protocol", name);
    return nullptr;
  }
  protocol->setPluginName(name);
  // The reference moves into the registry, which holds it until the protocol object is unbound.
  PluginUtilsIOS::bindNativePlugin(protocol, std::move(native), name);
  return protocol;
}

}  // namespace tessera::plugin
