/*
 * Shows whether the user's QQ and Sina Weibo accounts are bound and lets the user bind or unbind
 * them. The page asks its manager for the relations; the manager posts the request on a worker
 * thread, handles the reply on the main thread, keeps the entries and tells the page, which hands
 * them to the list view. A tap on a bound row leads through a confirmation to an unbind request,
 * and a tap on an unbound one opens the binding web page. One manager serves both kinds of
 * request, so its address and type have to be set before each start, and the type tells the page
 * which answer has come.
 */
#include "REZuzIravurev/UserCenter/KYBindingThirdViewController.h"

#include "REZuzIravurev/Core/KYReplyVerdict.h"
#include "REZuzIravurev/Core/KYRequest.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UserCenter/KyBindingWebViewController.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/dispatch/DetachedThread.h"
#include "os/dispatch/MainThread.h"
#include "os/foundation/Settings.h"
#include "os/net/Reachability.h"
#include "os/ui/Application.h"
#include "os/values/ValueConversion.h"

using os::Ref;
using os::ui::Rect;

namespace {

std::string bindingServer() { return os::Settings::instance().getString("platform.accountServer"); }

os::ui::Color bindingGray(int level) { return os::ui::Color::rgba(level / 255.0, level / 255.0, level / 255.0); }

// A missing or null name leaves the entry's name as it was created, while the bound flag is read
// separately.
Ref<KYBindingThirdData> bindingEntry(const os::Dictionary& reply, const char* bound, const char* name) {
  Ref<KYBindingThirdData> entry = os::make<KYBindingThirdData>();
  entry->isBanding = os::boolValue(reply.object(bound).get());
  if (Ref<os::Object> text = NSNullToNil(reply.object(name))) entry->stringBindingName = os::textOf(text);
  return entry;
}

}  // namespace

// ---- the manager ----

void KYBindingThirdDataManager::resetLoaingInfo(os::Dictionary& info) const {
  info.setText("appId", std::to_string(ReZuzIravurev::defaultPlatform().appId()));
  info.setText("userId", ReZuzIravurev::loginUin().value_or(""));
  info.setText("token", ReZuzIravurev::sessionId().value_or(""));
}

void KYBindingThirdDataManager::startLoadWithDictionary(const os::Dictionary* dictionary) {
  // The fields are completed here, so the worker reads nothing the main thread may change.
  Ref<os::Dictionary> info = os::Dictionary::make();
  if (dictionary)
    for (const auto& [key, value] : dictionary->entries()) info->set(key, value);
  resetLoaingInfo(*info);
  // The two parts are joined as they are, so the configured server address has to end with its own
  // separator.
  const std::string url = bindingServer() + stringLoadingURL_;
  os::Weak<KYBindingThirdDataManager> self(this);
  // The worker owns the url and the fields but holds the manager weakly. The reply is handled on
  // the main thread, and dropped if the manager has gone by then.
  os::detachThread([url, info, self = std::move(self)]() mutable {
    Ref<os::Object> reply = KYRequest::syncRequestWithURL(url, "POST", info.get());
    os::performOnMain(
        [reply, self = std::move(self)] {
          if (Ref<KYBindingThirdDataManager> manager = self.lock()) manager->endLoding(reply);
        },
        false);
  });
}

// With a delegate set, each reply ends in one loadingSuccess call; without one, the reply is
// dropped and the stored list stays as it was. A reply that is not a dictionary counts as a
// connection error and carries no result, while a refusal by the server passes on its dictionary
// and message.
void KYBindingThirdDataManager::endLoding(const Ref<os::Object>& reply) {
  KYBindingThirdDataManagerDelegate* d = delegate_.get();
  if (!d) return;
  auto* result = os::as<os::Dictionary>(reply);
  if (!result) return d->loadingSuccess(false, nullptr, std::string("网络连接错误"));
  Ref<os::Object> code = result->object("code");
  if (!KYReplyVerdict::isSuccess(KYReplyVerdict::ofCode(code.get()))) {
    d->loadingSuccess(false, Ref<os::Dictionary>(result), os::textOf(result->object("msg")));
    KYUtil::checkErrorCode(code.get());
    return;
  }
  // The type is read when the reply arrives, not when the request began, so it must still be the
  // one the request was started with.
  if (type_ == kQuery) {
    Ref<os::Array> list = os::Array::make();
    list->add(bindingEntry(*result, "qq", "qq_name"));
    list->add(os::String::make("213"));  // a filler: the entries sit at their binding types
    list->add(bindingEntry(*result, "sina", "sina_name"));
    // The list is replaced as a whole and only by a successful query, so after a failure the
    // earlier entries remain.
    arrayMain_ = list;
  }
  d->loadingSuccess(true, Ref<os::Dictionary>(result), std::nullopt);
}

// ---- the cell and the list view ----

