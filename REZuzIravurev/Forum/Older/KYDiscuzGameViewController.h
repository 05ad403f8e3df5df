#pragma once
// The older forum's game page ("游戏社区"): a grouped table of the game forum's sub-forums, one
// section each, loaded when the page loads; any row opens a new posts list. Its right-hand menu
// has the one entry "我的资料", the user's forum profile. Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/KYBBSDelegates.h"
#include "REZuzIravurev/Forum/KYBBSListDataManagers.h"
#include "REZuzIravurev/Forum/Older/Frame/KYDiscuzBasicViewController.h"
#include "os/ui/TableView.h"

class KYDiscuzGameViewController : public KYDiscuzBasicViewController,
                                   public KYDiscuzBasicDataManagerDelegate,
                                   public os::ui::TableViewDelegate {
 public:
  static os::Ref<KYDiscuzGameViewController> init() { return os::make<KYDiscuzGameViewController>(); }
  ~KYDiscuzGameViewController() override;

  void viewDidLoad() override;

  bool answersRightTouchDown() const override { return true; }
  void rightTouchDown(os::ui::Button* entry) override;

  double heightForRow(os::ui::TableView*, os::ui::IndexPath) override { return 44; }
  void didSelectRow(os::ui::TableView* table, os::ui::IndexPath path) override;
  // A successful answer reloads the table; a failed one is ignored.
  void loadingSuccess(KYDiscuzBasicDataManager& manager, bool success, const os::Ref<os::Dictionary>& result,
                      const std::optional<std::string>& error) override;

  os::ui::TableView* tableViewMain() const { return tableViewMain_.get(); }
  KYDiscuzGameDataManager* dataManagerDiscuzGame() const { return dataManagerDiscuzGame_.get(); }

 private:
  os::Ref<os::ui::TableView> tableViewMain_;
  os::Ref<KYDiscuzGameDataManager> dataManagerDiscuzGame_;
};
