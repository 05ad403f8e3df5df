/*
 * Makes the analytics and share plugins available to the runtime by class name and method name.
 * registerAll describes each class through a ClassBuilder and collects the resulting
 * registrations; registerBuiltInPlugins runs it once and stores them in a static vector.
 */
#include "plugin/plugins/BuiltInPlugins.h"

#include <mutex>
#include <vector>

#include "os/runtime/Runtime.h"
#include "plugin/plugins/AnalyticsBaidu.h"
#include "plugin/plugins/ShareWeixin.h"

namespace tessera::plugin {

namespace {

using os::runtime::ClassBuilder;

// Each name string has one colon per argument of the method bound to it: "stopSession" takes none,
// "startSession:" one and "logEvent:withParam:" two. The string, not the C++ name, is what a
// method is registered under, so logEventWithParam is known as "logEvent:withParam:". A change to
// a method's parameters needs its string changed as well.
std::vector<os::Registration> registerAll() {
  std::vector<os::Registration> classes;
  classes.push_back(ClassBuilder<AnalyticsBaidu>("AnalyticsBaidu")
                        .conforms("InterfaceAnalytics")
                        .method("startSession:", &AnalyticsBaidu::startSession)
                        .method("stopSession", &AnalyticsBaidu::stopSession)
                        .method("setSessionContinueMillis:", &AnalyticsBaidu::setSessionContinueMillis)
                        .method("setCaptureUncaughtException:", &AnalyticsBaidu::setCaptureUncaughtException)
                        .method("setDebugMode:", &AnalyticsBaidu::setDebugMode)
                        .method("logError:withMsg:", &AnalyticsBaidu::logError)
                        .method("logEvent:", &AnalyticsBaidu::logEvent)
                        .method("logEvent:withParam:", &AnalyticsBaidu::logEventWithParam)
                        .method("logTimedEventBegin:", &AnalyticsBaidu::logTimedEventBegin)
                        .method("logTimedEventEnd:", &AnalyticsBaidu::logTimedEventEnd)
                        .method("setChannle:", &AnalyticsBaidu::setChannle)
                        .method("getSDKVersion", &AnalyticsBaidu::getSDKVersion)
                        .method("getPluginVersion", &AnalyticsBaidu::getPluginVersion)
                        .method("debug", &AnalyticsBaidu::debug)
                        .method("setDebug:", &AnalyticsBaidu::setDebug)
                        .registerClass());
  // This class is registered under two protocol names, where the analytics class has one.
  classes.push_back(ClassBuilder<ShareWeixin>("ShareWeixin")
                        .conforms("InterfaceShare")
                        .conforms("WXApiDelegate")
                        .method("configDeveloperInfo:", &ShareWeixin::configDeveloperInfo)
                        .method("share:", &ShareWeixin::share)
                        .method("shareText:", &ShareWeixin::shareText)
                        .method("isWXAppInstalled", &ShareWeixin::isWXAppInstalled)
                        .method("setDebugMode:", &ShareWeixin::setDebugMode)
                        .method("getSDKVersion", &ShareWeixin::getSDKVersion)
                        .method("getPluginVersion", &ShareWeixin::getPluginVersion)
                        .method("debug", &ShareWeixin::debug)
                        .method("setDebug:", &ShareWeixin::setDebug)
                        .registerClass());
  return classes;
}

}  // namespace

// May be called repeatedly and from several threads: the first call registers, calls made
// meanwhile wait for it to finish, and later ones return at once. If registration throws, the flag
// stays unset and the next call tries again.
void registerBuiltInPlugins() {
  static std::once_flag once;
  // Kept for the life of the process: plugins may be loaded until exit.
  std::call_once(once, [] { static std::vector<os::Registration> classes = registerAll(); });
}

}  // namespace tessera::plugin
