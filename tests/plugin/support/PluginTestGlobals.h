#pragma once
// The JS test host's window on the plugin framework: the test plugin classes loadable by name and
// a global __pluginTest with
//   calls()            the test plugins' call lines (TestPlugins.h), clearCalls()
//   statistics(), wechat()   the service recorders' call texts, resetRecorders()
//   setWeChatInstalled(flag) the WeChat client's "installed" setting
//   reportAsUser(name, code) a user result (code, "native") through the user wrapper for the
//                      plugin loaded under that name, made by native code alone
//   gc()               a full, shrinking collection (objects move)
//   counts()           {natives, scripts, types}: records in the plugin bindings' tables
#include <jsapi.h>

namespace plugin_test {

void registerPluginTestGlobals(JSContext* cx, JS::HandleObject global);

}  // namespace plugin_test
