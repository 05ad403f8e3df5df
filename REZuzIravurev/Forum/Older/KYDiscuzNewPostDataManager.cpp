/*
 * Builds the fields of two requests, the thread types of a board and the publishing of a thread,
 * and reads the reply of the first; the types it stores are what the second picks its "typeid"
 * from.
 */
#include "REZuzIravurev/Forum/Older/KYDiscuzNewPostDataManager.h"

#include "REZuzIravurev/Forum/KYBBSListDataManagers.h"

void KYDiscuzNewPostDataManager::resetLoaingInfo(os::Dictionary& info) {
  if (type_ == 1) {
    info.setText("module", "getthreadtype");
    info.setText("fid", stringFid_.value_or(""));
  } else if (type_ == 0) {
    // An index of -1, or one past the current list, sends no "typeid".
    if (selectIndex_ >= 0 && static_cast<std::size_t>(selectIndex_) < arrayLists_->count())
      if (auto* chosen = os::as<os::Dictionary>(arrayLists_->at(static_cast<std::size_t>(selectIndex_))))
        info.setText("typeid", os::textOf(chosen->object("typeid")));
    info.setText("module", "newthread");
    KYForumNewThreadFields(info, stringFid_);
  }
  KYDiscuzBasicDataManager::resetLoaingInfo(info);
}

bool KYDiscuzNewPostDataManager::check(const os::Dictionary& reply) {
  if (type_ == 0) return true;
  os::Ref<os::Array> types = KYForumThreadTypesOf(reply);
  arrayLists_ = types ? types : os::Array::make();
  return types != nullptr;
}
