#pragma once
// The account centre's page controller, shown in a screen container by the facade: on its
// personal page (type 0) or its forum tab (type 1), the latter also in customer-service mode. It
// records the facade's login type of the moment it was made. Main thread only.
#include "REZuzIravurev/Screens/KYBaseViewController.h"

class KYUserCenterViewController : public KYBaseViewController {
 public:
  enum PageType : int { kPersonalPage = 0, kForumTab = 1 };

  // The page of that type.
  explicit KYUserCenterViewController(int userCenterType);
  // The forum tab in customer-service mode when `service` is set.
  static os::Ref<KYUserCenterViewController> initWithBBSService(bool service);

  int userCenterType() const { return userCenterType_; }
  int loginType() const { return loginType_; }
  bool isBBSService() const { return bbsService_; }

 private:
  int userCenterType_;
  int loginType_;
  bool bbsService_ = false;
};
