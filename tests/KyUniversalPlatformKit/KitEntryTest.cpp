// The kit's entry and its start ping: one shared kit, calls from a worker waiting for the main
// thread, and the "open" ping the loopback log server checks before every login.
#include <arpa/inet.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "KyUniversalPlatformKit/KYUDeviceHardware.h"
#include "KyUniversalPlatformKit/KYUDeviceHelper.h"
#include "KyUniversalPlatformKit/KYUEncryptionHelper.h"
#include "KyUniversalPlatformKit/KYUStatistics.h"
#include "os/device/Interfaces.h"
#include "os/values/ValueConversion.h"
#include "tests/KyUniversalPlatformKit/KitFixture.h"
#include "tests/support/OwnProcess.h"

namespace vorta::test {
namespace {

// Reads the pings back from the log server, so the cases check what arrived, not what the kit
// meant to send.
class KitEntryTest : public KitServerTest {
 protected:
  // Picks the "/open" requests out of the whole log and keeps their order, since the log can hold
  // others, such as the marker used below.
  std::vector<nlohmann::json> pings() {
    std::vector<nlohmann::json> out;
    for (const auto& request : logServer_->log())
      if (request["path"] == "/open") out.push_back(request);
    return out;
  }
  // The pairs are a list of name and value, so the first match wins. The placeholder makes an
  // absent name show up as a readable mismatch.
  static std::string pair(const nlohmann::json& request, const std::string& key) {
    for (const auto& p : request["pairs"])
      if (p[0] == key) return p[1];
    return "(missing)";
  }
};

TEST_F(KitEntryTest, TheKitIsOneSharedObjectUntilItIsReleasedForGood) {
  // Released for good: in a process of its own, so the cases after it still have a kit.
  vorta::test::inProcessOfItsOwn([&] {
    ScopedSetting version("app.shortVersion", "1.2.1");
    KYUPlatformKit* kit = KYUPlatformKit::sharedInstance();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(KYUPlatformKit::sharedInstance(), kit);
    // Compares addresses: the kit must use the shared platform object itself, not an equal one.
    EXPECT_EQ(&kit->currentRealPlatform(), &ReZuzIravurev::defaultPlatform());
    EXPECT_EQ(kit->KYUPlatformVersion(), "1.2.1");
    // Release is final: asking again gives null and does not build a new kit, and a second release
    // must change nothing.
    KYUPlatformKit::releaseInstance();
    EXPECT_EQ(KYUPlatformKit::sharedInstance(), nullptr);
    KYUPlatformKit::releaseInstance();
    EXPECT_EQ(KYUPlatformKit::sharedInstance(), nullptr);
    // The released kit hears nothing any more.
    logInFacade();
    // Logging out after a login produces an event that a living kit would pass on, which gives the
    // empty list below its meaning.
    ReZuzIravurev::defaultPlatform().KyLogout(0);
    EXPECT_TRUE(heard_.empty());
  });
}

TEST_F(KitEntryTest, ALoginFromAWorkerReturnsOnlyAfterTheMainThreadRanIt) {
  // The worker writes the plain counter before it sets this flag, and the main thread reads the
  // counter after the join, so only the flag has to be atomic.
  std::atomic<bool> returned{false};
  std::size_t callsWhenReturned = 0;
  std::thread worker([&] {
    // Blocks the worker until the main thread has run the login.
    kit().login();
    callsWhenReturned = screens_.calls().size();
    returned = true;
  });
  // The main thread has to keep its loop running here. Joining first would leave each thread
  // waiting for the other.
  EXPECT_TRUE(runUntil([&] { return returned.load(); }));
  worker.join();
  // A first start: the facade opened the login page before the worker went on.
  EXPECT_GE(callsWhenReturned, 1u);
  EXPECT_EQ(screens_.argumentsOf("showLoginPage"), std::vector<std::string>{"none"});
  // The ping is a request of its own and can arrive after login has returned, so it is waited for.
  EXPECT_TRUE(runUntil([&] { return pings().size() == 1; }));
}

TEST_F(KitEntryTest, EveryLoginSendsAStartPingTheLogServerAccepts) {
  ScopedSetting machine("device.machine", "iPhone6,1");
  kit().login();
  kit().login();
  // Two logins must give two pings, so the kit may not send it just once per start.
  ASSERT_TRUE(runUntil([&] { return pings().size() == 2; }));
  for (const nlohmann::json& ping : pings()) {
    EXPECT_EQ(ping["method"], "GET");
    EXPECT_EQ(ping["open"]["problems"], nlohmann::json::array());
    // The signature has to match the server's and also be written in lower case.
    EXPECT_EQ(ping["open"]["sign"], (nlohmann::json{{"matched", true}, {"lower", true}}));
    EXPECT_EQ(pair(ping, "appid"), kKitAppId);
    // The machine id set above is sent as a readable model name.
    EXPECT_EQ(pair(ping, "dt"), "iPhone 5s (GSM)");
    EXPECT_EQ(pair(ping, "ppi"), "640X960");
    EXPECT_EQ(pair(ping, "system"), "7.0");
    EXPECT_EQ(pair(ping, "net"), "WiFi");
    EXPECT_EQ(pair(ping, "isp"), "unknown");
    EXPECT_EQ(pair(ping, "udid"), "5E1D0C2B-7A4F-4E2B-9C11-0D3E5F6A7B8C");
    EXPECT_EQ(pair(ping, "ltime"), "1700000000.000000");
  }
}

TEST_F(KitEntryTest, WithoutAKitApplicationIdNoPingGoesOut) {
  // An empty application id stands for a kit without one; the login still runs, but the ping is
  // left out.
  KYUEncryptionHelper::sharedInstance().setKYUAppId("");
  kit().login();
  // A request sent after the login arrives; no ping came before it.
  bool marked = false;
  // Both callbacks set the mark, because it matters only that the request is over, not how it
  // ended.
  KYUStatisticsHTTPClient::sharedClient().get("marker", nullptr, [&](const os::net::Response&, const std::string&) { marked = true; },
                                             [&](const os::net::Response*, const os::Ref<os::Error>&) { marked = true; });
  ASSERT_TRUE(runUntil([&] { return marked; }));
  EXPECT_TRUE(pings().empty());
  // The single entry is the marker itself, so the login sent nothing else to this server either.
  EXPECT_EQ(logServer_->log().size(), 1u);
}

TEST(KitDeviceTest, ThePingsDeviceFactsAndTheirFallbacks) {
  // The same screen upright and turned: 1136 x 640 in landscape must also be reported as
  // "640X1136", with the short side first.
  struct Screen {
    int width, height, orientation;
  } screens[] = {{640, 1136, 1}, {1136, 640, 3}};
  for (const Screen& s : screens) {
    ScopedSetting width("device.width", s.width), height("device.height", s.height), scale("device.scale", 2.0),
        orientation("device.orientation", s.orientation);
    EXPECT_EQ(KYUDeviceHelper::devicePPI(), "640X1136");
  }
  // Known ids map to a model name, while "iPhone7,2" has no entry and comes back unchanged.
  // platform() gives the raw id in each case.
  for (auto [id, name] : {std::pair{"iPhone7,2", "iPhone7,2"}, std::pair{"iPhone5,2", "iPhone 5 (GSM+CDMA)"},
                          std::pair{"iPad2,4", "iPad 2 (WiFi)"}, std::pair{"x86_64", "Simulator"}}) {
    ScopedSetting machine("device.machine", id);
    EXPECT_EQ(KYUDeviceHardware::platform(), id);
    EXPECT_EQ(KYUDeviceHelper::deviceType(), name);
  }
  EXPECT_EQ(KYUDeviceHelper::devicePlatform(), "ios");

  auto entry = [](const char* name, const char* address, bool up) {
    return os::device::Ipv4Interface{name, address, inet_addr(address), up};
  };
  {
    // With nothing but the loopback interface there is no address to report, and the text "error"
    // goes into the start parameters in its place.
    os::device::ScopedInterfaces interfaces({{entry("lo", "127.0.0.1", true)}});
    EXPECT_EQ(KYUDeviceHelper::deviceIP(), "error");
    EXPECT_EQ(os::stringOf(KYUStatistics::startParameters()->object("ip")), "error");
    EXPECT_EQ(os::stringOf(KYUStatistics::startParameters()->object("isp")), "unknown");
  }
  {
    os::device::ScopedInterfaces interfaces(
        {{entry("lo", "127.0.0.1", true), entry("eth0", "10.0.0.5", true), entry("eth0", "10.0.0.9", true)}});
    EXPECT_EQ(KYUDeviceHelper::deviceIP(), "10.0.0.9");
  }
  {
    // A failed interface query must end in the same "error" text as a list without a usable
    // address.
    os::device::InterfaceList broken;
    broken.failure = os::device::InterfaceList::Failure::Ioctl;
    os::device::ScopedInterfaces interfaces(broken);
    EXPECT_EQ(KYUDeviceHelper::deviceIP(), "error");
  }
  // Once a carrier is set, its name replaces "unknown", and its non-ASCII text must come through
  // unchanged.
  ScopedSetting carrier("device.carrier", "中国移动");
  EXPECT_EQ(os::stringOf(KYUStatistics::startParameters()->object("isp")), "中国移动");
}

}  // namespace
}  // namespace vorta::test
