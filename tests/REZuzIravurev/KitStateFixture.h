#pragma once
// What the kit keeps for the whole process, put back for the next test: a fixture member takes
// the facade's session, its class-level flags and the token-invalid flag as the test found them
// and restores them when the test ends (a test that logged in leaves the facade logged out again,
// and the forum's session store with it). Run whole, an executable's cases then meet the kit as
// each would in a process of its own.
#include <cstdint>
#include <optional>
#include <string>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Utility/KYSDKGlobal.h"

namespace vorta::test {

class KitState {
 public:
  KitState()
      : loginState_(ReZuzIravurev::getCurrentLoginState()),
        loginType_(ReZuzIravurev::getCurrentLoginType()),
        token_(ReZuzIravurev::sessionId()),
        userId_(ReZuzIravurev::loginUin()),
        nickName_(ReZuzIravurev::nickName()),
        userName_(ReZuzIravurev::userName()),
        toastHide_(ReZuzIravurev::KyToastHide()),
        loginCloseButton_(ReZuzIravurev::KyloginCloseButtonShow()),
        deviceAddress_(ReZuzIravurev::deviceAddress()),
        tokenInvalid_(KYSDKGlobal::sharedInstance().isTokenInvalid()) {}
  ~KitState() {
    ReZuzIravurev::setCurrentLoginState(loginState_);
    ReZuzIravurev::setCurrentLoginType(loginType_);
    ReZuzIravurev::setSessionId(token_);
    ReZuzIravurev::setUserId(userId_);
    ReZuzIravurev::setNickname(nickName_);
    ReZuzIravurev::setUserName(userName_);
    ReZuzIravurev::setKyToastHide(toastHide_);
    ReZuzIravurev::setKyLoginCloseButton(loginCloseButton_);
    ReZuzIravurev::setDeviceAddress(deviceAddress_);
    KYSDKGlobal::sharedInstance().setIsTokenInvalid(tokenInvalid_);
  }
  KitState(const KitState&) = delete;
  KitState& operator=(const KitState&) = delete;

 private:
  std::int32_t loginState_, loginType_;
  std::optional<std::string> token_, userId_, nickName_, userName_;
  bool toastHide_, loginCloseButton_;
  std::string deviceAddress_;
  bool tokenInvalid_;
};

}  // namespace vorta::test
