// The orders: the order list page given its orders or loading them from the loopback account
// server, its rows (title row, amounts, payment states and their colours, null times also in
// reused cells), the older order cell, the refused and failed loads, and the user centre with the
// game's order setting on and off.
#include <string>
#include <vector>

#include "REZuzIravurev/UserCenter/KYMyOrdersViewController.h"
#include "REZuzIravurev/UserCenter/KYMyordersCell.h"
#include "REZuzIravurev/UserCenter/KYPersonalSettingView.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"
#include "tests/REZuzIravurev/UserCenter/UserCentreFixture.h"

namespace {

using os::Ref;
using os::ui::Driver;

// Builds one order under the keys the cells read. Times are milliseconds and the amount is in
// hundredths, so 1999 is shown as 19.99; a status of 2 reads as paid and 0 as unpaid.
Ref<os::Dictionary> order(const char* number, const nlohmann::json& created, const nlohmann::json& paid, int amount, int status) {
  // A null time becomes an os::Null object, so the key stays in the dictionary with a value that
  // is no number. The others are read as long long because 1700000000000 does not fit in 32 bits.
  auto time = [](const nlohmann::json& value) -> Ref<os::Object> {
    if (value.is_null()) return os::Null::null();
    return os::Number::integer(value.get<long long>());
  };
  return os::Dictionary::make({{"appOrder", os::String::make(number)},
                               {"createTime", time(created)},
                               {"callbackTime", time(paid)},
                               {"amount", os::Number::integer(amount)},
                               {"payStatus", os::Number::integer(status)}});
}

// The divisor is a double on purpose: with integer division every part below 255 would become 0.
os::ui::Color byteColour(int r, int g, int b) { return os::ui::Color::rgba(r / 255.0, g / 255.0, b / 255.0); }

class Orders : public uctest::UserCentreTest {
 protected:
  // The order list page in a container, laid out.
  KYMyOrdersViewController* showOrders(const Ref<os::Array>& orders) {
    Ref<KYMyOrdersViewController> page = os::make<KYMyOrdersViewController>(orders);
    showContainer(page);
    Driver::layout();
    // The local reference ends here, so the pointer is good only while the shown container holds
    // the page; do not use it after the container is dismissed.
    return page.get();
  }
  // Overlays with an empty label are left out, so the list holds only texts that can be compared
  // with an expected toast.
  static std::vector<std::string> windowToasts() {
    std::vector<std::string> out;
    for (os::ui::ProgressOverlay* overlay : Driver::shownOverlays())
      if (!overlay->labelText().empty()) out.push_back(overlay->labelText());
    return out;
  }
};

TEST_F(Orders, GivenOrdersAreShownWithoutARequestAsATitleRowAndOneRowPerOrder) {
  logIn();
  // The two orders differ in every shown state: the first was paid 360 seconds after its creation,
  // the second has no payment time, a zero amount and status 0.
  Ref<os::Array> given = os::Array::make({order("A-1", 1700000000000LL, 1700000360000LL, 1999, 2),
                                          order("A-2", 1700000000000LL, nullptr, 0, 0)});
  KYMyOrdersViewController* page = showOrders(given);
  KYMyOrdersView* view = page->myOrdersView();
  EXPECT_EQ(view->topBar()->title(), "我的订单");
  EXPECT_EQ(view->frame(), os::ui::Rect(0, 0, 300, 446));
  // The table keeps 10 points free on both sides (300 - 2 * 10 = 280) and ends at the view's lower
  // edge (70 + 376 = 446).
  EXPECT_EQ(view->tableView()->frame(), os::ui::Rect(10, 70, 280, 376));
  os::ui::TableView* table = view->tableView();
  // The title takes row 0, so the order at index i is found in row i + 1.
  ASSERT_EQ(table->numberOfRows(0), 3);
  auto* title = dynamic_cast<KYMyOrdersTitleCell*>(table->cellForRow({0, 0}));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->titleLabelLeft()->text(), "订单信息");
  EXPECT_EQ(title->titleLabelRight()->text(), "订单状态");
  EXPECT_EQ(table->rectForRow({0, 0}).size.height, 33);
  EXPECT_EQ(table->rectForRow({0, 1}).size.height, 103);

