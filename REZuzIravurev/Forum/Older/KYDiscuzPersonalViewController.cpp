/*
 * Builds a forum member's profile page as a grouped table and fills it from one server answer.
 * viewDidLoad() lays out the table and so starts getStore(), whose worker thread sends the request
 * and passes the reply to loadingEnd() on the main thread. There the page either shows a message
 * or fills storePersonal_ and reloads the table, which takes its facts and credits from that
 * store. intPersonal_, fixed at construction, decides which sections exist, and lock_ decides
 * whether the menu rows react.
 */
#include "REZuzIravurev/Forum/Older/KYDiscuzPersonalViewController.h"

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzSearchPlusListViewControllers.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzPersonalCell.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/Utility/KYImageViewWebCache.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/dispatch/DetachedThread.h"
#include "os/dispatch/MainThread.h"
#include "os/ui/NavigationController.h"

using os::ui::Rect;

namespace {

// Menu rows and profile rows use different cell classes, so they need separate reuse identifiers.
// With a shared one, a menu row could be handed a used profile cell.
constexpr const char kPersonalMenuCell[] = "KYDisuzCollectCell";
constexpr const char kPersonalInfoCell[] = "KYDisuzSelfInfoCell";
constexpr const char kPersonalAvatar[] = "KYDiscuzAvatar.png";

}  // namespace

KYDiscuzPersonalViewController::KYDiscuzPersonalViewController(std::optional<std::string> uid)
    : stringUid_(std::move(uid)) {
  const std::optional<std::string>& own = ReZuzIravurev::loginUin();
  // The ids are compared as text, and a missing id on either side gives 0. The number also counts
  // the extra section: 1 gives three sections with the menu first, 0 gives two, the facts and the
  // credits.
  intPersonal_ = stringUid_ && own && *stringUid_ == *own ? 1 : 0;
}

KYDiscuzPersonalViewController::~KYDiscuzPersonalViewController() {
  // The table holds this page as its delegate and data source and may outlive it if something else
  // keeps a reference. It is null when the view was never loaded.
  if (tableViewMain_) {
    tableViewMain_->setDelegate(nullptr);
    tableViewMain_->setDataSource(nullptr);
  }
}

void KYDiscuzPersonalViewController::viewDidLoad() {
  KYDiscuzBasicViewController::viewDidLoad();
  addTableView();
  topViewMain()->setTitle("论坛资料");
  topViewMain()->addLeftButtonSetting(false);
}

void KYDiscuzPersonalViewController::addTableView() {
  imageViewAvatar_ = os::ui::ImageView::make(Rect(11, 9, 36, 36), KYResourceBundle::image(kPersonalAvatar));
  labelName_ = os::ui::Label::make(Rect(55, 9, 225, 14));
  labelName_->setFont(os::ui::Font::system(13));
  labelName_->setBackgroundColor(os::ui::Color::clear());
  const Rect page = view()->bounds();
  // The header is built before the table that asks for it, and its height of 50 has to match
  // heightForHeaderInSection().
  headerView_ = os::ui::View::make(Rect(0, 0, page.size.width, 50));
  headerView_->addSubview(imageViewAvatar_);
  headerView_->addSubview(labelName_);
  tableViewMain_ = os::ui::TableView::make(Rect(0, 46, page.size.width, page.size.height - 46), os::ui::TableViewStyle::Grouped);
  tableViewMain_->setBackgroundColor(os::ui::Color::clear());
  tableViewMain_->setBackgroundView(nullptr);
  tableViewMain_->setDelegate(this);
  tableViewMain_->setDataSource(this);
  view()->addSubview(tableViewMain_);
  getStore();
}

void KYDiscuzPersonalViewController::getStore() {
  // This reference keeps the page alive while the worker runs, even if the user has left the page
  // by then.
  os::Ref<KYDiscuzPersonalViewController> self(this);
  os::detachThread([self = std::move(self)]() mutable {
    os::Ref<os::Object> reply = self->requestForStore();
    // The page's last reference may go with this hand-off: it goes on the main thread.
    os::performOnMain([self = std::move(self), reply = std::move(reply)] { self->loadingEnd(reply); }, false);
  });
}

// Runs on the worker thread. The one member it reads is stringUid_, which is set in the
// constructor and not changed afterwards, so no locking is needed.
os::Ref<os::Object> KYDiscuzPersonalViewController::requestForStore() const {
  os::Ref<os::Dictionary> params = os::Dictionary::make();
  params->setText("module", "profile");
  if (stringUid_) params->setText("uid", *stringUid_);
  return KYUtil::loadDataFromUrl(KYForumEntryPoint(), "POST", params.get(),
                                 KYCookieStore::sharedCookieStore().stringCookie());
}

