#pragma once
// The order list page's view: the kit's top bar with its back button and a table of one title row
// and one row per order (number, creation and payment times, amount, payment state), the rows
// alternately light grey and white. Nil orders show no row at all. The phone lays it out for each
// orientation; the tablet keeps one layout. Main thread only.
#include <string>

#include "REZuzIravurev/UI/KYBaseView.h"
#include "REZuzIravurev/UI/KYLabel.h"
#include "REZuzIravurev/UI/KYProTopBar.h"
#include "os/ui/TableView.h"
#include "os/ui/WeakPointer.h"
#include "os/values/Value.h"

// The title row: "订单信息", "订单金额", "订单状态" between 1-point lines.
class KYMyOrdersTitleCell : public os::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "KYMyOrdersTitleCell";
  // The device's cell.
  static os::Ref<KYMyOrdersTitleCell> kyMyOrdersTitleCellWithReuseIdentifier(const std::string& identifier);
  explicit KYMyOrdersTitleCell(const std::string& identifier);
  virtual void layoutWithInterfaceOrientation(int /*orientation*/) {}

  KYLabel* titleLabelLeft() const { return titleLabelLeft_.get(); }
  KYLabel* titleLabelCenter() const { return titleLabelCenter_.get(); }
  KYLabel* titleLabelRight() const { return titleLabelRight_.get(); }

 protected:
  os::Ref<KYLabel> titleLabelLeft_, titleLabelCenter_, titleLabelRight_;
  os::Ref<os::ui::View> seperatorViewTop_, seperatorViewBottom_, seperatorViewLeft_, seperatorViewCenterLeft_,
      seperatorViewCenterRight_, seperatorViewRight_;
};

class KYMyOrdersTitleCellIphone : public KYMyOrdersTitleCell {
 public:
  explicit KYMyOrdersTitleCellIphone(const std::string& identifier);
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYMyOrdersTitleCellIpad : public KYMyOrdersTitleCell {
 public:
  explicit KYMyOrdersTitleCellIpad(const std::string& identifier);
};

// One order.
class KYMyOrdersListCell : public os::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "KYMyOrdersListCell";
  static os::Ref<KYMyOrdersListCell> kyMyOrdersListCellWithReuseIdentifier(const std::string& identifier);
  explicit KYMyOrdersListCell(const std::string& identifier);
  virtual void layoutWithInterfaceOrientation(int /*orientation*/) {}

  void updateInfoWithDict(const os::Dictionary* order);
  bool darkColorCell() const { return darkColorCell_; }
  // (252, 252, 252) when set, white otherwise; nothing when the flag stays.
  void setDarkColorCell(bool dark);

  KYLabel* orderNumberLabel() const { return orderNumberLabel_.get(); }
  KYLabel* orderCreateTimeLabel() const { return orderCreateTimeLabel_.get(); }
  KYLabel* orderPayTimeLabel() const { return orderPayTimeLabel_.get(); }
  KYLabel* orderPriceLabel() const { return orderPriceLabel_.get(); }
  KYLabel* orderStatusLabel() const { return orderStatusLabel_.get(); }

 protected:
  // The left column and the lines for `width` of table, price and state as given.
  void placeColumns(double numberWidth, const os::ui::Rect& price, const os::ui::Rect& status, double width,
                    const double (&verticals)[4], bool centreRight);

  bool darkColorCell_ = false;
  os::Ref<KYLabel> orderNumberLabel_, orderCreateTimeLabel_, orderPayTimeLabel_, orderPriceLabel_, orderStatusLabel_;
  os::Ref<os::ui::View> seperatorViewBottom_, seperatorViewLeft_, seperatorViewCenterLeft_, seperatorViewCenterRight_,
      seperatorViewRight_;
};

class KYMyOrdersListCellIphone : public KYMyOrdersListCell {
 public:
  explicit KYMyOrdersListCellIphone(const std::string& identifier);
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYMyOrdersListCellIpad : public KYMyOrdersListCell {
 public:
  explicit KYMyOrdersListCellIpad(const std::string& identifier);
};

class KYMyOrdersView : public KYBaseView, public os::ui::TableViewDataSource, public os::ui::TableViewDelegate {
 public:
  static os::Ref<KYMyOrdersView> kyMyOrdersView();
  KYMyOrdersView();

  KYProTopBarDelegate* delegate() const { return delegate_.get(); }
  // Also the top bar's delegate.
  void setDelegate(KYProTopBarDelegate* delegate);
  const os::Ref<os::Array>& orders() const { return orders_; }
  void setOrders(const os::Ref<os::Array>& orders);
  void reloadData();
  void reloadDataWithOrientation(int orientation);
  bool forceReload() const { return forceReload_; }

  KYProTopBar* topBar() const { return topBar_.get(); }
  os::ui::TableView* tableView() const { return tableView_.get(); }

  int numberOfRows(os::ui::TableView*, int) override;
  os::Ref<os::ui::TableViewCell> cellForRow(os::ui::TableView* table, os::ui::IndexPath path) override;
  double heightForRow(os::ui::TableView*, os::ui::IndexPath path) override { return path.row == 0 ? 33 : 103; }

 protected:
  bool forceReload_ = false;
  int forceReloadOrientation_ = 1;
  os::Ref<KYProTopBar> topBar_;
  os::Ref<os::ui::TableView> tableView_;

 private:
  os::ui::WeakPointer<KYProTopBarDelegate> delegate_;
  os::Ref<os::Array> orders_;
};

class KYMyOrdersViewIphone : public KYMyOrdersView {
 public:
  KYMyOrdersViewIphone();
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYMyOrdersViewIpad : public KYMyOrdersView {
 public:
  KYMyOrdersViewIpad();
  void layoutWithInterfaceOrientation(int orientation) override;
};
