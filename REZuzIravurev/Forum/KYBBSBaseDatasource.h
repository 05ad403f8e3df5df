#pragma once
// The base of the forum's table datasources (favourites, own threads, sticky threads, search).
// Requests go like the data managers' (the cookie is asked for on the worker), but the reply's
// variables are first made a KYBBSPostSetting, and the datasource pages its list: `pageIndex` is
// the page to ask for, `pageNumber` the list's total, `pageEveryNumber` the items per page.
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/KYBBSRequestBase.h"
#include "REZuzIravurev/Forum/Models/KYBBSModels.h"
#include "os/ui/TableView.h"

class KYBBSBaseDatasource : public KYBBSRequestBase, public os::ui::TableViewDataSource {
 public:
  // Type 0 favourites, 1 own threads, 2 sticky threads, 3 search; none for any other type.
  static os::Ref<KYBBSBaseDatasource> kyBBSDatasourceType(int type, const std::string& url);
  explicit KYBBSBaseDatasource(std::string url) : KYBBSRequestBase(std::move(url)) {}

  // Main thread: starts a load of the list and returns at once. Only the last load started is
  // answered: the reply of one started before it (another page, another keyword) is dropped.
  void startLoadWithDictionary(const os::Dictionary* dictionary) { listRequest_ = startRequest(dictionary, false, std::nullopt); }
  void endLoding(const os::Ref<os::Object>& reply) override;

  // The screen's title for the list (none for a search).
  virtual std::optional<std::string> titleName() const { return std::nullopt; }

  const os::Ref<KYBBSPostSetting>& postMain() const { return postMain_; }
  int pageIndex() const { return pageIndex_; }
  void setPageIndex(int index) { pageIndex_ = index; }
  int pageNumber() const { return pageNumber_; }
  void setPageNumber(int number) { pageNumber_ = number; }
  int pageEveryNumber() const { return pageEveryNumber_; }
  void setPageEveryNumber(int number) { pageEveryNumber_ = number; }

  // Table rows: one per object of arrayMain.
  int numberOfRows(os::ui::TableView*, int) override { return static_cast<int>(arrayMain_->count()); }
  os::Ref<os::ui::TableViewCell> cellForRow(os::ui::TableView* table, os::ui::IndexPath path) override;

 protected:
  // Keeps the setting and its paging, then takes its rows (unless takesRows says otherwise).
  virtual bool check(const os::Ref<KYBBSPostSetting>& setting);
  // Whether a reply's rows replace or extend the list (a favourite's delete leaves it alone).
  virtual bool takesRows() const { return true; }
  // The record a row shows.
  virtual void fillCell(os::ui::TableViewCell& cell, const os::Dictionary& row) const;
  // Whether the reply being handled answers the last load of the list.
  bool answersLastLoad() const { return replyingTo() == listRequest_; }
  // The reply handed to the delegate and taken into the session store.
  void handleReply(const os::Ref<os::Object>& reply);

 private:
  os::Ref<KYBBSPostSetting> postMain_;
  std::uint64_t listRequest_ = 0;
  int pageIndex_ = 1;
  int pageNumber_ = 0;
  int pageEveryNumber_ = 0;
};
