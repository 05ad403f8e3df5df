/*
 * Shows a forum profile, either the player's own from the account data at hand or another player's
 * from a network request. Both ways end in refreshUserInfo, which copies discuzPersonalStore_ into
 * the view's labels and starts the avatar download. Network work runs on detached threads that
 * hold a reference to the page, and the results return to the main thread before any view is
 * touched.
 */
#include "REZuzIravurev/Forum/Pages/KYBBSInfoViewController.h"

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Core/KYRequest.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Forum/KYBBSListDataManagers.h"
#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/Forum/Pages/KYBBSInfoListViewController.h"
#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/Utility/KYImageViewWebCache.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/dispatch/DetachedThread.h"
#include "os/dispatch/MainThread.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"

KYBBSInfoViewController::~KYBBSInfoViewController() {
  if (bbsInfoView_) bbsInfoView_->setDelegate(nullptr);
}

// A page without a user id counts as the player's own.
bool KYBBSInfoViewController::isOwnProfile() const {
  return !stringUserId_ || stringUserId_ == ReZuzIravurev::loginUin();
}

void KYBBSInfoViewController::loadView() {
  KYBaseViewController::loadView();
  // The buttons open the lists of the logged-in player, so they are hidden on any other profile.
  bbsInfoView_ = KYBBSInfoView::kyBBSInfoViewWithHidesInfoButton(!isOwnProfile());
  bbsInfoView_->setDelegate(this);
  bbsInfoView_->topBar()->setIsBackbutton(true);
  view()->addSubview(bbsInfoView_);
}

void KYBBSInfoViewController::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  if (isOwnProfile())
    discuzPersonalStore_ = KYBBSAccountDataManager::BBSUserInfo();
  else
    loadBBSUserInfo();
  // For another player this runs before the reply arrives, so the figures can stay empty until
  // loadingEnd fills them.
  refreshUserInfo();
  bbsInfoView_->layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
}

void KYBBSInfoViewController::deviceOrientationDidChange() {
  KYBaseViewController::deviceOrientationDidChange();
  if (bbsInfoView_) bbsInfoView_->layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
}

// Cuts the text at its first space, so "day time" becomes "day". A text without a space comes back
// whole, and a missing one stays missing.
std::optional<std::string> KYBBSInfoViewController::deleteTimeFromDate(const std::optional<std::string>& text) {
  if (!text) return text;
  std::size_t space = text->find(' ');
  return space == std::string::npos ? *text : text->substr(0, space);
}

void KYBBSInfoViewController::refreshUserInfo() {
  KYDiscuzPersonalStore* store = discuzPersonalStore_.get();
  // Takes a pointer to a member, so that a single null check covers every field: without a store
  // each one reads as missing.
  auto field = [store](std::optional<std::string> KYDiscuzPersonalStore::*member) {
    return store ? store->*member : std::nullopt;
  };
  os::ui::Label* name = bbsInfoView_->userNameLabel();
  name->setText(field(&KYDiscuzPersonalStore::stringUserName).value_or(""));
  name->sizeToFit();
  os::ui::Rect avatar = bbsInfoView_->avatarImageView()->frame();
  os::ui::Size size = name->frame().size;
  // Uses the size found by sizeToFit to centre the name on the avatar, 10 points to its right. An
  // avatar ending at 44 puts the name at 54.
  name->setFrame(os::ui::Rect(avatar.maxX() + 10, avatar.midY() - size.height / 2, size.width, size.height));
  using C = KYBBSInfoView;
  bbsInfoView_->cell(C::kUserGroup)->setRightText(field(&KYDiscuzPersonalStore::stringUserGroup));
  bbsInfoView_->cell(C::kRegistDate)->setRightText(deleteTimeFromDate(field(&KYDiscuzPersonalStore::stringReqDate)));
  std::optional<std::string> online = field(&KYDiscuzPersonalStore::stringOnlineTime);
  // The unit is added only to an existing value, so a missing one does not leave the unit standing
  // alone.
  bbsInfoView_->cell(C::kOnLineTime)->setRightText(online ? *online + "小时" : std::string());
  bbsInfoView_->cell(C::kLastLoginDate)->setRightText(deleteTimeFromDate(field(&KYDiscuzPersonalStore::stringLastViDate)));
  bbsInfoView_->cell(C::kLastPostDate)->setRightText(deleteTimeFromDate(field(&KYDiscuzPersonalStore::stringLastPuDate)));
  bbsInfoView_->cell(C::kIntegral)->setRightText(field(&KYDiscuzPersonalStore::stringCredits));
  bbsInfoView_->cell(C::kCoin)->setRightText(field(&KYDiscuzPersonalStore::stringCoin));
  bbsInfoView_->cell(C::kPrestige)->setRightText(field(&KYDiscuzPersonalStore::stringCoupon));
  bbsInfoView_->cell(C::kPopular)->setRightText(field(&KYDiscuzPersonalStore::stringWoZhua));
  fetchUserAvatarImage(field(&KYDiscuzPersonalStore::stringUserAvatar));
}

