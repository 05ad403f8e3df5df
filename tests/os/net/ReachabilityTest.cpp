/*
 * Drives the shared reachability object through its setting: each refresh() takes the setting in,
 * and the observer hears of changes on the main thread. The observer is then released, and further
 * changes must not reach it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/net/Reachability.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

namespace {

using os::net::Reachability;

TEST(ReachabilityTest, FollowsTheSettingAndTellsObserversOfChangesOnMain) {
  vorta::test::ScopedManualClock clock;
  auto& reach = Reachability::shared();
  std::vector<Reachability::Status> heard;
  os::Registration reg = reach.observe([&](Reachability::Status s) {
    EXPECT_TRUE(os::RunLoop::main().isMainThread());
    heard.push_back(s);
  });
  {
    vorta::test::ScopedSetting none("net.reachability", "none");
    EXPECT_EQ(reach.refresh(), Reachability::Status::NotReachable);
    EXPECT_EQ(reach.status(), Reachability::Status::NotReachable);
    // Overrides "none" while both are in scope. Both end with the block, so the next refresh finds
    // WiFi.
    vorta::test::ScopedSetting wwan("net.reachability", "wwan");
    EXPECT_EQ(reach.refresh(), Reachability::Status::ViaWWAN);
    EXPECT_EQ(reach.refresh(), Reachability::Status::ViaWWAN);  // no change, no notice
  }
  EXPECT_EQ(reach.refresh(), Reachability::Status::ViaWiFi);
  os::RunLoop::main().runUntilIdle();
  // The first refresh may or may not be a change, depending on what an earlier test left.
  ASSERT_GE(heard.size(), 2u);
  // Counted from the end, because a leading NotReachable may or may not be there.
  EXPECT_EQ(heard[heard.size() - 2], Reachability::Status::ViaWWAN);
  EXPECT_EQ(heard.back(), Reachability::Status::ViaWiFi);
  EXPECT_STREQ(Reachability::name(Reachability::Status::ViaWiFi), "WiFi");
  reg.reset();
  {
    vorta::test::ScopedSetting none("net.reachability", "none");
    // This change and the one back to WiFi would both be heard if the registration were still
    // held.
    reach.refresh();
  }
  reach.refresh();
  std::size_t before = heard.size();
  os::RunLoop::main().runUntilIdle();
  EXPECT_EQ(heard.size(), before);
}

}  // namespace
