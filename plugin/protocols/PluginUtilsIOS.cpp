/*
 * Pairs protocol objects with plugins in two maps and performs plugin methods by selector. Once a
 * protocol is bound, invoke looks up its record, builds the selector, checks that the plugin
 * answers to it and performs it, while nativeAdopting hands the protocol classes the plugin itself
 * for calls with a fixed selector. Parameters and string maps are turned into value objects on the
 * way. Unbinding drops the registry's reference, so record and plugin pointers obtained earlier
 * must not be used after it.
 */
#include "plugin/protocols/PluginUtilsIOS.h"

#include <cstdio>
#include <map>
#include <utility>

#include "os/foundation/Log.h"
#include "plugin/protocols/PluginProtocol.h"

namespace tessera::plugin {

namespace {

// Both tables change together: a protocol has at most one record, and its plugin maps back to it.
struct Registry {
  // Holds the references; the map below has bare pointers, which keep no object alive.
  std::map<PluginProtocol*, PluginOCData> records;
  std::map<const os::Object*, PluginProtocol*> protocols;
};

Registry& registry() {
  // Built on first use, so it does not depend on the initialization order of other globals.
  static Registry r;
  return r;
}

}  // namespace

void PluginUtilsIOS::bindNativePlugin(PluginProtocol* protocol, os::Ref<os::Object> native, const char* className) {
  setNativeData(protocol, PluginOCData{std::move(native), className ? className : ""});
}

void PluginUtilsIOS::setNativeData(PluginProtocol* protocol, PluginOCData data) {
  // A null protocol gets no record; the reference passed in is dropped with the parameter.
  if (protocol == nullptr) return;
  // The parameter holds its own reference, so binding the same plugin again does not destroy it
  // here.
  unbindNativePlugin(protocol);
  Registry& r = registry();
  // This must come before the move below, after which data.obj can no longer be relied on. A
  // record without a plugin gets no reverse entry.
  if (data.obj) r.protocols[data.obj.get()] = protocol;
  r.records[protocol] = std::move(data);
}

PluginOCData* PluginUtilsIOS::nativeDataOf(PluginProtocol* protocol) {
  auto& records = registry().records;
  auto it = records.find(protocol);
  // Points into the map: insertions for other protocols leave it valid, but unbinding or rebinding
  // this one ends it.
  return it == records.end() ? nullptr : &it->second;
}

PluginProtocol* PluginUtilsIOS::protocolOf(const os::Object* native) {
  auto& protocols = registry().protocols;
  auto it = protocols.find(native);
  return it == protocols.end() ? nullptr : it->second;
}

void PluginUtilsIOS::unbindNativePlugin(PluginProtocol* protocol) {
  Registry& r = registry();
  auto it = r.records.find(protocol);
  if (it == r.records.end()) return;
  // The plugin is released only once both entries are gone, so a plugin whose destructor reports
  // back finds no protocol to report to.
  os::Ref<os::Object> native = std::move(it->second.obj);
  r.records.erase(it);
  auto back = r.protocols.find(native.get());
  // If the plugin has since been bound to a second protocol, the reverse entry names that one and
  // must stay.
  if (back != r.protocols.end() && back->second == protocol) r.protocols.erase(back);
  native.reset();
}

os::runtime::Result PluginUtilsIOS::invoke(PluginProtocol* protocol, const char* name, bool withArg,
                                           const os::Ref<os::Object>& arg) {
  // A missing name returns quietly, before any lookup or log line.
  if (name == nullptr || *name == '\0') return os::runtime::Result::notResponding();
  PluginOCData* data = nativeDataOf(protocol);
  if (data == nullptr) {
    pluginLog("Plugin %s not right initilized", protocol ? protocol->getPluginName() : "");
    return os::runtime::Result::notResponding();
  }
  std::string selector = name;
  // The selector of a one-argument method ends in a colon, so "share" becomes "share:"; callers
  // pass the name without it.
  if (withArg) selector += ':';
  if (!os::runtime::respondsTo(data->obj.get(), selector)) {
    pluginLog("Can't find function '%s' in class '%s'", selector.c_str(), data->className.c_str());
    return os::runtime::Result::notResponding();
  }
  return withArg ? os::runtime::perform(data->obj.get(), selector, arg) : os::runtime::perform(data->obj.get(), selector);
}

// The wrappers from here on differ only in the argument flag and in the accessor that reads the
// result. A WithArg form keeps the colon even when its argument is null.
void PluginUtilsIOS::invokeByName(PluginProtocol* protocol, const char* name) { invoke(protocol, name, false, nullptr); }
void PluginUtilsIOS::invokeByNameWithArg(PluginProtocol* protocol, const char* name, const os::Ref<os::Object>& arg) {
  invoke(protocol, name, true, arg);
}
os::Ref<os::Object> PluginUtilsIOS::invokeObjectByName(PluginProtocol* protocol, const char* name) {
  return invoke(protocol, name, false, nullptr).object();
}
os::Ref<os::Object> PluginUtilsIOS::invokeObjectByNameWithArg(PluginProtocol* protocol, const char* name,
                                                              const os::Ref<os::Object>& arg) {
  return invoke(protocol, name, true, arg).object();
}
std::int32_t PluginUtilsIOS::invokeIntByName(PluginProtocol* protocol, const char* name) {
  return invoke(protocol, name, false, nullptr).intValue();
}
std::int32_t PluginUtilsIOS::invokeIntByNameWithArg(PluginProtocol* protocol, const char* name,
                                                    const os::Ref<os::Object>& arg) {
  return invoke(protocol, name, true, arg).intValue();
}
float PluginUtilsIOS::invokeFloatByName(PluginProtocol* protocol, const char* name) {
  return invoke(protocol, name, false, nullptr).floatValue();
}
float PluginUtilsIOS::invokeFloatByNameWithArg(PluginProtocol* protocol, const char* name,
                                               const os::Ref<os::Object>& arg) {
  return invoke(protocol, name, true, arg).floatValue();
}
bool PluginUtilsIOS::invokeBoolByName(PluginProtocol* protocol, const char* name) {
  return invoke(protocol, name, false, nullptr).boolValue();
}
bool PluginUtilsIOS::invokeBoolByNameWithArg(PluginProtocol* protocol, const char* name, const os::Ref<os::Object>& arg) {
  return invoke(protocol, name, true, arg).boolValue();
}
std::string PluginUtilsIOS::invokeStringByName(PluginProtocol* protocol, const char* name) {
  return invoke(protocol, name, false, nullptr).stringValue();
}
std::string PluginUtilsIOS::invokeStringByNameWithArg(PluginProtocol* protocol, const char* name,
                                                      const os::Ref<os::Object>& arg) {
  return invoke(protocol, name, true, arg).stringValue();
}

os::Object* PluginUtilsIOS::nativeAdopting(PluginProtocol* protocol, const char* interfaceName) {
  PluginOCData* data = nativeDataOf(protocol);
  // No log line here: for a plugin that lacks the interface the direct calls do nothing. The
  // pointer returned is borrowed from the registry.
  if (data == nullptr || !os::runtime::conformsTo(data->obj.get(), interfaceName)) return nullptr;
  return data->obj.get();
}

void PluginUtilsIOS::configDeveloperInfo(PluginProtocol* protocol, const char* interfaceName, const StringMap& info) {
  // The protocol must not be null when the map is empty, since its name is read for the log.
  if (info.empty()) {
    pluginLog("The developer info is empty for %s!", protocol->getPluginName());
    return;
  }
  if (os::Object* native = nativeAdopting(protocol, interfaceName))
    os::runtime::perform(native, "configDeveloperInfo:", stringMapToNativeDictionary(info));
}

os::Ref<os::Object> PluginUtilsIOS::toNativeValue(const PluginParam* param) {
  if (param == nullptr) return nullptr;
  switch (param->getCurrentType()) {
    case PluginParam::kParamTypeInt:
      return os::Number::integer(param->getIntValue());
    case PluginParam::kParamTypeFloat:
      return os::Number::real(param->getFloatValue());
    case PluginParam::kParamTypeBool:
      return os::Number::boolean(param->getBoolValue());
    case PluginParam::kParamTypeString:
      return os::String::make(param->getStringValue());
    case PluginParam::kParamTypeStringMap:
      return stringMapToNativeDictionary(param->getStrMapValue());
    case PluginParam::kParamTypeMap: {
      auto dict = os::Dictionary::make();
      // Members are converted by the same rules, so a map within a map becomes a dictionary within
      // a dictionary.
      for (const auto& [key, member] : param->getMapValue()) dict->set(key, toNativeValue(member));
      return dict;
    }
    default:
      return nullptr;
  }
}

os::Ref<os::Dictionary> PluginUtilsIOS::stringMapToNativeDictionary(const StringMap& map) {
  auto dict = os::Dictionary::make();
  for (const auto& [key, value] : map) dict->setText(key, value);
  return dict;
}

void PluginUtilsIOS::pluginLog(const char* format, ...) {
  char message[256];
  va_list args;
  va_start(args, format);
  // Output past the buffer is cut and still terminated: a 300-character message loses its last 45.
  // The prefix is added afterwards and does not count.
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  os::writeLog(os::LogStream::Out, std::string("Plugin-x: ") + message);
}

}  // namespace tessera::plugin
