// The facade's payment entry: what it hands the screens' seam and where the page is presented.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "REZuzIravurev/Core/KyBuyInfo.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "os/ui/Application.h"
#include "os/ui/View.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/ScreensRecorder.h"
#include "tests/support/TestSupport.h"

namespace vorta::test {
namespace {

// No serial and an empty serial are different records: std::nullopt leaves the entry unset, while
// "" sets it to an empty text.
os::Ref<KyBuyInfo> purchase(std::optional<std::string> serial, std::uint32_t price) {
  os::Ref<KyBuyInfo> info = KyBuyInfo::make();
  info->setCooOrderSerial(std::move(serial));
  info->setProductPrice(price);
  info->setPayDescription(std::string("60 钻石"));
  return info;
}

// Only a missing serial makes a record invalid, not an empty one. The largest price, 4294967295,
// would be -1 if it were read as a signed number, so that row keeps the check to "not zero" and
// not "greater than zero".
TEST(BuyInfoTest, ARecordIsValidWithAnySerialAndAPriceOtherThanZero) {
  struct Case {
    std::optional<std::string> serial;
    std::uint32_t price;
    bool valid;
  } cases[] = {{std::string(""), 100, true},
               {std::string("KY20261216-0001"), 1, true},
               {std::string("KY20261216-0001"), std::numeric_limits<std::uint32_t>::max(), true},
               {std::string("KY20261216-0001"), 0, false},
               {std::nullopt, 100, false},
               {std::nullopt, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serial.value_or("<none>") + " " + std::to_string(c.price));
    EXPECT_EQ(purchase(c.serial, c.price)->isValidBuyInfo(), c.valid);
  }
  // A record nobody has filled in has no optional entries and cannot be paid with.
  os::Ref<KyBuyInfo> fresh = KyBuyInfo::make();
  EXPECT_FALSE(fresh->serverId());
  EXPECT_FALSE(fresh->ext());
  EXPECT_FALSE(fresh->isValidBuyInfo());
}

// The recorder stands in for the SDK's screens and hands back page_, a plain controller. The tests
// can therefore tell apart what the facade asked for, from the recorded calls, and where it
// presented the page, from the controllers.
class PaymentEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application object and the login state are shared by the whole process, so they are set
    // here and put back in TearDown. Otherwise one test's windows or login would reach the next.
    os::ui::Application::shared().reset();
    ReZuzIravurev::setCurrentLoginState(ReZuzIravurev::kFullAccount);
    page_ = os::ui::ViewController::make();
    screens_.setPaymentPage(page_);
  }
  void TearDown() override {
    ReZuzIravurev::setCurrentLoginState(ReZuzIravurev::kNotLoggedIn);
    os::ui::Application::shared().reset();
  }

  // A shown window under the game's root controller.
  os::Ref<os::ui::Window> gameWindow() {
    os::Ref<os::ui::Window> window = os::ui::Window::make();
    window->setRootViewController(root_);
    window->makeKeyAndVisible();
    return window;
  }

  // Members are destroyed in reverse order, so the controllers and the recorder go before the log
  // capture, the clock and the app home they were made under.
  ScopedAppHome home_;
  ScopedManualClock clock_;
  ScopedLogCapture logs_;
  ScreensRecorder screens_;
  os::Ref<os::ui::ViewController> root_ = os::ui::ViewController::make();
  os::Ref<os::ui::ViewController> page_;
};

TEST_F(PaymentEntryTest, OfflineTheEntryAnswersZeroAndAsksForNoPage) {
  os::Ref<os::ui::Window> window = gameWindow();
  ScopedSetting offline("net.reachability", "none");
  // The answer is the same as for an opened page, so a game cannot learn from it that the network
  // was missing.
  EXPECT_EQ(ReZuzIravurev::defaultPlatform().KyUniPay(purchase("KY-1", 600)), kKyResultDone);
  // The whole list is compared, so the toast is the one thing asked of the screens.
  EXPECT_EQ(screens_.calls(), (std::vector<ScreensRecorder::Call>{{"toast", "网络连接错误"}}));
  EXPECT_EQ(root_->presentedViewController(), nullptr);
}

TEST_F(PaymentEntryTest, LoggedOutTheEntryAnswersNotLoggedInAndOpensNothing) {
  os::Ref<os::ui::Window> window = gameWindow();
  // The fixture logs in, so this is the one condition that differs from a payment that opens its
  // page.
  ReZuzIravurev::setCurrentLoginState(ReZuzIravurev::kNotLoggedIn);
  EXPECT_EQ(ReZuzIravurev::defaultPlatform().KyUniPay(purchase("KY-1", 600)), kKyResultNotLoggedIn);
  EXPECT_TRUE(screens_.calls().empty());  // neither a page nor the account manager
  EXPECT_EQ(root_->presentedViewController(), nullptr);
}

TEST_F(PaymentEntryTest, ThePageOfTheRecordIsPresentedOnTheGamesController) {
  os::Ref<os::ui::Window> window = gameWindow();
  os::Ref<KyBuyInfo> info = purchase("KY-2", 1200);
  EXPECT_EQ(ReZuzIravurev::defaultPlatform().KyUniPay(info), kKyResultDone);
  ASSERT_EQ(screens_.paymentRecords().size(), 1u);
  EXPECT_EQ(screens_.paymentRecords()[0].get(), info.get());  // the same record, not a copy
  EXPECT_EQ(root_->presentedViewController(), page_.get());

  // A controller whose view is the window's last subview is the game's: the page goes on it.
  root_->dismissViewController(false);
  os::Ref<os::ui::ViewController> game = os::ui::ViewController::make();
  window->addSubview(os::Ref<os::ui::View>(game->view()));
  os::Ref<os::ui::ViewController> second = os::ui::ViewController::make();
  screens_.setPaymentPage(second);
  EXPECT_EQ(ReZuzIravurev::defaultPlatform().KyUniPay(info), kKyResultDone);
  EXPECT_EQ(game->presentedViewController(), second.get());
  // The first page was dismissed from this controller above, so null here means the second one was
  // not presented on it.
  EXPECT_EQ(root_->presentedViewController(), nullptr);
}

TEST_F(PaymentEntryTest, WithoutAWindowNothingIsPresented) {
  // No window is made in this test. The entry still answers as done, and the page's missing
  // presenter shows that it was not put up.
  EXPECT_EQ(ReZuzIravurev::defaultPlatform().KyUniPay(purchase("KY-3", 100)), kKyResultDone);
  EXPECT_EQ(page_->presentingViewController(), nullptr);
}

}  // namespace
}  // namespace vorta::test