  auto* paid = dynamic_cast<KYMyOrdersListCell*>(table->cellForRow({0, 1}));
  auto* unpaid = dynamic_cast<KYMyOrdersListCell*>(table->cellForRow({0, 2}));
  ASSERT_NE(paid, nullptr);
  ASSERT_NE(unpaid, nullptr);
  EXPECT_EQ(paid->orderNumberLabel()->text(), "A-1");
  // The helper takes seconds, so the order's 1700000000000 has to be divided by 1000 first.
  // Comparing with the helper's own result keeps the test free of a fixed date text.
  EXPECT_EQ(paid->orderCreateTimeLabel()->text(), KYUtil::getDateFromtimes(1700000000));
  EXPECT_EQ(paid->orderPayTimeLabel()->text(), KYUtil::getDateFromtimes(1700000360));
  EXPECT_EQ(paid->orderPriceLabel()->text(), "RMB19.99元");
  EXPECT_EQ(paid->orderStatusLabel()->text(), "已支付");
  EXPECT_EQ(paid->orderStatusLabel()->textColor(), byteColour(104, 119, 69));
  EXPECT_FALSE(paid->darkColorCell());
  EXPECT_EQ(unpaid->orderPriceLabel()->text(), "RMB0.00元");
  EXPECT_EQ(unpaid->orderPayTimeLabel()->text(), "");
  EXPECT_EQ(unpaid->orderStatusLabel()->text(), "未支付");
  EXPECT_EQ(unpaid->orderStatusLabel()->textColor(), byteColour(212, 92, 81));
  EXPECT_TRUE(unpaid->darkColorCell());
  // Waiting before the check gives a wrongly started request time to reach the server; checked at
  // once, it could be missed.
  settle();
  EXPECT_TRUE(accountRequests().empty());

  // An empty list shows the title row only; none shows no row at all.
  view->setOrders(os::Array::make());
  // The table pointer from above is read again after each change, so the view has to update its
  // existing table instead of building a new one.
  Driver::layout();
  EXPECT_EQ(table->numberOfRows(0), 1);
  view->setOrders(nullptr);
  Driver::layout();
  EXPECT_EQ(table->numberOfRows(0), 0);
  // The back button pops the page.
  EXPECT_EQ(view->topBar()->isBackbutton(), true);
}

TEST_F(Orders, AReusedCellShowsANullPaymentTimeEmptyInBothCellKinds) {
  Ref<os::Dictionary> paid = order("B-1", 1700000000000LL, 1700000360000LL, 1999, 2);
  Ref<os::Dictionary> open = order("B-2", 1700000000000LL, nullptr, 0, 0);
  Ref<KYMyOrdersListCell> cell = KYMyOrdersListCell::kyMyOrdersListCellWithReuseIdentifier(KYMyOrdersListCell::kReuseIdentifier);
  // The paid order must come first: it leaves a text in the label that the null time then has to
  // clear. In the other order a cell that never clears the label would pass.
  cell->updateInfoWithDict(paid.get());
  EXPECT_NE(cell->orderPayTimeLabel()->text(), "");
  cell->updateInfoWithDict(open.get());
  EXPECT_EQ(cell->orderPayTimeLabel()->text(), "");

  // The older cell: the narrow and the wide layout, green for any state but 0.
  for (bool wide : {false, true}) {
    Ref<KYMyordersCell> older = KYMyordersCell::make(os::ui::TableViewCellStyle::Default, KYMyordersCell::kReuseIdentifier);
    if (wide)
      older->setIpadStyle();
    else
      older->addChangeViews();
    older->updateInfoWithDict(paid.get());
    EXPECT_EQ(older->orderNumber()->text(), "B-1");
    EXPECT_EQ(older->payNumber()->text(), "RMB19.99元");
    EXPECT_EQ(older->payType()->text(), "已支付");
    // The older cell has its own green and red, different from the list cell's colours checked
    // above.
    EXPECT_EQ(older->payType()->textColor(), byteColour(0, 128, 0));
    EXPECT_NE(older->orderPayTime()->text(), "");
    older->updateInfoWithDict(open.get());
    EXPECT_EQ(older->orderPayTime()->text(), "");
    EXPECT_EQ(older->payNumber()->text(), "RMB0.00元");
    EXPECT_EQ(older->payType()->text(), "未支付");
    EXPECT_EQ(older->payType()->textColor(), byteColour(220, 5, 3));
    EXPECT_EQ(older->payType()->frame(), wide ? os::ui::Rect(320, 25, 113, 16) : os::ui::Rect(193, 32, 85, 16));
  }
}