void KYDiscuzPersonalViewController::loadingEnd(const os::Ref<os::Object>& reply) {
  // Any reply, a failed transfer included, opens the menu rows; only the server message branch
  // below shuts them again.
  lock_ = false;
  messageViewMain()->stopActivity();
  // The cast yields null both for a missing reply and for one that is not a dictionary, so both
  // are reported as a network error.
  os::Ref<os::Dictionary> answer = os::cast<os::Dictionary>(reply);
  if (!answer) {
    messageViewMain()->showImageMessage(kKYForumNetworkError, 3, 0);
    return;
  }
  if (os::Ref<os::Object> transport = answer->object("error")) {
    // The loader's answer for a failed transfer: no profile came back.
    messageViewMain()->showImageMessage(os::textOf(transport), 3, 0);
    return;
  }
  if (os::Dictionary* message = KYForumMessageOf(*answer)) {
    lock_ = true;
    messageViewMain()->showImageMessage(os::textOf(message->object("messagestr")), 3, 0);
    return;
  }
  storePersonal_ = KYDiscuzPersonalStore::make();
  storePersonal_->updateWithDictionary(answer.get());
  labelName_->setText(storePersonal_->stringUserName.value_or(""));
  KYImageViewWebCache::setImageWithURL(*imageViewAvatar_, storePersonal_->stringUserAvatar,
                                       KYResourceBundle::image(kPersonalAvatar), true);
  tableViewMain_->reloadData();
}

int KYDiscuzPersonalViewController::numberOfRows(os::ui::TableView*, int section) {
  // Turns the table's section into a fixed kind: 0 menu, 1 facts, 2 credits. On the own page
  // (intPersonal_ 1) section 0 stays 0; on another member's page section 0 becomes 1 and section 1
  // becomes 2. Before a profile is stored the credits have no rows.
  switch (section - intPersonal_ + 1) {
    case 0:
      return 2;
    case 1:
      return 6;
    default:
      return storePersonal_ && storePersonal_->arrayGolds ? static_cast<int>(storePersonal_->arrayGolds->count()) : 0;
  }
}

os::Ref<os::ui::TableViewCell> KYDiscuzPersonalViewController::cellForRow(os::ui::TableView* table, os::ui::IndexPath path) {
  const int section = path.section - intPersonal_ + 1;
  if (section == 0) {
    os::Ref<os::ui::TableViewCell> cell = table->dequeueReusableCell(kPersonalMenuCell);
    if (!cell) {
      cell = os::ui::TableViewCell::make(os::ui::TableViewCellStyle::Default, kPersonalMenuCell);
      cell->setSelectionStyle(2);
      cell->setAccessoryType(os::ui::TableViewCellAccessory::DisclosureIndicator);
    }
    cell->textLabel()->setText(path.row == 0 ? "我的收藏" : "我的主题");
    return cell;
  }
  os::Ref<KYDiscuzPersonalCell> cell = os::cast<KYDiscuzPersonalCell>(table->dequeueReusableCell(kPersonalInfoCell));
  if (!cell) {
    cell = os::make<KYDiscuzPersonalCell>(os::ui::TableViewCellStyle::Default, kPersonalInfoCell);
    cell->setXPoint(view()->bounds().size.width);
    cell->setSelectionStyle(0);
  }
  // The cell gets the shifted section, so it sees 1 for facts and 2 for credits on both kinds of
  // page. Without a profile yet, the cell is returned unfilled.
  if (storePersonal_) cell->updateWithRow(os::ui::IndexPath{section, path.row}, *storePersonal_);
  return cell;
}

os::Ref<os::ui::View> KYDiscuzPersonalViewController::viewForHeaderInSection(os::ui::TableView*, int section) {
  // This is the table's own section number, not the shifted one, so the avatar and name head the
  // page whichever section comes first.
  return section == 0 ? headerView_ : nullptr;
}

void KYDiscuzPersonalViewController::didSelectRow(os::ui::TableView*, os::ui::IndexPath path) {
  // On another member's page section 0 holds the facts, so the section number alone does not
  // identify a menu row.
  if (intPersonal_ != 1 || lock_ || path.section != 0) return;
  os::ui::NavigationController* navigation = navigationController();
  if (!navigation) return;
  if (path.row == 0)
    navigation->pushViewController(KYDiscuzMyCollectViewController::init(), true);
  else
    navigation->pushViewController(KYDiscuzMyPostsViewController::init(), true);
}
