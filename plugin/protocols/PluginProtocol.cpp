/*
 * Calls by name are packed here and handed to PluginUtilsIOS::invoke, which finds the paired
 * plugin; the callFuncWithParam forms share one packing routine and differ only in how they read
 * the result. The version queries look the plugin up themselves and perform the selector directly.
 * The destructor tells the observer and then gives up the pairing.
 */
#include "plugin/protocols/PluginProtocol.h"

#include <cstdio>
#include <map>

#include "plugin/protocols/PluginParam.h"
#include "plugin/protocols/PluginUtilsIOS.h"

namespace tessera::plugin {

namespace {

NativeGoneHook g_nativeGone = nullptr;

// The call by name behind the five callFuncWithParam forms.
os::runtime::Result callWithParams(PluginProtocol* protocol, const char* funcName,
                                   const std::vector<PluginParam*>& params) {
  if (PluginUtilsIOS::nativeDataOf(protocol) == nullptr) {
    PluginUtilsIOS::pluginLog("Can't find OC data for plugin : %s", protocol->getPluginName());
    return os::runtime::Result::notResponding();
  }
  if (params.empty()) return PluginUtilsIOS::invoke(protocol, funcName, false, nullptr);
  // The count alone decides the form: a single null entry still calls the one-argument method,
  // with a null argument.
  if (params.size() == 1) return PluginUtilsIOS::invoke(protocol, funcName, true, PluginUtilsIOS::toNativeValue(params[0]));
  std::map<std::string, PluginParam*> members;
  // For {a, null, b} only Param1 is passed, and a leading null gives an empty dictionary.
  for (std::size_t i = 0; i < params.size() && params[i] != nullptr; ++i) {
    char key[32];
    // Numbering starts at 1. "Param", a 64-bit index of up to 20 digits and the terminator take 26
    // bytes, so the key fits.
    std::snprintf(key, sizeof key, "Param%zu", i + 1);
    members[key] = params[i];
  }
  // The wrapper holds the caller's pointers for this call only and deletes none of them.
  PluginParam wrapper(std::move(members));
  return PluginUtilsIOS::invoke(protocol, funcName, true, PluginUtilsIOS::toNativeValue(&wrapper));
}

// getPluginVersion and getSDKVersion: the plugin's string answer, "" after a failure.
std::string versionOf(PluginProtocol* protocol, const char* selector, bool nameByAddress) {
  PluginOCData* data = PluginUtilsIOS::nativeDataOf(protocol);
  if (data == nullptr) {
    // The flag only picks how the log line identifies the plugin, by object address or by name.
    if (nameByAddress)
      PluginUtilsIOS::pluginLog("Plugin %p not right initilized", static_cast<void*>(protocol));
    else
      PluginUtilsIOS::pluginLog("Plugin %s not right initilized", protocol->getPluginName());
    return "";
  }
  if (!os::runtime::respondsTo(data->obj.get(), selector)) {
    PluginUtilsIOS::pluginLog("Can't find function '%s' in class '%s'", selector, data->className.c_str());
    return "";
  }
  return os::runtime::perform(data->obj.get(), selector).stringValue();
}

}  // namespace

void setNativeGoneHook(NativeGoneHook hook) { g_nativeGone = hook; }

void notifyNativeGone(const void* native) {
  if (g_nativeGone) g_nativeGone(native);
}

PluginProtocol::~PluginProtocol() {
  // The observer runs while the address is still taken, and should use it only as a key: the
  // derived part is already destroyed.
  notifyNativeGone(this);
  PluginUtilsIOS::unbindNativePlugin(this);
}

std::string PluginProtocol::getPluginVersion() { return versionOf(this, "getPluginVersion", true); }

std::string PluginProtocol::getSDKVersion() { return versionOf(this, "getSDKVersion", false); }

void PluginProtocol::setDebugMode(bool debug) {
  PluginUtilsIOS::invokeByNameWithArg(this, "setDebugMode", os::Number::boolean(debug));
}

void PluginProtocol::callFuncWithParam(const char* funcName, const std::vector<PluginParam*>& params) {
  callWithParams(this, funcName, params);
}

std::string PluginProtocol::callStringFuncWithParam(const char* funcName, const std::vector<PluginParam*>& params) {
  return callWithParams(this, funcName, params).stringValue();
}

std::int32_t PluginProtocol::callIntFuncWithParam(const char* funcName, const std::vector<PluginParam*>& params) {
  return callWithParams(this, funcName, params).intValue();
}

float PluginProtocol::callFloatFuncWithParam(const char* funcName, const std::vector<PluginParam*>& params) {
  return callWithParams(this, funcName, params).floatValue();
}

bool PluginProtocol::callBoolFuncWithParam(const char* funcName, const std::vector<PluginParam*>& params) {
  return callWithParams(this, funcName, params).boolValue();
}

}  // namespace tessera::plugin
