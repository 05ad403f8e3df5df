#pragma once
// What the older forum's list pages share (posts list, sticky threads, favourites, own threads,
// search): a plain table of 85-point thread rows below the top bar, the pull-to-refresh header
// and the load-more footer (both fed the table's scrolling, only the header the end of a drag),
// the busy flag `lock` the refresh views read as loading, the answer of a list request and the
// refresh a pull starts. A chosen row opens the older thread page with the bar's title. Main
// thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/KYBBSDelegates.h"
#include "REZuzIravurev/Forum/Older/Frame/KYDiscuzBasicViewController.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzListDataManagers.h"
#include "os/ui/PullRefreshView.h"
#include "os/ui/TableView.h"

class KYDiscuzListViewController : public KYDiscuzBasicViewController,
                                   public KYDiscuzBasicDataManagerDelegate,
                                   public os::ui::PullRefreshViewDelegate,
                                   public os::ui::TableViewDelegate {
 public:
  ~KYDiscuzListViewController() override;

  os::ui::TableView* tableViewMain() const { return tableViewMain_.get(); }
  // Null on the search page, which has no pull-down header.
  os::ui::PullRefreshView* refreshViewTop() const { return refreshViewTop_.get(); }
  os::ui::PullRefreshView* refreshViewBottom() const { return refreshViewBottom_.get(); }
  bool lock() const { return lock_; }

  // ---- the refresh views ----
  void pullRefreshViewDidTriggerRefresh(os::ui::PullRefreshView* view) override;
  bool pullRefreshViewIsLoading(os::ui::PullRefreshView*) override { return lock_; }
  std::optional<double> pullRefreshViewLastUpdated(os::ui::PullRefreshView*) override;

  // ---- the table ----
  double heightForRow(os::ui::TableView*, os::ui::IndexPath) override;
  void didSelectRow(os::ui::TableView* table, os::ui::IndexPath path) override;
  void scrollViewDidScroll(os::ui::ScrollView* scrollView) override;
  void scrollViewDidEndDragging(os::ui::ScrollView* scrollView, bool willDecelerate) override;

  // ---- the manager ----
  void loadingSuccess(KYDiscuzBasicDataManager& manager, bool success, const os::Ref<os::Dictionary>& result,
                      const std::optional<std::string>& error) override;

 protected:
  // The manager with its paging: the entry URL given, the page its delegate and `pointX` the
  // page width.
  void setManager(const os::Ref<KYDiscuzBasicDataManager>& manager, KYDiscuzPaging& paging);
  // The plain table at (0, top, width, height - top), clear and without separators, the page its
  // delegate; added on top of the page's views, or just below the keyboard button.
  void addTableView(os::ui::TableViewDataSource* source, double top, bool belowKeyboardButton);
  // The refresh views of the table: the pull-down header (when `header`) and the footer.
  void addRefreshView(bool header);

  // Starts the page's request again after a pull, with the page's own start parameters.
  virtual void startListRequest() = 0;
  // Whether the no-content picture follows the rows after an answer.
  virtual bool showsNoContent() const { return true; }
  // The error of a failed answer: the message view's error picture for 3 s.
  virtual void showListError(const std::string& text);
  // Whether a pull may start a request at all (the posts list checks the network).
  virtual bool mayRefresh(os::ui::PullRefreshView*) { return true; }
  // The answer of a list request: busy flag off, refresh views back, the footer shown while
  // the list is not complete, the no-content picture, the error or the reloaded rows.
  void listAnswer(bool success, const std::string& error);
  // The loads ended without an answer: both views back to rest and the footer shown.
  void resetRefreshTableOffset();

  os::Ref<KYDiscuzBasicDataManager> manager_;
  KYDiscuzPaging* paging_ = nullptr;
  os::Ref<os::ui::TableView> tableViewMain_;
  os::Ref<os::ui::PullRefreshView> refreshViewTop_, refreshViewBottom_;
  bool lock_ = false;
};