KYBindingThirdPartyCell::KYBindingThirdPartyCell(std::string reuseIdentifier)
    : os::ui::TableViewCell(os::ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
  setAccessoryType(os::ui::TableViewCellAccessory::DisclosureIndicator);
  textLabel()->setTextColor(bindingGray(36));
  textLabel()->setFont(os::ui::Font::system(15));
  detailLabel_ = os::ui::Label::make(Rect(0, 0, 100, 30));
  detailLabel_->setTextAlignment(os::ui::TextAlignment::Right);
  detailLabel_->setTextColor(bindingGray(36));
  detailLabel_->setFont(os::ui::Font::system(15));
  addSubview(detailLabel_);
  separator_ = os::ui::View::make();
  separator_->setBackgroundColor(bindingGray(203));
  addSubview(separator_);
  // The colour sits on an inner view because the selected background itself fills the whole cell;
  // layoutSubviews insets the inner one by 10 on each side.
  Ref<os::ui::View> selected = os::ui::View::make();
  selectedInset_ = os::ui::View::make();
  selectedInset_->setBackgroundColor(bindingGray(200));
  selected->addSubview(selectedInset_);
  setSelectedBackgroundView(selected);
}

void KYBindingThirdPartyCell::layoutSubviews() {
  os::ui::TableViewCell::layoutSubviews();
  const os::ui::Size size = bounds().size;
  // The label ends 35 before the right edge, which leaves room for the disclosure arrow. In a cell
  // 300 wide and 50 high it lies at x 165 to 265, y 10 to 40.
  detailLabel_->setFrame(Rect(size.width - 135, (size.height - 30) / 2, 100, 30));
  separator_->setFrame(Rect(15, size.height - 1, size.width - 30, 1));
  selectedInset_->setFrame(Rect(10, 0, size.width - 20, size.height));
}

Ref<KYBindingThirdPartyView> KYBindingThirdPartyView::kyBindingThirdPartyView() {
  return makeForDevice<KYBindingThirdPartyView, KYBindingThirdPartyViewIpad, KYBindingThirdPartyViewIphone>();
}

KYBindingThirdPartyView::KYBindingThirdPartyView() {
  topBar_ = KYProTopBar::kyProTopBar();
  topBar_->setIsBackbutton(true);
  addSubview(topBar_);
  tableView_ = os::ui::TableView::make(Rect());
  // The table draws no separators of its own; each cell brings a line that is inset by 15.
  tableView_->setSeparatorStyle(0);
  tableView_->setRowHeight(50);
  tableView_->setShowsVerticalScrollIndicator(false);
  tableView_->setShowsHorizontalScrollIndicator(false);
  tableView_->setDataSource(this);
  addSubview(tableView_);
}

// One delegate serves the top bar and the table's row events, while the view itself stays the
// table's data source.
void KYBindingThirdPartyView::setDelegate(KYBindingThirdPartyViewDelegate* delegate) {
  delegate_ = delegate;
  topBar_->setDelegate(delegate);
  tableView_->setDelegate(delegate);
}

void KYBindingThirdPartyView::setThirdParyInfos(const Ref<os::Array>& infos) {
  thirdParyInfos_ = infos;
  tableView_->reloadData();
}

// Row 0 is QQ and reads list index 0; the other row is Sina Weibo and reads index 2, past the
// filler. Before the first answer there is no list, so both rows show as not bound.
Ref<os::ui::TableViewCell> KYBindingThirdPartyView::cellForRow(os::ui::TableView* table, os::ui::IndexPath path) {
  Ref<os::ui::TableViewCell> cell = table->dequeueReusableCell("KYBindingThirdPartyCell");
  if (!cell) cell = os::make<KYBindingThirdPartyCell>("KYBindingThirdPartyCell");
  auto* binding = static_cast<KYBindingThirdPartyCell*>(cell.get());
  const bool qq = path.row == 0;
  cell->imageView()->setImage(KYResourceBundle::image(qq ? "bind_thirdparty_qq.png" : "bind_thirdparty_sina.png"));
  const std::size_t index = qq ? 0 : 2;
  auto* entry = thirdParyInfos_ && thirdParyInfos_->count() > index ? os::as<KYBindingThirdData>(thirdParyInfos_->at(index)) : nullptr;
  if (entry && entry->isBanding) {
    // Cells are reused, so both branches set the label's visibility and the row text; otherwise a
    // row could keep the state of an earlier use. A bound name "Ann" gives "已同步Ann".
    binding->detailLabel()->setHidden(true);
    cell->textLabel()->setText("已同步" + entry->stringBindingName);
  } else {
    binding->detailLabel()->setHidden(false);
    binding->detailLabel()->setText("未绑定");
    cell->textLabel()->setText(qq ? "QQ" : "新浪微博");
  }
  return cell;
}

void KYBindingThirdPartyViewIphone::layoutWithInterfaceOrientation(int orientation) {
  KYBaseView::layoutWithInterfaceOrientation(orientation);
  // Orientations 3 and 4 are the landscape ones. The table takes what is left below 70: 376 high
  // in portrait, 230 in landscape.
  const bool landscape = orientation == 3 || orientation == 4;
  const double width = landscape ? 446 : 300, height = landscape ? 300 : 446;
  setFrame(Rect(0, 0, width, height));
  tableView_->setFrame(Rect(0, 70, width, height - 70));
  topBar_->setFrame(Rect(0, 0, width, 56));
}

