#pragma once
// The order list page "我的订单": shows the orders it was given or, given none, loads them once
// itself when its view loads; the loader's message ("加载成功" included) is shown as a toast. The
// top bar's back button pops the page. Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/UI/KYProTopBar.h"
#include "REZuzIravurev/UserCenter/KYMyOrdersDataManager.h"
#include "REZuzIravurev/UserCenter/KYMyOrdersView.h"

class KYMyOrdersViewController : public KYBaseViewController,
                                 public KYProTopBarDelegate,
                                 public KYMyOrdersDataManagerDelegate {
 public:
  // The page for these orders (none: it loads them itself).
  explicit KYMyOrdersViewController(const os::Ref<os::Array>& orders);
  ~KYMyOrdersViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void kyTopBarButtonDidTapped(int index) override;
  void loadingEndSuccess(bool success, const std::optional<std::string>& message) override;

  const os::Ref<os::Array>& myOrders() const { return myOrders_; }
  KYMyOrdersDataManager* dataManagerMain() const { return dataManagerMain_.get(); }
  KYMyOrdersView* myOrdersView() const { return myOrdersView_; }

 private:
  os::Ref<os::Array> myOrders_;
  os::Ref<KYMyOrdersDataManager> dataManagerMain_;
  KYMyOrdersView* myOrdersView_ = nullptr;  // the view tree owns it
};
