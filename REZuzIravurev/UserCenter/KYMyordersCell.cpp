/*
 * Lays out an order cell at fixed frames and fills it from an order record. The constructor makes
 * the labels both layouts share; the owner then calls either addChangeViews or setIpadStyle, once
 * per cell because both add views, and updateInfoWithDict whenever the cell gets an order. The two
 * text functions stand apart from the cell and hold no state.
 */
#include "REZuzIravurev/UserCenter/KYMyordersCell.h"

#include <cstdio>

#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/ui/Layer.h"

namespace {

os::ui::Color orderCellRed() { return os::ui::Color::rgba(220 / 255.0, 5 / 255.0, 3 / 255.0); }
os::ui::Color orderCellGrey() { return os::ui::Color::white(0.8); }

}  // namespace

std::string KYOrderPriceText(const os::Object* amount) {
  char text[64];
  // An amount of 1999 gives "RMB19.99元". Even the largest float divided by 100 has 37 digits
  // before the point, so the text stays under 50 bytes and fits the buffer.
  std::snprintf(text, sizeof text, "RMB%.2f元", static_cast<double>(os::floatValue(amount) / 100.0f));
  return text;
}

std::string KYOrderTimeText(const os::Object* milliseconds) {
  if (!milliseconds || dynamic_cast<const os::Null*>(milliseconds)) return {};
  // Whole-number division drops the milliseconds: 1700000000999 becomes 1700000000 seconds.
  return KYUtil::getDateFromtimes(os::integerValue(milliseconds) / 1000);
}

KYMyordersCell::KYMyordersCell(os::ui::TableViewCellStyle style, std::string reuseIdentifier)
    : os::ui::TableViewCell(style, std::move(reuseIdentifier)) {
  contentView()->setBackgroundColor(os::ui::Color::white(237 / 255.0));
  addDefaultViews();
}

// The content view keeps the label, which is why the captions can be made without storing the
// result.
os::Ref<os::ui::Label> KYMyordersCell::label(const os::ui::Rect& frame, double size) {
  os::Ref<os::ui::Label> label = os::ui::Label::make(frame);
  label->setBackgroundColor(os::ui::Color::clear());
  label->setFont(os::ui::Font::system(size));
  contentView()->addSubview(label);
  return label;
}

void KYMyordersCell::addLine(const os::ui::Rect& frame) {
  os::Ref<os::ui::View> line = os::ui::View::make(frame);
  line->setBackgroundColor(orderCellGrey());
  contentView()->addSubview(line);
}

// Run once, by the constructor; a second run would stack new labels over the old ones and point
// the members at the new set.
void KYMyordersCell::addDefaultViews() {
  label(os::ui::Rect(6, 7, 65, 13), 12)->setText("订单编号：");
  label(os::ui::Rect(6, 25, 65, 13), 12)->setText("下单时间：");
  label(os::ui::Rect(6, 43, 65, 13), 12)->setText("付款时间：");
  // The values start at x 75 and end at 75 + 115 = 190, exactly where both layouts draw a vertical
  // line.
  orderNumber_ = label(os::ui::Rect(75, 7, 115, 13), 12);
  orderDownTime_ = label(os::ui::Rect(75, 25, 115, 13), 12);
  orderPayTime_ = label(os::ui::Rect(75, 43, 115, 13), 12);
  payNumber_ = label(os::ui::Rect(75, 62, 115, 13), 12);
  payNumber_->setTextColor(orderCellRed());
  payType_ = label(os::ui::Rect(193, 32, 85, 16), 15);
  payType_->setTextAlignment(os::ui::TextAlignment::Center);
  payType_->setTextColor(orderCellRed());
  layer()->setBorderWidth(1);
  layer()->setBorderColor(orderCellGrey());
}

void KYMyordersCell::addChangeViews() {
  label(os::ui::Rect(6, 62, 65, 13), 12)->setText("订单金额：");
  addLine(os::ui::Rect(190, 0, 1, 85));
}

// The amount now ends at 195 + 120 = 315, just short of the line at 318, and the state starts
// behind it at 320.
void KYMyordersCell::setIpadStyle() {
  payType_->setFrame(os::ui::Rect(320, 25, 113, 16));
  payNumber_->setFrame(os::ui::Rect(195, 25, 120, 13));
  payNumber_->setTextAlignment(os::ui::TextAlignment::Center);
  addLine(os::ui::Rect(318, 0, 1, 65));
  addLine(os::ui::Rect(190, 0, 1, 65));
}

void KYMyordersCell::updateInfoWithDict(const os::Dictionary* order) {
  // Without an order each field reads as null, so the call is valid and the two times become
  // blank.
  auto field = [order](const char* key) { return order ? order->object(key) : nullptr; };
  orderNumber_->setText(os::textOf(field("appOrder")));
  orderDownTime_->setText(KYOrderTimeText(field("createTime").get()));
  orderPayTime_->setText(KYOrderTimeText(field("callbackTime").get()));
  payNumber_->setText(KYOrderPriceText(field("amount").get()));
  const bool paid = os::intValue(field("payStatus")) != 0;
  payType_->setText(paid ? "已支付" : "未支付");
  // Set for both states because a reused cell still has the colour of its previous order.
  payType_->setTextColor(paid ? os::ui::Color::rgba(0, 128 / 255.0, 0) : orderCellRed());
}
