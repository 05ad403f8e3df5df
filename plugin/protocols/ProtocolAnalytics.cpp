/*
 * Each operation looks up the paired plugin, provided it adopts InterfaceAnalytics, and performs
 * one fixed selector on it with the arguments as value objects; without such a plugin the call is
 * dropped with no log line. No session or event state is kept here, so the order of calls and the
 * matching of begin and end are up to the caller and the plugin.
 */
#include "plugin/protocols/ProtocolAnalytics.h"

#include "plugin/protocols/PluginUtilsIOS.h"

namespace tessera::plugin {

namespace {

constexpr const char* kInterfaceAnalytics = "InterfaceAnalytics";

// A null C string becomes the empty text, so the string is not built from a null pointer.
os::Ref<os::Object> analyticsText(const char* s) { return os::String::make(s ? s : ""); }

}  // namespace

// The pairing ends while the object is still a ProtocolAnalytics. The base destructor then sends
// its notice after the unbinding, and its own unbind finds no record and returns.
ProtocolAnalytics::~ProtocolAnalytics() { PluginUtilsIOS::unbindNativePlugin(this); }

void ProtocolAnalytics::startSession(const char* appKey) {
  if (os::Object* native = PluginUtilsIOS::nativeAdopting(this, kInterfaceAnalytics))
    os::runtime::perform(native, "startSession:", analyticsText(appKey));
}

void ProtocolAnalytics::stopSession() {
  if (os::Object* native = PluginUtilsIOS::nativeAdopting(this, kInterfaceAnalytics))
    os::runtime::perform(native, "stopSession");
}

void ProtocolAnalytics::setSessionContinueMillis(long millis) {
  if (os::Object* native = PluginUtilsIOS::nativeAdopting(this, kInterfaceAnalytics))
    os::runtime::perform(native, "setSessionContinueMillis:", os::Number::integer(millis));
}

void ProtocolAnalytics::logError(const char* errorId, const char* message) {
  if (os::Object* native = PluginUtilsIOS::nativeAdopting(this, kInterfaceAnalytics))
    os::runtime::perform(native, "logError:withMsg:", analyticsText(errorId), analyticsText(message));
}

void ProtocolAnalytics::logEvent(const char* eventId, const StringMap* params) {
  if (os::Object* native = PluginUtilsIOS::nativeAdopting(this, kInterfaceAnalytics)) {
    // Stays null without a map, while an empty map gives an empty dictionary, so the two cases
    // remain distinct.
    os::Ref<os::Object> dict;
    if (params) dict = PluginUtilsIOS::stringMapToNativeDictionary(*params);
    os::runtime::perform(native, "logEvent:withParam:", analyticsText(eventId), dict);
  }
}

void ProtocolAnalytics::logTimedEventBegin(const char* eventId) {
  if (os::Object* native = PluginUtilsIOS::nativeAdopting(this, kInterfaceAnalytics))
    os::runtime::perform(native, "logTimedEventBegin:", analyticsText(eventId));
}

void ProtocolAnalytics::logTimedEventEnd(const char* eventId) {
  if (os::Object* native = PluginUtilsIOS::nativeAdopting(this, kInterfaceAnalytics))
    os::runtime::perform(native, "logTimedEventEnd:", analyticsText(eventId));
}

void ProtocolAnalytics::setCaptureUncaughtException(bool capture) {
  if (os::Object* native = PluginUtilsIOS::nativeAdopting(this, kInterfaceAnalytics))
    os::runtime::perform(native, "setCaptureUncaughtException:", os::Number::boolean(capture));
}

}  // namespace tessera::plugin
