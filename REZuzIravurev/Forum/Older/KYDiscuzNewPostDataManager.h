#pragma once
// The older new-post page's requests: the board's thread types (type 1) and the publishing of a
// thread (type 0, module "newthread"), on the older request frame.
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/KYDiscuzBasicDataManager.h"

class KYDiscuzNewPostDataManager : public KYDiscuzBasicDataManager {
 public:
  static os::Ref<KYDiscuzNewPostDataManager> initWithUrl(std::string url) {
    return os::make<KYDiscuzNewPostDataManager>(std::move(url));
  }
  using KYDiscuzBasicDataManager::KYDiscuzBasicDataManager;

  // The board's thread types, each with "typeid" and "typename".
  const os::Ref<os::Array>& arrayLists() const { return arrayLists_; }
  int type() const { return type_; }
  void setType(int type) { type_ = type; }
  const std::optional<std::string>& stringFid() const { return stringFid_; }
  void setStringFid(std::optional<std::string> fid) { stringFid_ = std::move(fid); }
  // The chosen type's index in arrayLists; -1 for none.
  int selectIndex() const { return selectIndex_; }
  void setSelectIndex(int index) { selectIndex_ = index; }

 protected:
  void resetLoaingInfo(os::Dictionary& info) override;
  // Publishing: always; thread types: the reply's list (none: an empty one, and false).
  bool check(const os::Dictionary& reply) override;

 private:
  os::Ref<os::Array> arrayLists_ = os::Array::make();
  int type_ = 1;
  std::optional<std::string> stringFid_;
  int selectIndex_ = -1;
};
