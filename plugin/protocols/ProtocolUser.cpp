/*
 * Sign-in, sign-out and the two queries are calls by method name on the native plugin; its state
 * is asked for afresh each time, as no copy is kept here.
 */
#include "plugin/protocols/ProtocolUser.h"

#include "plugin/protocols/PluginUtilsIOS.h"

namespace tessera::plugin {

void ProtocolUser::configDeveloperInfo(const StringMap& devInfo) {
  PluginUtilsIOS::configDeveloperInfo(this, "InterfaceUser", devInfo);
}

void ProtocolUser::login() { PluginUtilsIOS::invokeByName(this, "login"); }

void ProtocolUser::logout() { PluginUtilsIOS::invokeByName(this, "logout"); }

bool ProtocolUser::isLogined() { return PluginUtilsIOS::invokeBoolByName(this, "isLogined"); }

std::string ProtocolUser::getSessionID() { return PluginUtilsIOS::invokeStringByName(this, "getSessionID"); }

}  // namespace tessera::plugin