void KYBindingThirdPartyViewIpad::layoutWithInterfaceOrientation(int orientation) {
  KYBaseView::layoutWithInterfaceOrientation(orientation);
  setFrame(Rect(0, 0, 650, 550));
  tableView_->setFrame(Rect(10, 70, 630, 480));
}

// ---- the page ----

KYBindingThirdViewController::KYBindingThirdViewController() {
  // The observer is registered at construction, so a notice can arrive before the view is loaded.
  // The handler captures a bare this, so the registration must not outlive the page.
  bindingChanged_ = os::NotificationCenter::defaultCenter().observe(
      KYUserBindingThirdPartySuccessNotice, nullptr, [this](const os::Notification&) { userBindingChanged(); });
}

KYBindingThirdViewController::~KYBindingThirdViewController() {
  // The manager is made in viewDidLoad, so a page whose view never loaded has none to detach.
  if (dataManagerMain_) dataManagerMain_->setDelegate(nullptr);
}

void KYBindingThirdViewController::loadView() {
  KYBaseViewController::loadView();
  bindingThirdPartyView_ = KYBindingThirdPartyView::kyBindingThirdPartyView();
  bindingThirdPartyView_->setDelegate(this);
  view()->addSubview(bindingThirdPartyView_);
}

void KYBindingThirdViewController::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  bindingThirdPartyView_->topBar()->setTitle("绑定社交平台账号");
  dataManagerMain_ = os::make<KYBindingThirdDataManager>("queryBindRelation");
  dataManagerMain_->setDelegate(this);
  loadBindingData();
}

void KYBindingThirdViewController::deviceOrientationDidChange() {
  KYBaseViewController::deviceOrientationDidChange();
  if (bindingThirdPartyView_)
    bindingThirdPartyView_->layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
}

void KYBindingThirdViewController::kyTopBarButtonDidTapped(int index) {
  if (index == 1) back();
}

void KYBindingThirdViewController::loadBindingData() {
  // Before viewDidLoad there is no manager, and without a network the rows simply stay as they
  // are.
  if (!dataManagerMain_ || KYUtil::currentNetworkStatus() == os::net::Reachability::Status::NotReachable) return;
  // Address and type are set again on each load because an unbind leaves the manager with its own
  // values.
  dataManagerMain_->setStringLoadingURL("queryBindRelation");
  dataManagerMain_->setType(KYBindingThirdDataManager::kQuery);
  dataManagerMain_->startLoadWithDictionary(nullptr);
}

void KYBindingThirdViewController::loadingSuccess(bool success, const Ref<os::Dictionary>&,
                                                  const std::optional<std::string>& error) {
  if (!success) return showError(error);
  if (dataManagerMain_->type() == KYBindingThirdDataManager::kQuery) {
    if (bindingThirdPartyView_) bindingThirdPartyView_->setThirdParyInfos(dataManagerMain_->arrayMain());
    return;
  }
  // After an unbind the list is not edited here but queried again, and that answer updates the
  // row. The call also sets the type back to the query, so it has to come after the type test
  // above.
  loadBindingData();
  showError(std::string("解除绑定成功"));
}

void KYBindingThirdViewController::didSelectRow(os::ui::TableView* table, os::ui::IndexPath path) {
  table->deselectRow(path, true);
  // The value is both the index in the entry list and the type sent to the server. It is kept in a
  // member because the alert's answer comes later and needs it.
  typeMain_ = path.row == 0 ? 0 : 2;
  const Ref<os::Array>& list = dataManagerMain_->arrayMain();
  auto* entry = list && list->count() > static_cast<std::size_t>(typeMain_)
                    ? os::as<KYBindingThirdData>(list->at(static_cast<std::size_t>(typeMain_)))
                    : nullptr;
  if (entry && entry->isBanding) {
    os::ui::AlertView::make("", "确定解除绑定？", this, std::string("取消"), {"确定"})->show();
    return;
  }
  if (os::ui::ViewController* presenter = gameViewController())
    presenter->presentViewController(os::make<KyBindingWebViewController>(typeMain_), true);
}

void KYBindingThirdViewController::alertViewClickedButtonAtIndex(os::ui::AlertView*, int index) {
  // Button 0 is the cancel button, which leaves the binding untouched.
  if (index == 0) return;
  dataManagerMain_->setStringLoadingURL("unBindRelation");
  dataManagerMain_->setType(KYBindingThirdDataManager::kRemove);
  Ref<os::Dictionary> fields = os::Dictionary::make();
  // The type travels as text: "0" for QQ, "2" for Sina Weibo.
  fields->setText("type", std::to_string(typeMain_));
  dataManagerMain_->startLoadWithDictionary(fields.get());
}
