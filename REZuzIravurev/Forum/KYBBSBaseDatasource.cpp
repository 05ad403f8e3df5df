/*
 * Feeds the forum's table lists: turns server replies into rows and paging, fills cells from those
 * rows and adds the request fields by which the lists differ. A reply enters through endLoding,
 * which lets it pass only if its request number is still the awaited one. handleReply then unwraps
 * it, lets check store rows and paging, tells the delegate and hands the form hash, fid and cookie
 * to the session store. Favourites also send deletes, so that list first sorts replies into loads
 * and deletes and sets its state to match.
 */
#include "REZuzIravurev/Forum/KYBBSBaseDatasource.h"

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Forum/KYBBSDatasources.h"
#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"
#include "REZuzIravurev/Forum/KYTableListCell.h"
#include "REZuzIravurev/KYScreens.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/ui/Application.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/Window.h"

namespace {

// cellForRow makes new cells under this name as KYTableListCell. fillCell still tests the class
// and leaves a cell of another class untouched.
constexpr const char kListCellIdentifier[] = "dataSourceCell";

}  // namespace

os::Ref<KYBBSBaseDatasource> KYBBSBaseDatasource::kyBBSDatasourceType(int type, const std::string& url) {
  switch (type) {
    case 0:
      return os::make<KYBBSFavorDatasource>(url);
    case 1:
      return os::make<KYBBSTopicDatasource>(url);
    case 2:
      return os::make<KYBBSTopPostsDatasource>(url);
    case 3:
      return os::make<KYBBSSearchDatasource>(url);
    default:
      return nullptr;
  }
}

bool KYBBSBaseDatasource::check(const os::Ref<KYBBSPostSetting>& setting) {
  postMain_ = setting;
  // A zero leaves the earlier figure standing: with pageEveryNumber_ at 20, a tpp of 0 keeps 20
  // and a tpp of 30 makes it 30.
  if (setting->perPage != 0) pageNumber_ = setting->perPage;
  if (setting->tpp != 0) pageEveryNumber_ = setting->tpp;
  if (!takesRows()) return true;
  // Page 1 starts a new list and later pages extend it: 20 rows from page 1 and 15 from page 2
  // make 35. pageIndex_ must therefore still be the page that was asked for when the reply comes
  // in. A first page without a threadList leaves the list empty.
  if (pageIndex_ < 2) arrayMain_ = os::Array::make();
  if (setting->threadList)
    for (const os::Ref<os::Object>& row : *setting->threadList) arrayMain_->add(row);
  return true;
}

void KYBBSBaseDatasource::endLoding(const os::Ref<os::Object>& reply) {
  if (answersLastLoad()) handleReply(reply);
}

void KYBBSBaseDatasource::handleReply(const os::Ref<os::Object>& reply) {
  // The cast gives null both for no delegate and for one without this callback. The reply is then
  // left alone altogether: no rows are taken and the session store is not refreshed.
  auto* delegate = dynamic_cast<KYBBSBaseDatasourceDelegate*>(this->delegate());
  if (!delegate) return;
  auto* answer = os::as<os::Dictionary>(reply);
  if (!answer) {
    delegate->loadingSuccess(*this, false, nullptr, std::string(kKYForumNetworkError));
    return;
  }
  os::Dictionary* variables = KYForumVariablesOf(*answer);
  if (!variables) {
    delegate->loadingSuccess(*this, false, nullptr, std::string(kKYForumBusy));
    return;
  }
  os::Ref<KYBBSPostSetting> setting = KYBBSPostSetting::initWithDictionary(variables);
  // check runs as an argument of the call, so arrayMain_ and the paging are already new when the
  // delegate hears of them. An exception from either one stops here, so the server's message and
  // the session values below are still handled.
  try {
    delegate->loadingSuccess(*this, check(setting), setting, std::nullopt);
  } catch (...) {  // the delegate's trouble ends with it
  }
  if (os::Dictionary* message = KYForumMessageOf(*answer)) {
    // This return comes before the session store, so the form hash and cookie of such a reply are
    // not taken.
    if (os::stringOf(message->object("messageval")) == "replyperm_login_nopermission//1") {
      KYForumCloseAndLogin();
      return;
    }
    std::string text = os::stringOf(message->object("messagestr"));
    if (!text.empty()) {
      const auto& windows = os::ui::Application::shared().windows();
      if (!windows.empty()) os::ui::ProgressOverlay::hideAllOn(windows.front(), false);
      KYScreens::current().toast(text);
    }
  }
  // setsFormHash is raised even if the setting brought no hash, while fid stays unset for an
  // appFid of 0.
  KYCookieStore::ReplyItems items;
  items.setsFormHash = true;
  items.formHash = setting->formHash;
  if (setting->appFid != 0) items.fid = os::String::make(std::to_string(setting->appFid));
  items.cookie = setting->cookie;
  KYCookieStore::sharedCookieStore().takeReplyItems(replyingSession(), items);
}

os::Ref<os::ui::TableViewCell> KYBBSBaseDatasource::cellForRow(os::ui::TableView* table, os::ui::IndexPath path) {
  os::Ref<os::ui::TableViewCell> cell = table ? table->dequeueReusableCell(kListCellIdentifier) : nullptr;
  if (!cell) cell = KYTableListCell::KYTableListCellWithStyle(os::ui::TableViewCellStyle::Default, kListCellIdentifier);
  if (auto* row = os::as<os::Dictionary>(arrayMain_->at(static_cast<std::size_t>(path.row)))) fillCell(*cell, *row);
  return cell;
}

