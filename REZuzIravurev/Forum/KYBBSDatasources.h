#pragma once
// The four forum lists a screen shows with the forum's list cells: the user's favourites (which
// can also delete one), the user's own threads, the sticky threads and the search results.
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/KYBBSBaseDatasource.h"

class KYBBSFavorDatasource : public KYBBSBaseDatasource {
 public:
  using KYBBSBaseDatasource::KYBBSBaseDatasource;
  std::optional<std::string> titleName() const override { return "我的收藏"; }

  // 0 the list, 1 a delete.
  int favorType() const { return favorType_; }
  void setFavorType(int type) { favorType_ = type; }
  const std::optional<os::ui::IndexPath>& indexPathRemove() const { return indexPathRemove_; }
  bool isDeleting() const { return busy_; }

  void endLoding(const os::Ref<os::Object>& reply) override;
  bool canEditRow(os::ui::TableView*, os::ui::IndexPath) override { return true; }
  // The table's delete gesture: deletes the row's favourite on the server.
  void commitEditingStyle(os::ui::TableView* table, os::ui::TableViewCellEditingStyle style,
                          os::ui::IndexPath path) override;

 protected:
  void resetLoaingInfo(os::Dictionary& info) override;
  bool takesRows() const override { return favorType_ != 1; }
  void fillCell(os::ui::TableViewCell& cell, const os::Dictionary& row) const override;

 private:
  int favorType_ = 0;
  std::optional<os::ui::IndexPath> indexPathRemove_;
  bool busy_ = false;
  bool sendingDelete_ = false;      // the request being made is the delete
  std::uint64_t deleteRequest_ = 0;  // the delete under way
};

class KYBBSTopicDatasource : public KYBBSBaseDatasource {
 public:
  using KYBBSBaseDatasource::KYBBSBaseDatasource;
  std::optional<std::string> titleName() const override { return "我的主题"; }

 protected:
  void resetLoaingInfo(os::Dictionary& info) override;
};

class KYBBSTopPostsDatasource : public KYBBSBaseDatasource {
 public:
  using KYBBSBaseDatasource::KYBBSBaseDatasource;
  std::optional<std::string> titleName() const override { return "置顶帖子"; }

 protected:
  void resetLoaingInfo(os::Dictionary& info) override;
};

class KYBBSSearchDatasource : public KYBBSBaseDatasource {
 public:
  using KYBBSBaseDatasource::KYBBSBaseDatasource;
  const std::optional<std::string>& keyword() const { return keyword_; }
  void setKeyword(std::optional<std::string> keyword) { keyword_ = std::move(keyword); }

 protected:
  void resetLoaingInfo(os::Dictionary& info) override;

 private:
  std::optional<std::string> keyword_;
};
