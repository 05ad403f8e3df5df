/*
 * A map from class name to protocol object backs loading and unloading; a null entry marks a name
 * whose creation failed or whose plugin was unloaded, and the next load of that name tries the
 * factory again.
 */
#include "plugin/protocols/PluginManager.h"

#include "plugin/protocols/PluginFactory.h"
#include "plugin/protocols/PluginProtocol.h"

namespace tessera::plugin {

namespace {
PluginManager* g_manager = nullptr;
}

PluginManager::~PluginManager() {
  for (auto& entry : pluginsMap_) {
    delete entry.second;
    entry.second = nullptr;
  }
  pluginsMap_.clear();
  notifyNativeGone(this);
}

PluginManager* PluginManager::getInstance() {
  if (g_manager == nullptr) g_manager = new PluginManager();
  return g_manager;
}

void PluginManager::end() {
  // The global is cleared first, so getInstance() called while the plugins are being destroyed
  // cannot return the dying manager.
  PluginManager* manager = g_manager;
  g_manager = nullptr;
  delete manager;
  PluginFactory::destroyInstance();
}

PluginProtocol* PluginManager::loadPlugin(const char* name) {
  if (name == nullptr || *name == '\0') return nullptr;
  auto it = pluginsMap_.find(name);
  if (it == pluginsMap_.end()) {
    PluginProtocol* plugin = PluginFactory::getInstance()->createPlugin(name);
    pluginsMap_[name] = plugin;
    return plugin;
  }
  if (it->second == nullptr) it->second = PluginFactory::getInstance()->createPlugin(name);
  return it->second;
}

void PluginManager::unloadPlugin(const char* name) {
  if (name == nullptr || *name == '\0') return;
  auto it = pluginsMap_.find(name);
  if (it == pluginsMap_.end() || it->second == nullptr) return;
  PluginProtocol* plugin = it->second;
  // The slot is emptied before the delete, so a load of this name during destruction cannot return
  // the dying object.
  it->second = nullptr;
  delete plugin;
}

}  // namespace tessera::plugin
