/*
 * Opens shared objects by file name and looks up symbols in them. A map keeps the outcome of the
 * first attempt for each name, null included, and has no lock of its own. Handles are not closed
 * again.
 */
#include "os/foundation/Modules.h"

#include <dlfcn.h>

#include <map>

#include "os/foundation/Log.h"
#include "os/foundation/Settings.h"

namespace os {

namespace {

struct OpenedModule {
  void* handle = nullptr;
};

std::map<std::string, OpenedModule>& openedModules() {
  static std::map<std::string, OpenedModule> modules;
  return modules;
}

}  // namespace

std::string moduleDirectory() { return Settings::instance().getString("os.moduleDir", VORTA_MODULE_DIR); }

void* openModule(const std::string& fileName, const std::string& what) {
  auto [entry, first] = openedModules().try_emplace(fileName);
  if (!first) return entry->second.handle;
  std::string directory = moduleDirectory();
  // Without the slash, "/a" and "b.so" would join as "/ab.so". An empty folder leaves the bare
  // name, which dlopen seeks on the library search path.
  if (!directory.empty() && directory.back() != '/') directory += '/';
  const std::string path = directory + fileName;
  // Bound at once: a library missing under the module fails here, not at some later call.
  entry->second.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!entry->second.handle) {
    const char* reason = dlerror();
    log("%s is not available: %s", what.c_str(), reason ? reason : path.c_str());
  }
  return entry->second.handle;
}

void* moduleEntry(void* module, const char* name) { return module ? dlsym(module, name) : nullptr; }

}  // namespace os
