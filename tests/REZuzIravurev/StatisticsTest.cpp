// The facade's pings to the loopback log server, the device query and the crash report of an
// uncaught exception, on the manual clock.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/Paths.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/UncaughtException.h"
#include "os/ui/Application.h"
#include "os/values/ValueConversion.h"
#include "tests/REZuzIravurev/AccountServerFixture.h"
#include "tests/support/OwnProcess.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/fakes/LogServer.h"

namespace vorta::test {
namespace {

// These cases drive the facade and then read what reached the loopback log server, which records
// each request as a JSON entry. Time moves only as a case advances or runs the main loop, so pings
// are first made due and then waited for. The crash case uses a forked child that dies and leaves
// a file, which the parent's facade picks up as the next start would. Server address, device id,
// carrier and network state come from scoped settings.
class StatisticsTest : public AccountServerTest {
 protected:
  // The pairs of a log entry as a map (the first value of each key).
  static std::map<std::string, std::string> pairsOf(const nlohmann::json& entry) {
    std::map<std::string, std::string> out;
    for (const auto& pair : entry["pairs"]) out.emplace(pair[0].get<std::string>(), pair[1].get<std::string>());
    return out;
  }

  // The fake logs a ping when it arrives, before its reply reaches the client: a transfer still
  // running when the process ends would hold its request for ever, so let the replies come in.
  void TearDown() override {
    // The predicate is never true, so the loop runs for the whole half second; it must come before
    // the base class tears down.
    os::RunLoop::main().runUntil([] { return false; }, 0.5);
    AccountServerTest::TearDown();
  }

  nlohmann::json waitForPings(std::size_t count) {
    nlohmann::json log;
    // The log is fetched anew on each pass and the last copy returned. It may hold fewer entries
    // than asked if the wait ran out, or more if extra pings came, so callers assert the exact
    // size before indexing.
    runUntil([&] {
      log = logServer_.log();
      return log.size() >= count;
    });
    return log;
  }

  static std::string crashFile() { return os::Paths::instance().documents() + "/KYException.txt"; }

