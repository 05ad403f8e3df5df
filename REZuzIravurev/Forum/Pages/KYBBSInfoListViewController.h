#pragma once
// One of the forum's thread lists by type: 0 the player's favourites (a swipe deletes one), 1 the
// player's own threads, 2 the sticky threads. It loads on appearing, pages forward through the
// pull-up footer, reloads page 1 when something was posted meanwhile and after a deletion, and
// opens a tapped thread's post page. Main thread only.
#include "REZuzIravurev/Forum/KYBBSBaseDatasource.h"
#include "REZuzIravurev/Forum/KYBBSDelegates.h"
#include "REZuzIravurev/Forum/Pages/KYBBSInfoListView.h"
#include "REZuzIravurev/Screens/KYBaseViewController.h"

class KYBBSInfoListViewController : public KYBaseViewController,
                                    public KYBBSInfoListViewDelegate,
                                    public KYBBSBaseDatasourceDelegate,
                                    public KYBBSLoadingViewDelegate {
 public:
  static constexpr double kLoadMoreDelay = 0.3;
  static constexpr double kReloadAfterDelete = 1.4;

  static os::Ref<KYBBSInfoListViewController> initWithDatasourceType(int type) {
    return os::make<KYBBSInfoListViewController>(type);
  }
  explicit KYBBSInfoListViewController(int type);
  ~KYBBSInfoListViewController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void deviceOrientationDidChange() override;

  void fetchMorePostData();
  void refreshPostData();

  void showLoadingView() override;
  void loadingSuccess(KYBBSBaseDatasource& datasource, bool success, const os::Ref<KYBBSPostSetting>& result,
                      const std::optional<std::string>& error) override;
  void didSelectRow(os::ui::TableView* table, os::ui::IndexPath path) override;
  os::ui::TableViewCellEditingStyle editingStyleForRow(os::ui::TableView*, os::ui::IndexPath) override {
    return os::ui::TableViewCellEditingStyle::Delete;
  }
  void scrollViewDidScroll(os::ui::ScrollView*) override;
  void scrollViewDidEndDragging(os::ui::ScrollView*, bool) override;
  void bottomPullRefreshTriggered(os::ui::BottomPullRefreshManager* footer) override;
  void kyTopBarButtonDidTapped(int index) override;

  bool isRefreshing() const { return isRefreshing_; }
  KYBBSBaseDatasource* dataSource() const { return dataSource_.get(); }
  KYBBSInfoListView* infoListView() const { return infoListView_.get(); }

 private:
  void startLoad(bool overlay);

  bool isRefreshing_ = false;
  os::Ref<KYBBSBaseDatasource> dataSource_;
  os::Ref<KYBBSInfoListView> infoListView_;
};
