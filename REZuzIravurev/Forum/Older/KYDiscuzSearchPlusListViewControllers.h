#pragma once
// The older forum's lists on the search-plus manager: the sticky threads of a forum, the user's
// own threads and the user's favourites (whose rows may be deleted, each removal a request of its
// own). Each shows the loading message for its first request and the no-content picture while
// its list is empty. Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/Older/KYDiscuzListViewController.h"

// The base of the three: the manager of its type, its title and a back button.
class KYDiscuzSearchPlusListViewController : public KYDiscuzListViewController {
 public:
  KYDiscuzSearchPlusDataManager* dataManagerMain() const { return dataManagerMain_.get(); }

 protected:
  // Sets the list up after the inherited set-up: the manager of `type`, the table (the page's
  // own data source when `pageIsSource`), the refresh views, the title and the back button.
  void setUpList(int type, const std::string& title, bool pageIsSource, bool tableOnTop);
  // The first request with the loading message.
  void startFirstRequest(const os::Dictionary* parameters);
  void startListRequest() override { dataManagerMain_->startLoadWithDictionary(nullptr); }

  os::Ref<KYDiscuzSearchPlusDataManager> dataManagerMain_;
};

class KYDiscuzTopPostsViewController : public KYDiscuzSearchPlusListViewController {
 public:
  static os::Ref<KYDiscuzTopPostsViewController> initWithFid(std::optional<std::string> fid) {
    return os::make<KYDiscuzTopPostsViewController>(std::move(fid));
  }
  explicit KYDiscuzTopPostsViewController(std::optional<std::string> fid) : stringFid_(std::move(fid)) {}

  void viewDidLoad() override;
  const std::optional<std::string>& stringFid() const { return stringFid_; }

 protected:
  void startListRequest() override;

 private:
  // {"fid": the forum id}, empty without one.
  os::Ref<os::Dictionary> fidParameters() const;
  std::optional<std::string> stringFid_;
};

class KYDiscuzMyPostsViewController : public KYDiscuzSearchPlusListViewController {
 public:
  static os::Ref<KYDiscuzMyPostsViewController> init() { return os::make<KYDiscuzMyPostsViewController>(); }
  void viewDidLoad() override;
};

class KYDiscuzMyCollectViewController : public KYDiscuzSearchPlusListViewController,
                                        public os::ui::TableViewDataSource {
 public:
  static os::Ref<KYDiscuzMyCollectViewController> init() { return os::make<KYDiscuzMyCollectViewController>(); }
  ~KYDiscuzMyCollectViewController() override;

  void viewDidLoad() override;

  int numberOfRows(os::ui::TableView*, int) override;
  os::Ref<os::ui::TableViewCell> cellForRow(os::ui::TableView* table, os::ui::IndexPath path) override;
  bool canEditRow(os::ui::TableView*, os::ui::IndexPath) override { return true; }
  // A delete asks the server to remove the favourite; refused while a request runs.
  void commitEditingStyle(os::ui::TableView* table, os::ui::TableViewCellEditingStyle style,
                          os::ui::IndexPath path) override;
  os::ui::TableViewCellEditingStyle editingStyleForRow(os::ui::TableView*, os::ui::IndexPath) override {
    return os::ui::TableViewCellEditingStyle::Delete;
  }

  void loadingSuccess(KYDiscuzBasicDataManager& manager, bool success, const os::Ref<os::Dictionary>& result,
                      const std::optional<std::string>& error) override;

  const std::optional<os::ui::IndexPath>& indexPathRemove() const { return indexPathRemove_; }

 protected:
  void startListRequest() override;

 private:
  void removalAnswer(bool success, const os::Ref<os::Dictionary>& result, const std::optional<std::string>& error);
  std::optional<os::ui::IndexPath> indexPathRemove_;
};
