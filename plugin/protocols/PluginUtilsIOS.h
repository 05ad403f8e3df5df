#pragma once
// The registry that pairs protocol objects with their native plugin objects, the calls of a
// plugin's methods by name, the conversion of parameters into value objects, and the framework's
// log line. Main thread only; nothing here throws: every failure is a log line and a default
// result.
#include <cstdarg>
#include <cstdint>
#include <string>

#include "os/runtime/Runtime.h"
#include "os/values/Value.h"
#include "plugin/protocols/PluginParam.h"

namespace tessera::plugin {

class PluginProtocol;

// A protocol object's pairing: the plugin (the registry holds one reference) and its class name.
struct PluginOCData {
  os::Ref<os::Object> obj;
  std::string className;
};

class PluginUtilsIOS {
 public:
  PluginUtilsIOS() = delete;

  // Pairs the protocol with the plugin (whose reference passes to the registry).
  static void bindNativePlugin(PluginProtocol* protocol, os::Ref<os::Object> native, const char* className);
  // Unpairs the protocol first (releasing an earlier plugin), then stores the record.
  static void setNativeData(PluginProtocol* protocol, PluginOCData data);
  static PluginOCData* nativeDataOf(PluginProtocol* protocol);
  static PluginProtocol* protocolOf(const os::Object* native);
  static void unbindNativePlugin(PluginProtocol* protocol);

  static void invokeByName(PluginProtocol* protocol, const char* name);
  static void invokeByNameWithArg(PluginProtocol* protocol, const char* name, const os::Ref<os::Object>& arg);
  static os::Ref<os::Object> invokeObjectByName(PluginProtocol* protocol, const char* name);
  static os::Ref<os::Object> invokeObjectByNameWithArg(PluginProtocol* protocol, const char* name,
                                                       const os::Ref<os::Object>& arg);
  static std::int32_t invokeIntByName(PluginProtocol* protocol, const char* name);
  static std::int32_t invokeIntByNameWithArg(PluginProtocol* protocol, const char* name,
                                             const os::Ref<os::Object>& arg);
  static float invokeFloatByName(PluginProtocol* protocol, const char* name);
  static float invokeFloatByNameWithArg(PluginProtocol* protocol, const char* name, const os::Ref<os::Object>& arg);
  static bool invokeBoolByName(PluginProtocol* protocol, const char* name);
  static bool invokeBoolByNameWithArg(PluginProtocol* protocol, const char* name, const os::Ref<os::Object>& arg);
  static std::string invokeStringByName(PluginProtocol* protocol, const char* name);
  static std::string invokeStringByNameWithArg(PluginProtocol* protocol, const char* name,
                                               const os::Ref<os::Object>& arg);
  // The answer itself (also a plain boolean or number answer); "not responding" after a failure.
  static os::runtime::Result invoke(PluginProtocol* protocol, const char* name, bool withArg,
                                    const os::Ref<os::Object>& arg);

  // The protocol's plugin when it adopts `interfaceName` (the "direct" calls of the protocol
  // classes), else null.
  static os::Object* nativeAdopting(PluginProtocol* protocol, const char* interfaceName);
  // configDeveloperInfo of every protocol class: an empty map only logs; otherwise the plugin's
  // configDeveloperInfo: with the map as a dictionary, when it adopts the class's interface.
  static void configDeveloperInfo(PluginProtocol* protocol, const char* interfaceName, const StringMap& info);

  // Null for a null parameter or an unknown kind.
  static os::Ref<os::Object> toNativeValue(const PluginParam* param);
  static os::Ref<os::Dictionary> stringMapToNativeDictionary(const StringMap& map);

  // "Plugin-x: " and the message (at most 255 characters) as one line of the engine's log.
  static void pluginLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

}  // namespace tessera::plugin
