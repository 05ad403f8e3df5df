#pragma once
// The one entry through which plugins are had: loads a plugin by its class name, keeps it under
// that name until it is unloaded, and owns every protocol object it handed out.
#include <map>
#include <string>

namespace tessera::plugin {

class PluginProtocol;

class PluginManager {
 public:
  virtual ~PluginManager();

  static PluginManager* getInstance();
  // Destroys the manager (and every plugin it holds), then the factory.
  static void end();

  // The plugin loaded under `name`, loading it when there is none; null when it cannot be made.
  PluginProtocol* loadPlugin(const char* name);
  // Destroys the plugin of `name`; a later load makes a fresh one.
  void unloadPlugin(const char* name);

 private:
  PluginManager() = default;
  std::map<std::string, PluginProtocol*> pluginsMap_;
};

}  // namespace tessera::plugin