TEST_F(Orders, APageGivenNothingLoadsOnceAndToastsTheLoadersMessage) {
  struct Case {
    // The reply set for the order request; null sets none, and the server's usual reply then gives
    // one order, which makes two rows with the title.
    nlohmann::json value;
    std::string toast;
    int rows;
  } cases[] = {{nullptr, "加载成功", 2},
               {{{"code", 10002}, {"result", "<b>查询</b> &amp; {失败}"}}, "<b>查询</b> &amp; {失败}", 0},
               {{{"status", 404}}, "网络连接错误", 0},
               {{{"body", "not json"}}, "网络连接错误", 0},
               // An empty order array is a title row; no array at all is no row.
               {{{"json", {{"code", 0}, {"restult", nlohmann::json::array()}}}}, "加载成功", 1},
               {{{"json", {{"code", 0}, {"msg", "ok"}}}}, "加载成功", 0},
               {{{"json", {{"code", "0"}, {"restult", "none"}}}}, "加载成功", 0},
               // Without a verdict nothing is confirmed: a refusal with the reply's text.
               {{{"json", {{"result", "无结论"}, {"restult", {{{"appOrder", "X"}}}}}}}, "无结论", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast);
    logIn();
    // Exactly one order request is expected per case, so those recorded for the case before must
    // be gone before the page opens.
    account_->reset();
    if (!c.value.is_null()) account_->setSwitch("m/api/myOrder", c.value);
    KYMyOrdersViewController* page = showOrders(nullptr);
    ASSERT_TRUE(settleUntil([&] {
      // Advancing by zero seconds at each poll keeps the waiting itself from using up the time a
      // toast stays on screen.
      Driver::advance(0);
      const std::vector<std::string> toasts = windowToasts();
      return std::find(toasts.begin(), toasts.end(), c.toast) != toasts.end();
    }));
    Driver::layout();
    EXPECT_EQ(page->myOrdersView()->tableView()->numberOfRows(0), c.rows);
    const nlohmann::json sent = accountRequests("/m/api/myOrder");
    // The count holds for the failing replies too: a refused or broken load is not tried again.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["sign"]["case"], "upper");
    EXPECT_TRUE(sent[0]["sign"]["matched"]);
    KYSDKRootViewController::currentSDKRootViewController()->dismiss();
    // The toast must be gone before the next case. Neighbouring cases expect the same text, and
    // one left over would end the next wait before its own reply had arrived.
    Driver::advance(3);
  }
  // Offline the page sends nothing and stays empty.
  {
    account_->reset();
    // Made before the page and kept until after the wait, so the page finds no network at the
    // moment it would load.
    uctest::Offline offline;
    KYMyOrdersViewController* page = showOrders(nullptr);
    settle();
    // Without network the page does not even create its loader.
    EXPECT_EQ(page->dataManagerMain(), nullptr);
    EXPECT_EQ(page->myOrdersView()->tableView()->numberOfRows(0), 0);
  }
  EXPECT_TRUE(accountRequests().empty());
}

TEST_F(Orders, WithTheOrderSettingTheCentreShowsTheNewestOrderAndHandsItsOrdersToTheListPage) {
  for (bool load : {true, false}) {
    SCOPED_TRACE(load);
    // Set before the centre opens and bound to this pass of the loop, so the two values do not
    // mix.
    vorta::test::ScopedSetting setting("platform.shouldLoadMyOrders", load);
    logIn();
    account_->reset();
    KYUserCenterViewController* page = enter(&ReZuzIravurev::KyEnterUserSetting);
    ASSERT_NE(page, nullptr);
    // Both loads have to end first: the account and the orders arrive by separate requests, and
    // the labels below depend on the second.
    ASSERT_TRUE(settleUntil([&] { return !page->isLoadingUserInfo() && !page->isLoadingMyOrders(); }));
    KYPersonalSettingView* view = page->bbsView()->personalSettingView();
    EXPECT_EQ(view->myOrderView()->isHidden(), !load);
    EXPECT_EQ(accountRequests("/m/api/myOrder").size(), load ? 1u : 0u);
    // With the setting off the labels keep their dash placeholders inside the hidden section. The
    // status text is the same either way, so it does not tell the two cases apart.
    EXPECT_EQ(view->orderNumberLabel()->text(), load ? "编号：KY2024001" : "编号：-");
    EXPECT_EQ(view->orderPriceLabel()->text(), load ? "金额：￥19.99" : "金额：￥-");
    EXPECT_EQ(view->orderStatusLabel()->text(), "状态：已支付");
    // The details button: the list page with the centre's orders, or one that loads them itself.
    page->settingViewButtonDidTapped(2);
    Driver::advance(1);
    auto* list = dynamic_cast<KYMyOrdersViewController*>(page->navigationController()->topViewController());
    ASSERT_NE(list, nullptr);
    // Exactly one of the two is set: orders handed over by the centre, or a loader of the page's
    // own.
    EXPECT_EQ(list->myOrders() != nullptr, load);
    EXPECT_EQ(list->dataManagerMain() != nullptr, !load);
    EXPECT_TRUE(settleUntil([&] { return !accountRequests("/m/api/myOrder").empty(); }));
    Driver::advance(1);
    settle();
    // The total is one in both passes, counted since the reset above: with the setting on it is
    // the centre's request and the list adds none, with it off it is the list page's own. The wait
    // before lets a surplus second request show up.
    EXPECT_EQ(accountRequests("/m/api/myOrder").size(), 1u);
    KYSDKRootViewController::currentSDKRootViewController()->dismiss();
    Driver::advance(3);
  }
}

}  // namespace
