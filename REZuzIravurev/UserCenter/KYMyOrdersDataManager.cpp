/*
 * Loads the user's orders and can feed them to a table of its own. A successful reply replaces
 * arrayMain_ before the delegate is told, so the delegate can read the new orders inside its
 * callback; a failure leaves the earlier orders in place. answered_ separates a request that ended
 * without an answer from one already reported.
 */
#include "REZuzIravurev/UserCenter/KYMyOrdersDataManager.h"

#include "REZuzIravurev/Core/KYReplyVerdict.h"
#include "REZuzIravurev/UserCenter/KYUserCenterSetting.h"
#include "REZuzIravurev/UserCenter/KYMyordersCell.h"
#include "REZuzIravurev/Utility/KYUtil.h"

namespace {

constexpr const char kOrdersNetworkError[] = "网络连接错误";

}  // namespace

KYMyOrdersDataManager::~KYMyOrdersDataManager() {
  if (pwrequest_) pwrequest_->setDelegate(nullptr);
}

void KYMyOrdersDataManager::startLoading() {
  answered_ = false;
  pwrequest_ = KYUserCenterPost("m/api/myOrder", this, pwrequest_);
}

void KYMyOrdersDataManager::tell(bool success, const std::optional<std::string>& message) {
  if (KYMyOrdersDataManagerDelegate* d = delegate_.get()) d->loadingEndSuccess(success, message);
}

void KYMyOrdersDataManager::requestDidFinishLoadingWithResult(KYRequest&, const os::Ref<os::Dictionary>& result) {
  answered_ = true;
  // Without a delegate the reply is dropped whole: arrayMain_ keeps its old value and the code is
  // not checked.
  if (!delegate_.get()) return;
  os::Ref<os::Object> code = result ? result->object("code") : nullptr;
  if (!KYReplyVerdict::isSuccess(KYReplyVerdict::ofCode(code.get()))) {
    os::Ref<os::Object> text = result ? result->object("result") : nullptr;
    tell(false, text ? std::optional<std::string>(os::textOf(text)) : std::nullopt);
    KYUtil::checkErrorCode(code.get());
    return;
  }
  // No order array is no list at all (the page then shows no row), not an empty one.
  auto* orders = result ? os::as<os::Array>(result->object("restult")) : nullptr;
  // The lookup key must keep its spelling, "restult", which differs from the "result" read for a
  // refusal. A success without that array still reports true, with arrayMain_ empty.
  arrayMain_ = orders ? orders->copy() : nullptr;
  tell(true, std::string("加载成功"));
}

void KYMyOrdersDataManager::requestDidFailWithError(KYRequest&, const os::Ref<os::Error>&) {
  answered_ = true;
  tell(false, std::string(kOrdersNetworkError));
}

void KYMyOrdersDataManager::requestDidEnd(KYRequest& request) {
  if (&request != pwrequest_.get() || answered_) return;
  answered_ = true;
  tell(false, std::string(kOrdersNetworkError));
}

int KYMyOrdersDataManager::numberOfRows(os::ui::TableView*, int) {
  // Zero rows without an array is what allows cellForRow to use arrayMain_ without a test.
  return arrayMain_ ? static_cast<int>(arrayMain_->count()) : 0;
}

os::Ref<os::ui::TableViewCell> KYMyOrdersDataManager::cellForRow(os::ui::TableView* table, os::ui::IndexPath path) {
  os::Ref<KYMyordersCell> cell = os::cast<KYMyordersCell>(table ? table->dequeueReusableCell(KYMyordersCell::kReuseIdentifier) : nullptr);
  if (!cell) {
    cell = KYMyordersCell::make(os::ui::TableViewCellStyle::Default, KYMyordersCell::kReuseIdentifier);
    cell->setSelectionStyle(0);
    // The style is chosen once, when a cell is created; a reused cell keeps the one it has, so
    // isTransverse_ has to be set before the table first loads.
    if (isTransverse_)
      cell->setIpadStyle();
    else
      cell->addChangeViews();
  }
  cell->updateInfoWithDict(os::as<os::Dictionary>(arrayMain_->at(static_cast<std::size_t>(path.row))));
  return cell;
}
