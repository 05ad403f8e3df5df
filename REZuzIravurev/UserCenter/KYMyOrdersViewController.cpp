/*
 * Shows the orders the page was given at once, or else starts its own loader, whose answer returns
 * through loadingEndSuccess into the view that loadView built before viewDidLoad ran.
 */
#include "REZuzIravurev/UserCenter/KYMyOrdersViewController.h"

#include "REZuzIravurev/Utility/KYUtil.h"

KYMyOrdersViewController::KYMyOrdersViewController(const os::Ref<os::Array>& orders) : myOrders_(orders) {}

KYMyOrdersViewController::~KYMyOrdersViewController() {
  // Stays null when orders were given; clearing the delegate keeps the loader from calling a
  // destroyed page.
  if (dataManagerMain_) dataManagerMain_->setDelegate(nullptr);
}

void KYMyOrdersViewController::loadView() {
  KYBaseViewController::loadView();
  os::Ref<KYMyOrdersView> ordersView = KYMyOrdersView::kyMyOrdersView();
  ordersView->setDelegate(this);
  view()->addSubview(ordersView);
  myOrdersView_ = ordersView.get();
}

void KYMyOrdersViewController::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  myOrdersView_->topBar()->setTitle("我的订单");
  // An empty but non-null array counts as given and starts no load.
  if (myOrders_) {
    myOrdersView_->setOrders(myOrders_);
    return;
  }
  if (KYUtil::currentNetworkStatus() == os::net::Reachability::Status::NotReachable) return;
  dataManagerMain_ = KYMyOrdersDataManager::make();
  dataManagerMain_->setDelegate(this);
  dataManagerMain_->startLoading();
}

void KYMyOrdersViewController::kyTopBarButtonDidTapped(int index) {
  if (index == 1) back();
}

void KYMyOrdersViewController::loadingEndSuccess(bool success, const std::optional<std::string>& message) {
  if (success && myOrdersView_ && dataManagerMain_) myOrdersView_->setOrders(dataManagerMain_->arrayMain());
  showError(message);
}