  // Declared before the address setting, whose initializer reads its url; destruction runs the
  // other way, so the setting goes before the server.
  LogServer logServer_;
  ScopedSetting logAddress_{"platform.logServer", logServer_.url()};
  ScopedSetting device_{"device.sharedDeviceId", "5E1D0C2B-7A4F-4E2B-9C11-0D3E5F6A7B8C"};
};

TEST_F(StatisticsTest, TheFirstStartPingsGoOutAFifthOfASecondAfterTheFacadeWasMadeAndNotBefore) {
  // The first start of the facade: in a process of its own, where the facade is made in this test.
  vorta::test::inProcessOfItsOwn([&] {
    os::RunLoop::main().advance(0.29);
    // Work that is already due gets its turn here; otherwise an early ping could still be queued
    // when the log is found empty.
    os::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(logServer_.log().empty());

    os::RunLoop::main().advance(0.01);
    nlohmann::json log = waitForPings(2);
    ASSERT_EQ(log.size(), 2u);
    // The two pings travel on their own connections, so either may reach the server first.
    if (log[0]["path"] != "/start") std::swap(log[0], log[1]);
    EXPECT_EQ(log[0]["path"], "/start");
    auto start = pairsOf(log[0]);
    EXPECT_EQ(start["action"], "start");
    EXPECT_EQ(start["user_id"], "0");
    EXPECT_EQ(start["app_id"], std::to_string(kTestAppId));
    EXPECT_EQ(start["public"], "3");
    EXPECT_EQ(start["sdk"], "3.0.0");
    EXPECT_EQ(log[1]["path"], "/a");
    auto shortStart = pairsOf(log[1]);
    // Checked on the raw array, because the map sorts its keys and loses the order of the pairs.
    EXPECT_EQ(log[1]["pairs"][0][0], "action");
    EXPECT_EQ(shortStart["action"], "start");
    EXPECT_EQ(shortStart["platform"], "ios");
    EXPECT_EQ(shortStart["dt"], "iphone");
    EXPECT_EQ(shortStart["ppi"], "640X960");
    EXPECT_EQ(shortStart["udid"], "5E1D0C2B-7A4F-4E2B-9C11-0D3E5F6A7B8C");
    EXPECT_EQ(log[1]["sign"], (nlohmann::json{{"matched", true}, {"lower", true}}));

    // Later returns to the foreground ping again; resigning active says "exit"; a login its user.
    os::NotificationCenter::defaultCenter().post(os::ui::kWillEnterForegroundNotification);
    os::NotificationCenter::defaultCenter().post(os::ui::kWillResignActiveNotification);
    ReZuzIravurev::defaultPlatform().addLogin("27183");
    // Two pings are already logged and four more are due: the foreground return sends /start and
    // /a, resigning active one exit, the login one more.
    log = waitForPings(6);
    ASSERT_EQ(log.size(), 6u);
    // Arrival order is open, and a multiset still counts a ping that came twice.
    std::multiset<std::string> seen;
    for (std::size_t i = 2; i < 6; ++i) {
      auto pairs = pairsOf(log[i]);
      // A missing key reads as an empty string, so the /a ping, which has no user_id, gives "/a
      // start " with a trailing space.
      seen.insert(log[i]["path"].get<std::string>() + " " + pairs["action"] + " " + pairs["user_id"]);
    }
    EXPECT_EQ(seen, (std::multiset<std::string>{"/start start 0", "/a start ", "/start exit 0", "/start login 27183"}));
  });
}

TEST_F(StatisticsTest, TheDeviceQueryNamesWhatIsMissingNull) {
  // One row per device state: the three inputs, then how the query begins, its carrier pair and
  // the isp code. An absent carrier and an empty one are separate rows with the same outcome, null
  // and "other".
  struct Case {
    const char* address;
    const char* system;
    std::optional<std::string> carrier;
    const char* begins;
    const char* carrierPair;
    const char* isp;
  } cases[] = {
      {"", "7.0", std::string("中国联通"), "ip=null&", "&device_carrier=中国联通&", "cu"},
      {"(null)", "6.1", std::nullopt, "ip=null&", "&device_carrier=null&", "other"},
      {"192.168.1.20", "8.0", std::string("中国电信"), "ip=192.168.1.20&", "&device_carrier=中国电信&", "ct"},
      {"10.0.0.2", "7.1", std::string("中国移动"), "ip=10.0.0.2&", "&device_carrier=中国移动&", "cm"},
      {"10.0.0.2", "7.1", std::string(""), "ip=10.0.0.2&", "&device_carrier=null&", "other"},
  };
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.begins + std::string(c.system));
    ReZuzIravurev::setDeviceAddress(c.address);
    ScopedSetting system("device.systemVersion", c.system);
    // An absent carrier is set as JSON null, not as an empty string.
    ScopedSetting carrier("device.carrier", c.carrier ? nlohmann::json(*c.carrier) : nlohmann::json());
    std::string query = facade.allinfo();
    EXPECT_EQ(query.rfind(c.begins, 0), 0u) << query;
    EXPECT_NE(query.find(c.carrierPair), std::string::npos) << query;
    EXPECT_EQ(os::textOf(facade.tarvoAllInfo()->object("isp")), c.isp);
    // The first device_sys pair must be the one with the expected value. Two failed searches would
    // also compare equal, so the next check requires a match.
    EXPECT_EQ(query.find("&device_sys=" + std::string(c.system) + "&"), query.find("&device_sys="));
    EXPECT_NE(query.find("&device_sys=" + std::string(c.system) + "&"), std::string::npos);
    bool macNull = query.find("&mac=null&") != std::string::npos;
    // This compares text, which works while major versions have one digit: "6.1" sorts below
    // "7.0", but so would "10.0".
    if (std::string(c.system) >= "7.0") {
      EXPECT_TRUE(macNull) << query;
    } else {
      EXPECT_EQ(macNull, !KYUtil::getMacAddress().has_value()) << query;
    }
  }
}

