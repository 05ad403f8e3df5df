/*
 * Reads the switch for the player's orders and sends signed POSTs to the account server, first
 * taking the delegate from the previous request so that its late answer reaches nobody.
 */
#include "REZuzIravurev/UserCenter/KYUserCenterSetting.h"

#include "REZuzIravurev/Login/KYLoginManager.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/Settings.h"

bool KYShouldLoadMyOrders() { return os::Settings::instance().getBool("platform.shouldLoadMyOrders", false); }

os::Ref<KYRequest> KYUserCenterPost(const std::string& path, KYRequestDelegate* delegate, const os::Ref<KYRequest>& previous) {
  if (previous) previous->setDelegate(nullptr);
  os::Ref<KYRequest> request = KYRequest::requestWithURL(KYLoginManager::accountServer() + path, "POST", KYUtil::getSign(), delegate);
  request->connect();
  return request;
}
