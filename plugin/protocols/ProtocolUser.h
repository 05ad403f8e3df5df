#pragma once
// The user protocol ("InterfaceUser": sign-in and sign-out) and the listener its results travel
// to. The user plugin of this system reports with these codes.
#include <cstdint>
#include <string>

#include "plugin/protocols/PluginParam.h"
#include "plugin/protocols/PluginProtocol.h"

namespace tessera::plugin {

enum UserActionResult : std::int32_t {
  UserLoginSucceeded = 0,
  UserLoginFailed = 1,
  UserLogoutSucceeded = 2,
  UserPaySucceeded = 4,
};

class ProtocolUser;

class UserActionListener {
 public:
  virtual void onActionResult(ProtocolUser* plugin, std::int32_t code, const char* msg) = 0;

 protected:
  ~UserActionListener() = default;
};

class ProtocolUser : public PluginProtocol {
 public:
  ~ProtocolUser() override = default;

  void configDeveloperInfo(const StringMap& devInfo);
  void login();
  void logout();
  bool isLogined();
  std::string getSessionID();
  // Not owned.
  void setActionListener(UserActionListener* listener) { listener_ = listener; }
  UserActionListener* getActionListener() const { return listener_; }

 private:
  UserActionListener* listener_ = nullptr;
};

}  // namespace tessera::plugin
