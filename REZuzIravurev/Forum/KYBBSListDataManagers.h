#pragma once
// The forum's list data managers: the game board's thread list with its boards (also the post
// list's table datasource), the thread types of a board with the posting of a new thread, the
// older forum's game list, and the forum profile.
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/KYBBSBaseDataManager.h"
#include "REZuzIravurev/Forum/KYDiscuzBasicDataManager.h"
#include "REZuzIravurev/Forum/Models/KYBBSModels.h"
#include "REZuzIravurev/Forum/Models/KYDiscuzPersonalStore.h"
#include "os/ui/TableView.h"

class KYBBSPostListDataManager : public KYBBSBaseDataManager, public os::ui::TableViewDataSource {
 public:
  static os::Ref<KYBBSPostListDataManager> initWithUrl(std::string url) {
    return os::make<KYBBSPostListDataManager>(std::move(url));
  }
  using KYBBSBaseDataManager::KYBBSBaseDataManager;

  // The first load: type 0, page 1; a kept first-load reply is delivered again without a
  // request. Without a forum session it first logs in (synchronously).
  void setForum();

  // 0 the first load (which also gives the boards), 1 a board's thread list.
  int type() const { return type_; }
  void setType(int type) { type_ = type; }
  const std::optional<std::string>& stringFid() const { return stringFid_; }
  void setStringFid(std::optional<std::string> fid) { stringFid_ = std::move(fid); }
  const std::optional<std::string>& stringForumName() const { return stringForumName_; }
  const os::Ref<os::Dictionary>& dictionaryMain() const { return dictionaryMain_; }
  const os::Ref<os::Array>& arrayForum() const { return arrayForum_; }
  int pageIndex() const { return pageIndex_; }
  void setPageIndex(int index) { pageIndex_ = index; }
  int pageNumber() const { return pageNumber_; }
  void setPageNumber(int number) { pageNumber_ = number; }
  int pageEveryNumber() const { return pageEveryNumber_; }
  void setPageEveryNumber(int number) { pageEveryNumber_ = number; }
  // The list belongs to the customer-service board's page.
  bool isService() const { return isService_; }
  void setIsService(bool service) { isService_ = service; }

  int numberOfRows(os::ui::TableView*, int) override { return static_cast<int>(arrayMain_->count()); }
  os::Ref<os::ui::TableViewCell> cellForRow(os::ui::TableView* table, os::ui::IndexPath path) override;

 protected:
  void resetLoaingInfo(os::Dictionary& info) override;
  bool check(const os::Dictionary& reply) override;

 private:
  int type_ = 0;
  std::optional<std::string> stringFid_;
  std::optional<std::string> stringForumName_;
  os::Ref<os::Dictionary> dictionaryMain_;
  os::Ref<os::Array> arrayForum_ = os::Array::make();
  int pageIndex_ = 1;
  int pageNumber_ = 0;
  int pageEveryNumber_ = 0;
  bool isService_ = false;
};

// The fields of a new thread after its module and type: the board and the posting's fixed
// fields, the session's form token and the time.
void KYForumNewThreadFields(os::Dictionary& info, const std::optional<std::string>& fid);
// The thread types of a board's "getthreadtype" reply: a new list of its object entries (anything
// else is no type); none when it has no list.
os::Ref<os::Array> KYForumThreadTypesOf(const os::Dictionary& reply);

class KYBBSNewPostDataManager : public KYBBSBaseDataManager {
 public:
  static os::Ref<KYBBSNewPostDataManager> initWithUrl(std::string url) {
    return os::make<KYBBSNewPostDataManager>(std::move(url));
  }
  using KYBBSBaseDataManager::KYBBSBaseDataManager;

  // Non-zero: ask for the board's thread types; 0: post a new thread.
  int type() const { return type_; }
  void setType(int type) { type_ = type; }
  int selectIndex() const { return selectIndex_; }
  void setSelectIndex(int index) { selectIndex_ = index; }
  const std::optional<std::string>& stringFid() const { return stringFid_; }
  void setStringFid(std::optional<std::string> fid) { stringFid_ = std::move(fid); }
  // The thread types, each with typeid and typename.
  const os::Ref<os::Array>& arrayLists() const { return arrayLists_; }

 protected:
  void resetLoaingInfo(os::Dictionary& info) override;
  bool check(const os::Dictionary& reply) override;

 private:
  int type_ = 0;
  int selectIndex_ = 0;
  std::optional<std::string> stringFid_;
  os::Ref<os::Array> arrayLists_ = os::Array::make();
};

// The older forum's game list: the game board's sub-boards, one per table section.
class KYDiscuzGameDataManager : public KYDiscuzBasicDataManager, public os::ui::TableViewDataSource {
 public:
  static os::Ref<KYDiscuzGameDataManager> initWithUrl(std::string url) {
    return os::make<KYDiscuzGameDataManager>(std::move(url));
  }
  using KYDiscuzBasicDataManager::KYDiscuzBasicDataManager;

  int numberOfSections(os::ui::TableView*) override { return static_cast<int>(arrayMain_->count()); }
  int numberOfRows(os::ui::TableView*, int) override { return 1; }
  os::Ref<os::ui::TableViewCell> cellForRow(os::ui::TableView* table, os::ui::IndexPath path) override;

 protected:
  void resetLoaingInfo(os::Dictionary& info) override;
  bool check(const os::Dictionary& reply) override;
};

class KYBBSAccountDataManager {
 public:
  KYBBSAccountDataManager() = delete;
  // The cached or freshly fetched forum profile (blocks for up to the transport's time-out).
  static os::Ref<KYDiscuzPersonalStore> BBSUserInfo();
};
