#include "REZuzIravurev/UserCenter/KYUserCenterViewController.h"

#include "REZuzIravurev/Core/ReZuzIravurev.h"

KYUserCenterViewController::KYUserCenterViewController(int userCenterType)
    : userCenterType_(userCenterType), loginType_(ReZuzIravurev::getCurrentLoginType()) {}

os::Ref<KYUserCenterViewController> KYUserCenterViewController::initWithBBSService(bool service) {
  os::Ref<KYUserCenterViewController> page = os::make<KYUserCenterViewController>(kForumTab);
  page->bbsService_ = service;
  return page;
}
