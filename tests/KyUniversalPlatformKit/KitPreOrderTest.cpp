// The adapter's payment: checks, the pre-order on the kit server and the facade's payment entry
// with the kit's order id, through the loopback kit server.
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "KyUniversalPlatformKit/KYUPayInfo.h"
#include "KyUniversalPlatformKit/KYUPlatformCore.h"
#include "REZuzIravurev/Core/KyBuyInfo.h"
#include "os/foundation/UncaughtException.h"
#include "tests/KyUniversalPlatformKit/KitFixture.h"

namespace vorta::test {
namespace {

class KitPreOrderTest : public KitServerTest {
 protected:
  static std::shared_ptr<KYUTRPayInfo> payInfo(std::int32_t price, std::string serial, std::string serverId = "") {
    auto info = std::make_shared<KYUTRPayInfo>(price, std::move(serial), "60 gems");
    info->setServerId(std::move(serverId));
    return info;
  }

  // Pays and runs until the kit reported a failure or the payment page was asked for.
  void pay(std::shared_ptr<KYUTRPayInfo> info) {
    heard_.clear();
    std::size_t pages = pages_.size();
    kit().pay(std::move(info));
    EXPECT_TRUE(runUntil([&] { return !heard_.empty() || pages_.size() > pages; }));
  }

