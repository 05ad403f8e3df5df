#pragma once
// The older forum profile page ("论坛资料") of a member: the avatar and name over six profile
// facts and the credit balances; on the user's own profile also the rows "我的收藏" and
// "我的主题", which open the favourites and the own threads. The profile is asked for once, when
// the view loads, on a detached thread. The menu rows stay inert until a profile has arrived,
// and for the page's life after the server answered with a message. Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/Models/KYDiscuzPersonalStore.h"
#include "REZuzIravurev/Forum/Older/Frame/KYDiscuzBasicViewController.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/TableView.h"

class KYDiscuzPersonalViewController : public KYDiscuzBasicViewController,
                                       public os::ui::TableViewDataSource,
                                       public os::ui::TableViewDelegate {
 public:
  static os::Ref<KYDiscuzPersonalViewController> initWithUid(std::optional<std::string> uid) {
    return os::make<KYDiscuzPersonalViewController>(std::move(uid));
  }
  // Own profile when `uid` is the logged-in user's id (a missing uid is another member's).
  explicit KYDiscuzPersonalViewController(std::optional<std::string> uid);
  ~KYDiscuzPersonalViewController() override;

  void viewDidLoad() override;
  void addTableView();
  // Starts the request on a detached thread.
  void getStore();
  // The worker's request: {module: "profile", uid} with the forum cookie; the reply or none.
  os::Ref<os::Object> requestForStore() const;
  // Main thread, with the reply.
  void loadingEnd(const os::Ref<os::Object>& reply);

  // ---- the table ----
  int numberOfSections(os::ui::TableView*) override { return intPersonal_ + 2; }
  int numberOfRows(os::ui::TableView*, int section) override;
  os::Ref<os::ui::TableViewCell> cellForRow(os::ui::TableView* table, os::ui::IndexPath path) override;
  bool canEditRow(os::ui::TableView*, os::ui::IndexPath) override { return false; }
  double heightForRow(os::ui::TableView*, os::ui::IndexPath) override { return 45; }
  double heightForHeaderInSection(os::ui::TableView*, int section) override { return section == 0 ? 50 : 0; }
  os::Ref<os::ui::View> viewForHeaderInSection(os::ui::TableView*, int section) override;
  void didSelectRow(os::ui::TableView* table, os::ui::IndexPath path) override;

  os::ui::TableView* tableViewMain() const { return tableViewMain_.get(); }
  const os::Ref<KYDiscuzPersonalStore>& storePersonal() const { return storePersonal_; }
  os::ui::ImageView* imageViewAvatar() const { return imageViewAvatar_.get(); }
  os::ui::Label* labelName() const { return labelName_.get(); }
  const std::optional<std::string>& stringUid() const { return stringUid_; }
  int intPersonal() const { return intPersonal_; }
  bool lock() const { return lock_; }

 private:
  os::Ref<os::ui::TableView> tableViewMain_;
  os::Ref<KYDiscuzPersonalStore> storePersonal_;
  os::Ref<os::ui::ImageView> imageViewAvatar_;
  os::Ref<os::ui::Label> labelName_;
  std::optional<std::string> stringUid_;
  int intPersonal_ = 0;
  bool lock_ = true;
  os::Ref<os::ui::View> headerView_;
};
