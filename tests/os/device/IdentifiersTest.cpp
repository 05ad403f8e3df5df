/*
 * Checks that device identifiers are made once, stored in a file under the device root and found
 * there again by later calls, by other processes and after switching roots. Each test starts in an
 * app home of its own, so that no identifier exists at first. Settings can replace the stored
 * values, and an old system version withholds two of the three.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "os/device/Identifiers.h"
#include "os/foundation/Paths.h"
#include "tests/os/device/ChildProcess.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace os::device;
using vorta::test::ScopedSetting;

// The whole text must match: upper-case hex in groups of 8, 4, 4, 4 and 12, with the version digit
// 4 and a variant digit of 8, 9, A or B, as random UUIDs have. Lower-case letters fail.
bool isUuid(const std::string& text) {
  static const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  return std::regex_match(text, form);
}

TEST(IdentifiersTest, MadeOnceAndKeptOnTheDeviceNotInTheProcess) {
  vorta::test::ScopedAppHome home;
  std::string shared = sharedDeviceIdentifier();
  auto vendor = vendorIdentifier();
  auto advertising = advertisingIdentifier();
  ASSERT_TRUE(vendor && advertising);
  EXPECT_TRUE(isUuid(shared) && isUuid(*vendor) && isUuid(*advertising)) << shared << " " << *vendor;
  // A set drops duplicates, so its size is 3 only if the three identifiers differ.
  EXPECT_EQ(std::set<std::string>({shared, *vendor, *advertising}).size(), 3u);
  EXPECT_EQ(sharedDeviceIdentifier(), shared);
  EXPECT_EQ(vendorIdentifier(), vendor);
  EXPECT_TRUE(os::fileExists(os::Paths::instance().deviceRoot() + "/Shared/identifiers.plist"));

  // Another device (root) has identifiers of its own; coming back finds the first ones on disk.
  std::string first = os::Paths::instance().deviceRoot();
  {
    vorta::test::TempDir other;
    os::Paths::instance().setDeviceRoot(other.path());
    EXPECT_NE(sharedDeviceIdentifier(), shared);
    // The first root is put back while the other folder still exists, so the device root does not
    // point at a folder that is gone.
    os::Paths::instance().setDeviceRoot(first);
  }
  EXPECT_EQ(sharedDeviceIdentifier(), shared);
}

TEST(IdentifiersTest, OlderSystemsHaveNoVendorOrAdvertisingIdentifierAndSettingsFixThem) {
  vorta::test::ScopedAppHome home;
  {
    // The block limits the old version to these three checks; the fixed values below are tried
    // without it.
    ScopedSetting system("device.systemVersion", "5.1.1");
    EXPECT_FALSE(vendorIdentifier());
    EXPECT_FALSE(advertisingIdentifier());
    EXPECT_TRUE(isUuid(sharedDeviceIdentifier()));
  }
  ScopedSetting vendor("device.vendorId", "VENDOR-FIXED");
  ScopedSetting shared("device.sharedDeviceId", "SHARED-FIXED");
  EXPECT_EQ(vendorIdentifier(), "VENDOR-FIXED");
  EXPECT_EQ(sharedDeviceIdentifier(), "SHARED-FIXED");
}

TEST(IdentifiersTest, TwoAppsAskingAtOnceGetTheSameSharedIdentifier) {
  vorta::test::ScopedAppHome home;
  auto ask = [](int fd) {
    vorta::test::writeAll(fd, sharedDeviceIdentifier());
    return 0;
  };
  // All three children are started before the first wait, and none finds an identifier made
  // beforehand, so they can compete to create it.
  vorta::test::Child a(ask), b(ask), c(ask);
  auto ra = a.wait(), rb = b.wait(), rc = c.wait();
  // Three empty outputs would also be equal, so the form is checked before the comparisons.
  EXPECT_TRUE(isUuid(ra.output)) << ra.output;
  EXPECT_EQ(ra.output, rb.output);
  EXPECT_EQ(ra.output, rc.output);
  // The parent has not asked before, so it can only get this value from what the children stored.
  EXPECT_EQ(sharedDeviceIdentifier(), ra.output);
}

TEST(IdentifiersTest, ADamagedStoreIsSetAsideAndNewIdentifiersAreKept) {
  vorta::test::ScopedAppHome home;
  vorta::test::ScopedLogCapture logs;
  std::string file = os::Paths::instance().deviceRoot() + "/Shared/identifiers.plist";
  std::string junk = "not a property list";
  ASSERT_TRUE(os::writeFileAtomically(file, junk.data(), junk.size()));
  std::string made = sharedDeviceIdentifier();
  EXPECT_TRUE(isUuid(made));
  // The same answer twice shows that the new identifier was stored in place of the junk, not made
  // afresh for each call.
  EXPECT_EQ(sharedDeviceIdentifier(), made);
  EXPECT_TRUE(os::fileExists(file + ".corrupt"));
  EXPECT_TRUE(logs.contains("set aside as " + file + ".corrupt"));
}

}  // namespace
