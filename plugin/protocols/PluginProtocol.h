#pragma once
// The base of every protocol object: what scripts and native code hold in place of a plugin.
// Each protocol object is paired with its native plugin object in the registry
// (PluginUtilsIOS); its typed operations and the call-by-name forms reach the plugin through
// that pairing. Destroying a protocol object unpairs it, which releases the plugin.
#include <cstdint>
#include <string>
#include <vector>

namespace tessera::plugin {

class PluginParam;

class PluginProtocol {
 public:
  virtual ~PluginProtocol();

  // The class name the plugin was loaded by.
  void setPluginName(const char* name) { name_ = name ? name : ""; }
  const char* getPluginName() const { return name_.c_str(); }

  std::string getPluginVersion();
  std::string getSDKVersion();
  void setDebugMode(bool debug);

  // Calls `funcName` of the plugin: no argument for an empty list, the one parameter's value for
  // one, and a dictionary "Param1", "Param2", ... (up to the first null entry) for more. The
  // parameters stay the caller's.
  void callFuncWithParam(const char* funcName, const std::vector<PluginParam*>& params);
  std::string callStringFuncWithParam(const char* funcName, const std::vector<PluginParam*>& params);
  std::int32_t callIntFuncWithParam(const char* funcName, const std::vector<PluginParam*>& params);
  float callFloatFuncWithParam(const char* funcName, const std::vector<PluginParam*>& params);
  bool callBoolFuncWithParam(const char* funcName, const std::vector<PluginParam*>& params);

 private:
  std::string name_;
};

// Observers of the framework's own objects going away (protocol objects and the manager), so
// whoever handed them out (the script bindings) can forget them before the address is reused.
// One observer; null removes it.
using NativeGoneHook = void (*)(const void* native);
void setNativeGoneHook(NativeGoneHook hook);
void notifyNativeGone(const void* native);

}  // namespace tessera::plugin
