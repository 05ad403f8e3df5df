#pragma once
// The older forum's two list managers on the older request base: the forum threads of the main
// forum or one of its sub-forums (which keeps the main forum's first reply, so the way back to
// it needs no request), and the search-plus manager, whose type picks the request: the thread
// search, the user's favourites, the user's own threads, the removal of a favourite and the
// sticky threads. Both are the table data source of their list. Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/KYDiscuzBasicDataManager.h"
#include "os/ui/TableView.h"

// The page a footer pull asks for after `count` rows: the next page, but no further than the
// page after the one the rows fill (unsigned division, so no rows always take the next page). A
// per-page count that is not positive is taken as 20, the count the pages start with.
int KYDiscuzNextPageIndex(int pageIndex, std::size_t count, int pageEveryNumber);

// The loader's answer for a failed transfer ({"error": text}). The managers take it as a failure
// that leaves their rows alone, not as a reply without rows.
bool KYDiscuzIsTransportFailure(const os::Dictionary& reply);
// What a failed answer shows: the manager's error, the failed transfer's text, else
// "网络连接错误".
std::string KYDiscuzFailureText(const os::Dictionary* reply, const std::optional<std::string>& error);

// The value's text when it is present and not null.
std::optional<std::string> KYDiscuzGivenText(const os::Ref<os::Object>& value);

// The paging state both managers keep: the page asked for (a reply for a page below 2 replaces
// the list, a later one extends it), the count that makes the list complete, the rows per page,
// and the page width handed to the cells.
class KYDiscuzPaging {
 public:
  int pageIndex() const { return pageIndex_; }
  void setPageIndex(int index) { pageIndex_ = index; }
  int pageNumber() const { return pageNumber_; }
  int pageEveryNumber() const { return pageEveryNumber_; }
  void setPageEveryNumber(int number) { pageEveryNumber_ = number; }
  double pointX() const { return pointX_; }
  void setPointX(double x) { pointX_ = x; }
  // The rows shown.
  virtual const os::Ref<os::Array>& rows() const = 0;

 protected:
  explicit KYDiscuzPaging(int pageEveryNumber) : pageEveryNumber_(pageEveryNumber) {}
  virtual ~KYDiscuzPaging() = default;
  // The cell of a thread row (reused under `identifier`), laid out for the page width.
  os::Ref<os::ui::TableViewCell> threadCell(os::ui::TableView* table, const char* identifier, os::ui::IndexPath path) const;

  int pageIndex_ = 1;
  int pageNumber_ = 0;
  int pageEveryNumber_;
  double pointX_ = 0;
};

class KYDiscuzPostsDataManager : public KYDiscuzBasicDataManager,
                                 public KYDiscuzPaging,
                                 public os::ui::TableViewDataSource {
 public:
  static constexpr const char kCellIdentifier[] = "KYMyordersCell";

  static os::Ref<KYDiscuzPostsDataManager> initWithUrl(std::string url) {
    return os::make<KYDiscuzPostsDataManager>(std::move(url));
  }
  explicit KYDiscuzPostsDataManager(std::string url) : KYDiscuzBasicDataManager(std::move(url)), KYDiscuzPaging(0) {}

  // Back to the main forum: type 0, page 1, the session's forum id; the stored first reply is
  // handed over again at once (no request), else the first request starts.
  void setForum();

  const std::optional<std::string>& stringFid() const { return stringFid_; }
  void setStringFid(std::optional<std::string> fid) { stringFid_ = std::move(fid); }
  const std::optional<std::string>& stringForumName() const { return stringForumName_; }
  const os::Ref<os::Dictionary>& dictionaryMain() const { return dictionaryMain_; }
  // 0 the main forum, 1 one of its sub-forums.
  int type() const { return type_; }
  void setType(int type) { type_ = type; }
  // The main forum's sub-forums, each with "fid" and "name".
  const os::Ref<os::Array>& arrayForum() const { return arrayForum_; }
  const os::Ref<os::Array>& rows() const override { return arrayMain_; }

  int numberOfRows(os::ui::TableView*, int) override { return static_cast<int>(arrayMain_->count()); }
  os::Ref<os::ui::TableViewCell> cellForRow(os::ui::TableView* table, os::ui::IndexPath path) override {
    return threadCell(table, kCellIdentifier, path);
  }

 protected:
  void resetLoaingInfo(os::Dictionary& info) override;
  bool check(const os::Dictionary& reply) override;

 private:
  std::optional<std::string> stringFid_;
  std::optional<std::string> stringForumName_;
  os::Ref<os::Dictionary> dictionaryMain_;
  int type_ = 0;
  os::Ref<os::Array> arrayForum_ = os::Array::make();
};

class KYDiscuzSearchPlusDataManager : public KYDiscuzBasicDataManager,
                                      public KYDiscuzPaging,
                                      public os::ui::TableViewDataSource {
 public:
  enum Type : int { kSearch = 0, kFavourites = 1, kMyThreads = 2, kRemoveFavourite = 3, kSticky = 4 };
  static constexpr const char kCellIdentifier[] = "KYMySearchCell";

  static os::Ref<KYDiscuzSearchPlusDataManager> initWithUrl(std::string url) {
    return os::make<KYDiscuzSearchPlusDataManager>(std::move(url));
  }
  // Lists start at page 1 (a first request for page 0 would be answered with page 1, and the
  // next page then appended to it again).
  explicit KYDiscuzSearchPlusDataManager(std::string url)
      : KYDiscuzBasicDataManager(std::move(url)), KYDiscuzPaging(20) {}

  int type() const { return type_; }
  void setType(int type) { type_ = type; }
  const std::string& stringSearchData() const { return stringSearchData_; }
  void setStringSearchData(std::string text) { stringSearchData_ = std::move(text); }
  const os::Ref<os::Array>& rows() const override { return arrayMain_; }

  int numberOfRows(os::ui::TableView*, int) override { return static_cast<int>(arrayMain_->count()); }
  os::Ref<os::ui::TableViewCell> cellForRow(os::ui::TableView* table, os::ui::IndexPath path) override {
    return threadCell(table, kCellIdentifier, path);
  }

 protected:
  void resetLoaingInfo(os::Dictionary& info) override;
  bool check(const os::Dictionary& reply) override;

 private:
  int type_ = kSearch;
  std::string stringSearchData_;
};
