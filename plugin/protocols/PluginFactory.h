#pragma once
// Makes a plugin from its class name and wraps it in the protocol of the first plugin interface
// its class adopts, in the order ads, analytics, payment, share, user.
namespace tessera::plugin {

class PluginProtocol;

class PluginFactory {
 public:
  virtual ~PluginFactory() = default;

  static PluginFactory* getInstance();
  static void destroyInstance();

  // A new protocol object paired with a new plugin of that class, or null.
  PluginProtocol* createPlugin(const char* name);

 private:
  PluginFactory() = default;
};

}  // namespace tessera::plugin
