/*
 * Shows a grouped table fed by a data manager, with the controller as the delegate of both.
 * viewDidLoad builds the two, links them and starts the load, and the answer returns through
 * loadingSuccess to refresh the table. Choosing a row or the menu's entry pushes another page,
 * which takes a navigation controller; without one the touch does nothing.
 */
#include "REZuzIravurev/Forum/Older/KYDiscuzGameViewController.h"

#include <vector>

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzPersonalViewController.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzPostsViewController.h"
#include "os/ui/NavigationController.h"

using os::ui::Rect;

KYDiscuzGameViewController::~KYDiscuzGameViewController() {
  // Both members are null until viewDidLoad has run. The links are cut so that a manager or table
  // still held elsewhere can't call a destroyed page.
  if (dataManagerDiscuzGame_) dataManagerDiscuzGame_->setDelegate(nullptr);
  if (tableViewMain_) {
    tableViewMain_->setDelegate(nullptr);
    tableViewMain_->setDataSource(nullptr);
  }
}

void KYDiscuzGameViewController::viewDidLoad() {
  KYDiscuzBasicViewController::viewDidLoad();
  topViewMain()->setTitle("游戏社区");
  const std::vector<std::string> entries = {"我的资料"};
  topViewMain()->addRightButton(true, &entries);
  KYCookieStore::sharedCookieStore();
  const Rect page = view()->bounds();
  // The table starts at 46 and ends 56 points above the page's bottom: a page 480 high gives a
  // height of 378, ending at 424.
  tableViewMain_ = os::ui::TableView::make(Rect(0, 46, page.size.width, page.size.height - 102),
                                           os::ui::TableViewStyle::Grouped);
  tableViewMain_->setBackgroundColor(os::ui::Color::clear());
  tableViewMain_->setBackgroundView(nullptr);
  dataManagerDiscuzGame_ = KYDiscuzGameDataManager::initWithUrl(KYForumEntryPoint());
  dataManagerDiscuzGame_->setDelegate(this);
  tableViewMain_->setDataSource(dataManagerDiscuzGame_.get());
  tableViewMain_->setDelegate(this);
  view()->addSubview(tableViewMain_);
  // Comes last, so that the table and the delegate are in place when the answer arrives.
  dataManagerDiscuzGame_->startLoadWithDictionary(nullptr);
}

void KYDiscuzGameViewController::rightTouchDown(os::ui::Button* entry) {
  if (!entry || entry->tag() != 0) return;
  if (os::ui::NavigationController* navigation = navigationController())
    navigation->pushViewController(KYDiscuzPersonalViewController::initWithUid(ReZuzIravurev::loginUin()), true);
}

void KYDiscuzGameViewController::didSelectRow(os::ui::TableView*, os::ui::IndexPath) {
  if (os::ui::NavigationController* navigation = navigationController())
    navigation->pushViewController(KYDiscuzPostsViewController::init(), true);
}

void KYDiscuzGameViewController::loadingSuccess(KYDiscuzBasicDataManager&, bool success, const os::Ref<os::Dictionary>&,
                                                const std::optional<std::string>&) {
  if (success) tableViewMain_->reloadData();
}