  // The records the payment pages were opened with.
  const std::vector<os::Ref<KyBuyInfo>>& pages_ = screens_.paymentRecords();
  int serial_ = 0;
  std::string nextSerial() { return "G-" + std::to_string(++serial_); }
};

TEST_F(KitPreOrderTest, APaymentWithoutAKitUserOrWithBadDataFailsBeforeAnyRequest) {
  pay(payInfo(600, "G-1"));
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(heard_[0].name, KYUPlatformPaymentFailedNotification);
  EXPECT_EQ(heard_[0].callback.code(), 2005);
  EXPECT_EQ(heard_[0].callback.message(), "通用服务器的userId不存在");
  EXPECT_EQ(heard_[0].callback.object(), "G-1");

  confirmKitLogin();
  struct Case {
    std::int32_t price;
    const char* serial;
  } cases[] = {{0, "G-2"}, {-5, "G-3"}, {600, ""}};
  for (const Case& c : cases) {
    pay(payInfo(c.price, c.serial));
    ASSERT_EQ(heard_.size(), 1u) << c.price;
    EXPECT_EQ(heard_[0].callback.code(), 2008);
    EXPECT_EQ(heard_[0].callback.message(), "购买信息不合法");
    EXPECT_EQ(heard_[0].callback.object(), c.serial);
  }
  EXPECT_TRUE(kitRequests("/sdkapi/bill/preBilling").empty());
  EXPECT_TRUE(pages_.empty());
}

TEST_F(KitPreOrderTest, ThePreOrderCarriesItsFieldsAndItsOrderIdOpensThePayment) {
  confirmKitLogin();
  pay(payInfo(600, "G-1"));
  ASSERT_TRUE(heard_.empty());
  ASSERT_EQ(pages_.size(), 1u);
  pay(payInfo(250, "G-2", "s7"));
  ASSERT_EQ(pages_.size(), 2u);

  std::vector<nlohmann::json> requests = kitRequests("/sdkapi/bill/preBilling");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["problems"], nlohmann::json::array());
  EXPECT_EQ(requests[0]["body"], (nlohmann::json{{"uid", *kit().userId()}, {"amount", "600"}, {"channelId", 9},
                                                 {"appOrder", "G-1"}, {"ext", ""}, {"extraJson", "{}"}, {"platform", "2"}}));
  EXPECT_EQ(requests[1]["problems"], nlohmann::json::array());
  EXPECT_EQ(requests[1]["body"]["serverId"], "s7");
  // The kit's order ids are the payments' serials.
  ASSERT_TRUE(pages_[0]->cooOrderSerial() && pages_[1]->cooOrderSerial());
  EXPECT_EQ(pages_[0]->cooOrderSerial()->rfind("KO", 0), 0u);
  EXPECT_NE(pages_[0]->cooOrderSerial(), pages_[1]->cooOrderSerial());
  EXPECT_EQ(pages_[0]->productPrice(), 600u);
  EXPECT_EQ(pages_[1]->productPrice(), 250u);
  EXPECT_EQ(pages_[0]->payDescription(), std::string("60 gems"));
  EXPECT_EQ(pages_[0]->serverId(), std::string(""));
  EXPECT_EQ(pages_[1]->serverId(), std::string("s7"));
}

TEST_F(KitPreOrderTest, RefusalsAndFailuresOfThePreOrderMapToKitCodes) {
  confirmKitLogin();
  struct Case {
    nlohmann::json kitSwitch;
    std::int32_t code;
    const char* message;
  } cases[] = {
      {{{"code", 1001}}, 2002, "通用服务器下单失败，请重新申请"},
      {{{"code", 1002}}, 2003, "订单号重复"},
      {{{"code", 1003}}, 2004, "通用服务器验证签名错误"},
      {{{"code", 1004}}, 2005, "通用服务器的userId不存在"},
      {{{"code", 1005}}, 2006, "该App未在通用平台注册"},
      {{{"code", 42}}, 2007, "通用服务器下单时发生了未知错误"},
      {{{"status", 500}}, 2001, "通用服务器生成订单失败"},
      {{{"status", 404}}, 2001, "通用服务器生成订单失败"},
      {{{"undecodable", "key"}}, 2001, "通用服务器生成订单失败"},
      // Every attempt closed: the transfer retries a connection that died once.
      {{{"drop", true}}, 2001, "通用服务器生成订单失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kitSwitch.dump());
    kit_->setSwitch("sdkapi/bill/preBilling", c.kitSwitch, c.kitSwitch.contains("drop") ? -1 : 1);
    std::string serial = nextSerial();
    pay(payInfo(600, serial));
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_EQ(heard_[0].name, KYUPlatformPaymentFailedNotification);
    EXPECT_EQ(heard_[0].callback.code(), c.code);
    EXPECT_EQ(heard_[0].callback.message(), c.message);
    EXPECT_EQ(heard_[0].callback.object(), serial);
  }
  kit_->setSwitch("sdkapi/bill/preBilling", nlohmann::json::object());
  // The fake's own refusal of a repeated serial reaches the game the same way.
  pay(payInfo(600, "G-again"));
  pay(payInfo(600, "G-again"));
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(heard_[0].callback.code(), 2003);
  // A reply without an order id opens nothing: 2008 with no object.
  kit_->setSwitch("sdkapi/bill/preBilling", {{"no_order_id", true}}, 1);
  pay(payInfo(600, nextSerial()));
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(heard_[0].callback.code(), 2008);
  EXPECT_TRUE(heard_[0].callback.object().is_null());
  EXPECT_EQ(pages_.size(), 1u);  // only G-again's first payment opened
}

// A pre-order on its way when something happens to the kit session: it is dropped only when its
// kit user changed (a clear of the kit user, or another kit user), and the log says why; a new
// confirmation of the same kit user keeps it.
TEST_F(KitPreOrderTest, APreOrderIsDroppedOnlyWhenItsKitUserChanged) {
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    const char* dropped;  // the log's reason; null: the payment opens
  } cases[] = {
      {"the same player confirmed again", [&] { confirmKitLogin(); }, nullptr},
      {"another player signed in", [&] { confirmKitLogin(kOtherUserId, kOtherToken); },
       "another kit user has signed in"},
      {"a confirmation the kit server refused",
       [&] {
         heard_.clear();
         postFacadeLogin({{"token", "tok-unknown"}, {"uid", kTestUserId}});
         ASSERT_TRUE(runUntil([&] { return !heard_.empty(); }));
         ASSERT_EQ(heard_.back().name, KYUPlatformLoginFailedNotification);
       },
       "its kit user has signed out"},
      {"a logout", [&] { kit().logout(); }, "its kit user has signed out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    confirmKitLogin();
    const std::string serial = nextSerial();
    const std::size_t pages = pages_.size();
    const std::size_t sent = kitRequests("/sdkapi/bill/preBilling").size();
    kit_->setSwitch("sdkapi/bill/preBilling", {{"hold", true}}, 1);
    kit().pay(payInfo(600, serial));
    ASSERT_TRUE(runUntil([&] { return kitRequests("/sdkapi/bill/preBilling").size() == sent + 1; }));
    c.meanwhile();
    EXPECT_EQ(kit_->release("sdkapi/bill/preBilling"), 1);
    const std::string line = "kit: the pre-order of order " + serial + " is dropped: " + (c.dropped ? c.dropped : "");
    if (c.dropped) {
      EXPECT_TRUE(runUntil([&] { return logs_.text().find(line) != std::string::npos; })) << logs_.text();
      os::RunLoop::main().runUntilIdle();
      EXPECT_EQ(pages_.size(), pages);
    } else {
      ASSERT_TRUE(runUntil([&] { return pages_.size() == pages + 1; }));
      EXPECT_EQ(logs_.text().find("kit: the pre-order of order " + serial), std::string::npos);
    }
    for (const Heard& heard : heard_) EXPECT_NE(heard.name, KYUPlatformPaymentFailedNotification);
  }
}

TEST_F(KitPreOrderTest, TheBaseAdapterHasNoPaymentOfItsOwn) {
  auto core = os::make<KYUPlatformCore>();
  try {
    core->platformPay(payInfo(600, "G-1"));
    FAIL() << "no exception";
  } catch (const os::Exception& e) {
    EXPECT_EQ(e.name(), "请重写此方法");
    EXPECT_EQ(e.reason().rfind("子类需要重写方法：", 0), 0u);
  }
}

}  // namespace
}  // namespace vorta::test
