#pragma once
// One order of the player's order list as the order loader's own table shows it: number, order
// and payment times, amount and payment state, in a narrow layout or a wide one. Also the texts
// every order view shows for an order record. Main thread only.
#include <string>

#include "os/ui/Label.h"
#include "os/ui/TableView.h"
#include "os/values/Value.h"

// "RMB%.2f元" of the record's "amount" (fen) divided by 100.
std::string KYOrderPriceText(const os::Object* amount);
// "yyyy-MM-dd HH:mm" of a time in Unix milliseconds; empty for a missing or null value.
std::string KYOrderTimeText(const os::Object* milliseconds);

class KYMyordersCell : public os::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "KYMyordersCell";
  static os::Ref<KYMyordersCell> make(os::ui::TableViewCellStyle style, std::string reuseIdentifier) {
    return os::make<KYMyordersCell>(style, std::move(reuseIdentifier));
  }
  KYMyordersCell(os::ui::TableViewCellStyle style, std::string reuseIdentifier);

  void addDefaultViews();
  // The narrow layout: the amount's caption and one vertical line.
  void addChangeViews();
  // The wide layout: state and amount in columns of their own between two lines.
  void setIpadStyle();
  void updateInfoWithDict(const os::Dictionary* order);

  os::ui::Label* orderNumber() const { return orderNumber_.get(); }
  os::ui::Label* orderDownTime() const { return orderDownTime_.get(); }
  os::ui::Label* orderPayTime() const { return orderPayTime_.get(); }
  os::ui::Label* payNumber() const { return payNumber_.get(); }
  os::ui::Label* payType() const { return payType_.get(); }

 private:
  os::Ref<os::ui::Label> label(const os::ui::Rect& frame, double size);
  void addLine(const os::ui::Rect& frame);

  os::Ref<os::ui::Label> orderNumber_, orderDownTime_, orderPayTime_, payNumber_, payType_;
};
