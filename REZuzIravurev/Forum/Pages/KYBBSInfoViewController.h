#pragma once
// The forum profile page: the player's own (from the session store's cached profile) or another
// player's (fetched with the module "profile" on a worker). The own profile leads to the
// favourites and own-threads lists. Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/Models/KYDiscuzPersonalStore.h"
#include "REZuzIravurev/Forum/Pages/KYBBSInfoView.h"
#include "REZuzIravurev/Screens/KYBaseViewController.h"

class KYBBSInfoViewController : public KYBaseViewController, public KYBBSInfoViewDelegate {
 public:
  KYBBSInfoViewController() = default;
  ~KYBBSInfoViewController() override;

  const std::optional<std::string>& stringUserId() const { return stringUserId_; }
  void setStringUserId(std::optional<std::string> id) { stringUserId_ = std::move(id); }
  // Whether the page shows the signed-in player's own profile.
  bool isOwnProfile() const;

  void loadView() override;
  void viewDidLoad() override;
  void deviceOrientationDidChange() override;

  void refreshUserInfo();
  void loadBBSUserInfo();
  void loadingEnd(const os::Ref<os::Object>& reply);
  void fetchUserAvatarImage(const std::optional<std::string>& url);
  // The text before the first space; none and the empty text as they are.
  static std::optional<std::string> deleteTimeFromDate(const std::optional<std::string>& text);

  void kyBBSInfoViewButtonDidTapped(int index) override;
  void kyTopBarButtonDidTapped(int index) override;

  KYBBSInfoView* bbsInfoView() const { return bbsInfoView_.get(); }
  KYDiscuzPersonalStore* discuzPersonalStore() const { return discuzPersonalStore_.get(); }

 private:
  std::optional<std::string> stringUserId_;
  os::Ref<KYBBSInfoView> bbsInfoView_;
  os::Ref<KYDiscuzPersonalStore> discuzPersonalStore_;
};