void KYBBSInfoViewController::loadBBSUserInfo() {
  // Returns before the overlay is shown, since no reply would come to hide it.
  if (KYUtil::currentNetworkStatus() == os::net::Reachability::Status::NotReachable) return;
  os::ui::ProgressOverlay::showOn(bbsInfoView_.get(), true);
  // The request's fields are read here; the worker only sends them.
  os::Ref<os::Dictionary> params = os::Dictionary::make();
  params->setText("module", "profile");
  params->setText("uid", stringUserId_.value_or(""));
  params->setText("access_token", ReZuzIravurev::sessionId().value_or(""));
  std::optional<std::string> cookie = KYCookieStore::sharedCookieStore().stringCookie();
  std::string url = KYForumEntryPoint();
  os::Ref<KYBBSInfoViewController> keep(this);
  os::detachThread([keep, params, cookie, url]() mutable {
    os::Ref<os::Object> reply = KYUtil::loadDataFromUrl(url, "POST", params.get(), cookie);
    // The page is let go of on the main thread.
    os::performOnMain(
        [keep = std::move(keep), reply]() mutable {
          keep->loadingEnd(reply);
          keep = nullptr;
        },
        false);
  });
}

// Sorts the reply into three cases: anything but a dictionary is reported as a network error, a
// dictionary carrying a forum message shows that text, and the rest is taken as profile data. In
// the first two the store and the figures stay as they were.
void KYBBSInfoViewController::loadingEnd(const os::Ref<os::Object>& reply) {
  os::ui::ProgressOverlay::hideAllOn(bbsInfoView_.get(), false);
  auto* answer = os::as<os::Dictionary>(reply);
  if (!answer) {
    KYMessageTipView::showInTopWindowWithMessage(std::string(kKYForumNetworkError));
    return;
  }
  if (os::Dictionary* message = KYForumMessageOf(*answer)) {
    showError(os::textOf(message->object("messagestr")));
    return;
  }
  // A fresh store, so no field of an earlier one survives when the reply leaves it out.
  discuzPersonalStore_ = KYDiscuzPersonalStore::make();
  discuzPersonalStore_->updateWithDictionary(answer);
  refreshUserInfo();
}

// Runs at each refreshUserInfo that has an address. If the download or the decoding fails, the
// image already shown stays, at first the default avatar. The reference keeps the page and its
// view alive until the image is set.
void KYBBSInfoViewController::fetchUserAvatarImage(const std::optional<std::string>& url) {
  if (!url || url->empty()) return;
  os::Ref<KYBBSInfoViewController> keep(this);
  os::detachThread([keep, address = *url]() mutable {
    os::Ref<os::Data> bytes = os::cast<os::Data>(KYRequest::syncRequestWithURL(address, "GET", nullptr, KYImageViewWebCache::kMaxImageBytes));
    os::performOnMain(
        [keep = std::move(keep), bytes]() mutable {
          if (bytes)
            if (os::Ref<os::ui::Image> image = os::ui::Image::fromData(bytes->bytes()))
              keep->bbsInfoView_->avatarImageView()->setImage(image);
          keep = nullptr;
        },
        false);
  });
}

void KYBBSInfoViewController::kyBBSInfoViewButtonDidTapped(int index) {
  if (index != 0 && index != 1) return;
  if (os::ui::NavigationController* navigation = navigationController())
    navigation->pushViewController(KYBBSInfoListViewController::initWithDatasourceType(index), true);
}

void KYBBSInfoViewController::kyTopBarButtonDidTapped(int index) {
  if (index == 1) back();
}