TEST_F(StatisticsTest, TheLifeCycleAddressIsEscapedAsOneAddress) {
  ScopedSetting carrier("device.carrier", "中国联通");
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  std::string url = facade.getSDKUrlType("login", "0042");
  EXPECT_EQ(url.rfind(logServer_.url("start?ip="), 0), 0u);
  EXPECT_NE(url.find("&device_carrier=%E4%B8%AD%E5%9B%BD%E8%81%94%E9%80%9A&"), std::string::npos) << url;
  // The id given as "0042" arrives as 42, so leading zeros do not survive.
  EXPECT_NE(url.find("&user_id=42&action=login"), std::string::npos) << url;
  // The whole address is compared, which shows that the user "9" is left out of the short form.
  EXPECT_EQ(facade.getTarVoSDKUrlType("start", "9"), logServer_.url("a?action=start"));
}

// In a child process: a handler that was there before, then the facade's, then an exception
// nobody catches.
void earlierHandler(const os::UncaughtException&) {
  // The handler runs in the child, whose memory the parent cannot see, so a file carries the news.
  std::ofstream(os::Paths::instance().documents() + "/earlier-handler-ran") << "yes";
}

TEST_F(StatisticsTest, AnUncaughtExceptionIsKeptAndReportedOnceAtTheNextStartAlsoOffline) {
  for (bool offline : {false, true}) {
    SCOPED_TRACE(offline ? "offline" : "online");
    // Without this the second pass would find the marker of the first.
    std::filesystem::remove(os::Paths::instance().documents() + "/earlier-handler-ran");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      os::setUncaughtExceptionHandler(earlierHandler);
      ReZuzIravurev::defaultPlatform().appUncaughtException();
      // An exception leaving a thread's function terminates the process, whereas on the test's own
      // thread the test framework could catch it.
      std::thread([] { throw os::Exception("NSRangeException", "index 3 & more # beyond bounds"); }).join();
      // Reached only if the child survives; a normal exit then fails the parent's WIFSIGNALED
      // check.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));

    EXPECT_TRUE(std::filesystem::exists(os::Paths::instance().documents() + "/earlier-handler-ran"));
    std::ifstream file(crashFile());
    ASSERT_TRUE(file);
    std::stringstream content;
    content << file.rdbuf();
    // The ordered type keeps the keys as written in the file, which the comparison of key order
    // needs.
    nlohmann::ordered_json crash = nlohmann::ordered_json::parse(content.str());
    std::vector<std::string> keys;
    for (const auto& [key, value] : crash.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"error_name", "error_arr", "error_reason", "error_times"}));
    EXPECT_EQ(crash["error_name"], "NSRangeException");
    EXPECT_EQ(crash["error_reason"], "index 3 & more # beyond bounds");
    // Holds only while the clock stands still between the child's crash and this line.
    EXPECT_EQ(crash["error_times"], KYUtil::timeText());
    EXPECT_FALSE(crash["error_arr"].get<std::string>().empty());

    logServer_.reset();
    ScopedSetting network("net.reachability", offline ? "none" : "wifi");
    ReZuzIravurev::defaultPlatform().appUncaughtException();
    // The file is gone as soon as the call returns, offline too, so an offline start drops the
    // report instead of keeping it for later.
    EXPECT_FALSE(std::filesystem::exists(crashFile()));
    if (offline) {
      os::RunLoop::main().runUntilIdle();
      EXPECT_TRUE(logServer_.log().empty());
      continue;
    }
    nlohmann::json log = waitForPings(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["path"], "/error");
    auto pairs = pairsOf(log[0]);
    EXPECT_EQ(pairs["name"], "NSRangeException");
    // The & and # would cut the value short if they were sent unescaped.
    EXPECT_EQ(pairs["reason"], "index 3 & more # beyond bounds");
    EXPECT_EQ(pairs["times"], crash["error_times"]);
    EXPECT_EQ(log[0]["stack"], crash["error_arr"]);
    EXPECT_TRUE(pairs.count("app_id"));
  }
}

TEST_F(StatisticsTest, AnUnreadableCrashFileIsDeletedWithoutAReport) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // facade looks for it.
  std::ofstream(crashFile()) << "{ not json";
  ReZuzIravurev::defaultPlatform().appUncaughtException();
  EXPECT_FALSE(std::filesystem::exists(crashFile()));
  os::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(logServer_.log().empty());
}

}  // namespace
}  // namespace vorta::test
