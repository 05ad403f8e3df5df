// The outside-account bindings against the account fake: the list as the server tells it, the
// removal after a confirmation with the platform's type, an unbound row opening its binding page,
// and refusals shown as toasts.
#include "REZuzIravurev/UserCenter/KYBindingThirdViewController.h"
#include "REZuzIravurev/UserCenter/KyBindingWebViewController.h"
#include "os/ui/AlertView.h"
#include "tests/REZuzIravurev/AccountSettings/SettingsFixture.h"

namespace {

using os::ui::Driver;

// Drives the bindings page through simulated taps and checks it on three sides: the row texts, the
// alerts or toasts on screen, and the requests the account fake logged. The fake's first user
// starts with one binding, so one page offers both a bound row to remove and an unbound row to
// bind. Requests and animations finish asynchronously, so the tests poll with settleUntil and
// advance the driver's clock before they read a result.
class ThirdBindings : public settingstest::SettingsTest {
 protected:
  nlohmann::json accountUsers() override {
    nlohmann::json users = uctest::UserCentreTest::accountUsers();
    // The nested braces build a JSON object, {"qq": name}, not an array; the second row's provider
    // is absent and so shows as unbound.
    users[0]["bindings"] = {{"qq", "企鹅玩家"}};
    return users;
  }
  os::ui::TableViewCell* row(KYBindingThirdViewController* page, int index) {
    return page->bindingThirdPartyView()->tableView()->cellForRow(os::ui::IndexPath{0, index});
  }
  // Joins both labels as "text|detail", with "-" for a hidden detail label, so a hidden label
  // differs from an empty one: the bound row reads "已同步企鹅玩家|-".
  std::string shown(KYBindingThirdViewController* page, int index) {
    auto* cell = static_cast<KYBindingThirdPartyCell*>(row(page, index));
    return cell->textLabel()->text() + "|" + (cell->detailLabel()->isHidden() ? "-" : cell->detailLabel()->text());
  }
};

TEST_F(ThirdBindings, TheListShowsTheBindingsAndABoundOneIsRemovedAfterTheConfirmation) {
  auto* page = open(os::make<KYBindingThirdViewController>());
  EXPECT_EQ(page->bindingThirdPartyView()->topBar()->title(), "绑定社交平台账号");
  ASSERT_TRUE(settleUntil([&] { return page->dataManagerMain()->arrayMain()->count() == 3; }));
  Driver::advance(0.1);
  EXPECT_EQ(shown(page, 0), "已同步企鹅玩家|-");
  EXPECT_EQ(shown(page, 1), "新浪微博|未绑定");
  nlohmann::json query = accountRequests("/queryBindRelation");
  ASSERT_EQ(query.size(), 1u);
  EXPECT_EQ(keysOf(paramsOf(query[0])), (std::vector<std::string>{"appId", "token", "userId"}));
  EXPECT_TRUE(query[0]["sign"].is_null());

  // An unbound row asks nothing: it opens the platform's binding page.
  os::ui::ViewController* presenter = KYBaseViewController::gameViewController();
  ASSERT_TRUE(Driver::tap(row(page, 1)));
  Driver::advance(1);
  EXPECT_TRUE(os::ui::AlertView::visibleAlerts().empty());
  auto* binding = dynamic_cast<KyBindingWebViewController*>(presenter->presentedViewController());
  ASSERT_NE(binding, nullptr);
  EXPECT_EQ(binding->type_main(), 2);
  // Calls the cancel callback directly; the binding page must be gone before the other row can be
  // tapped.
  binding->thirdPartyLoginDidCancel(binding->thirdPartyBindingView());
  Driver::advance(1);
  ASSERT_EQ(presenter->presentedViewController(), nullptr);

  ASSERT_TRUE(Driver::tap(row(page, 0)));
  Driver::advance(1);
  ASSERT_EQ(os::ui::AlertView::visibleAlerts().size(), 1u);
  EXPECT_EQ(os::ui::AlertView::visibleAlerts()[0]->message(), "确定解除绑定？");
  ASSERT_TRUE(Driver::clickAlertButton(0));  // "取消"
  settle();
  EXPECT_TRUE(accountRequests("/unBindRelation").empty());

  ASSERT_TRUE(Driver::tap(row(page, 0)));
  Driver::advance(1);
  ASSERT_TRUE(Driver::clickAlertButton(1));  // "确定"
  // The second query is the page reloading its list after the removal; the row's text follows
  // later, hence the separate wait below.
  ASSERT_TRUE(settleUntil([&] { return accountRequests("/queryBindRelation").size() == 2; }));
  ASSERT_TRUE(settleUntil([&] {
    Driver::advance(0.05);
    return shown(page, 0) == "QQ|未绑定";
  }));
  nlohmann::json removal = accountRequests("/unBindRelation");
  ASSERT_EQ(removal.size(), 1u);
  EXPECT_EQ(paramsOf(removal[0])["type"], "0");
  EXPECT_EQ(toasts(), std::vector<std::string>{"解除绑定成功"});
}

TEST_F(ThirdBindings, ARefusedOrUnreadableListIsShownAsAToast) {
  struct Case {
    nlohmann::json reply;
    std::string toast;
  } cases[] = {{{{"code", 10003}, {"msg", "查询失败"}}, "查询失败"},
               {{{"json", nlohmann::json::array()}}, "网络连接错误"},
               // Without a verdict the list is not confirmed.
               {{{"no_code", true}, {"msg", "无结论"}}, "无结论"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.dump());
    account_->setSwitch("queryBindRelation", c.reply, 1);
    // The request log grows across the cases, so each one waits for its own count plus one.
    const std::size_t before = accountRequests("/queryBindRelation").size();
    auto* page = open(os::make<KYBindingThirdViewController>());
    ASSERT_TRUE(settleUntil([&] { return accountRequests("/queryBindRelation").size() == before + 1; }));
    ASSERT_TRUE(settleUntil([&] {
      Driver::advance(0.05);
      return !toasts().empty();
    }));
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    // The account does have this binding, yet without a confirmed list the row falls back to
    // unbound.
    EXPECT_EQ(shown(page, 0), "QQ|未绑定");
    // A toast left over would satisfy the next case's wait at once.
    letToastsGo();
    root->navigationController()->popToRootViewController(false);
    Driver::advance(1);
  }
}

}  // namespace