void KYBBSBaseDatasource::fillCell(os::ui::TableViewCell& cell, const os::Dictionary& row) const {
  auto* listCell = dynamic_cast<KYTableListCell*>(&cell);
  if (!listCell) return;
  // Each label used here is set even when its value is missing, because a reused cell still holds
  // the text of the row it showed before.
  os::Ref<KYUserTopic> topic = KYUserTopic::initWithDictionary(&row);
  listCell->titleLabel()->setText(topic->title.value_or(""));
  listCell->leftBottomLabelA()->setText("回复 " + topic->replyCount.value_or("(null)"));
  listCell->rightBottomLabelA()->setText(topic->author.value_or(""));
  listCell->rightBottomLabelB()->setText(topic->postTime);
}

// --- The four lists.

void KYBBSFavorDatasource::resetLoaingInfo(os::Dictionary& info) {
  KYBBSRequestBase::resetLoaingInfo(info);
  // sendingDelete_ is up only during the startRequest call in commitEditingStyle. favorType_ could
  // not decide this: it stays 1 until the delete is answered, and a list load started meanwhile
  // would get the delete's fields.
  if (sendingDelete_) {
    info.setText("module", "canfavthread");
    info.setText("formhash", KYCookieStore::sharedCookieStore().stringFormHash().value_or(""));
    info.setText("delfavorite", "true");
  } else {
    info.setText("module", "myfavthread");
    info.setText("page", std::to_string(pageIndex()));
  }
}

void KYBBSFavorDatasource::endLoding(const os::Ref<os::Object>& reply) {
  // A delete and a load of the list may both be under way: each reply is handled as what its
  // request was, and a load's reply that a later load replaced is dropped.
  const bool deleted = busy_ && replyingTo() == deleteRequest_;
  if (!deleted && !answersLastLoad()) return;
  // takesRows reads favorType_ while handleReply runs, so it has to match this reply first. A
  // load's reply that arrives during a delete sets 0, its rows are taken, and the last line puts 1
  // back.
  favorType_ = deleted ? 1 : 0;
  handleReply(reply);
  // Lowered only after handleReply, so isDeleting() still answers true inside the delegate's
  // callback and a further delete is refused until it returns.
  if (deleted) busy_ = false;
  favorType_ = busy_ ? 1 : 0;
}

void KYBBSFavorDatasource::commitEditingStyle(os::ui::TableView* table, os::ui::TableViewCellEditingStyle style,
                                              os::ui::IndexPath path) {
  if (style != os::ui::TableViewCellEditingStyle::Delete ||
      KYUtil::currentNetworkStatus() == os::net::Reachability::Status::NotReachable) {
    if (table) table->reloadRows({path});
    return;
  }
  // One delete at a time: deleteRequest_ holds a single number, and a second delete would
  // overwrite the one still awaited.
  if (busy_) return;
  auto* row = os::as<os::Dictionary>(arrayMain_->at(static_cast<std::size_t>(path.row)));
  busy_ = true;
  favorType_ = 1;
  indexPathRemove_ = path;
  os::Ref<os::Dictionary> fields = os::Dictionary::make();
  fields->set("favorite", row ? row->object("favid") : nullptr);
  sendingDelete_ = true;
  // endLoding knows the delete's reply by this number. It compares it only while busy_ is up, so a
  // number left from an earlier delete does not count.
  deleteRequest_ = startRequest(fields.get(), false, std::nullopt);
  sendingDelete_ = false;
  if (auto* loading = dynamic_cast<KYBBSLoadingViewDelegate*>(delegate())) loading->showLoadingView();
}

void KYBBSFavorDatasource::fillCell(os::ui::TableViewCell& cell, const os::Dictionary& row) const {
  auto* listCell = dynamic_cast<KYTableListCell*>(&cell);
  if (!listCell) return;
  os::Ref<KYUserFavor> favor = KYUserFavor::initWithDictionary(&row);
  listCell->titleLabel()->setText(favor->title.value_or(""));
  listCell->rightBottomLabelB()->setText("收藏于 " + favor->addTime);
}

void KYBBSTopicDatasource::resetLoaingInfo(os::Dictionary& info) {
  KYBBSRequestBase::resetLoaingInfo(info);
  info.setText("module", "mythread");
  info.setText("page", std::to_string(pageIndex()));
}

void KYBBSTopPostsDatasource::resetLoaingInfo(os::Dictionary& info) {
  KYBBSRequestBase::resetLoaingInfo(info);
  info.setText("module", "forumdisplay");
  info.setText("ac", "sticky");
  info.setText("page", std::to_string(pageIndex()));
}

void KYBBSSearchDatasource::resetLoaingInfo(os::Dictionary& info) {
  KYBBSRequestBase::resetLoaingInfo(info);
  info.setText("module", "search");
  info.setText("searchsubmit", "true");
  info.setText("formhash", KYCookieStore::sharedCookieStore().stringFormHash().value_or(""));
  info.setText("srchtype", "title");
  info.setText("srhlocality", "forum::index");
  // The keyword is read as the fields are made, so setKeyword has to come before the load it is
  // meant for. Without one the search text is empty.
  info.setText("srchtxt", keyword_.value_or(""));
  info.setText("page", std::to_string(pageIndex()));
}
