/*
 * Walks a keychain kept in a property list file through adding, finding, updating and removing
 * items, comparing the status number of each step. Later steps build on the items earlier ones
 * left, so their order matters. Other tests cover a forced failure, a damaged file and threads
 * adding at the same time, and the first also checks file modes and that secrets stay out of the
 * log.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <thread>
#include <vector>

#include "os/device/Keychain.h"
#include "os/foundation/Paths.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace os::device;

const std::string kAccount = "user-40213";
const std::string kService = "com.tarvo.sdk.session";
const std::string kToken = "token-b7e1f00dcafe";
const std::string kNewToken = "token-2c9d55aa0101";

// Keeps only the permission bits and drops the file type. A path that cannot be examined gives 0,
// which matches neither mode expected below.
unsigned modeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0u;
}

TEST(KeychainTest, AddFindUpdateDeleteAnswerWithThePhonesStatusNumbers) {
  vorta::test::ScopedAppHome home;
  vorta::test::ScopedLogCapture logs;
  KeychainItem item{kAccount, kService, kService, kToken};
  std::optional<std::string> data;
  KeychainItem attributes;

  // On an empty store every operation answers "not found"; in particular, an update does not
  // create the item.
  EXPECT_EQ(Keychain::findAttributes(kAccount, kService, &attributes), kKeychainItemNotFound);
  EXPECT_EQ(Keychain::findData(kAccount, kService, &data), kKeychainItemNotFound);
  EXPECT_EQ(Keychain::update(kAccount, kService, kService, kNewToken), kKeychainItemNotFound);
  EXPECT_EQ(Keychain::remove(kAccount, kService), kKeychainItemNotFound);

  EXPECT_EQ(Keychain::add(item), kKeychainSuccess);
  // The same account and service already exist, so the second add is refused and the first item
  // stays.
  EXPECT_EQ(Keychain::add(item), kKeychainDuplicateItem);
  EXPECT_EQ(Keychain::findAttributes(kAccount, kService, &attributes), kKeychainSuccess);
  // Looking up attributes leaves the value out, even though the stored item has one.
  EXPECT_EQ(attributes, (KeychainItem{kAccount, kService, kService, std::nullopt}));
  EXPECT_EQ(Keychain::findData(kAccount, kService, &data), kKeychainSuccess);
  EXPECT_EQ(data, kToken);
  // Another service is another item.
  EXPECT_EQ(Keychain::findData(kAccount, "other", &data), kKeychainItemNotFound);

  EXPECT_EQ(Keychain::update(kAccount, kService, kService, kNewToken), kKeychainSuccess);
  EXPECT_EQ(Keychain::findData(kAccount, kService, &data), kKeychainSuccess);
  EXPECT_EQ(data, kNewToken);

  EXPECT_EQ(Keychain::remove(kAccount, kService), kKeychainSuccess);
  EXPECT_EQ(Keychain::findData(kAccount, kService, &data), kKeychainItemNotFound);

  // An item may exist without a value.
  EXPECT_EQ(Keychain::add({kAccount, kService, kService, std::nullopt}), kKeychainSuccess);
  // Filled beforehand to show that a successful lookup of an item without a value clears the
  // caller's variable; otherwise "stale" would pass for the stored secret.
  data = "stale";
  EXPECT_EQ(Keychain::findData(kAccount, kService, &data), kKeychainSuccess);
  EXPECT_FALSE(data);

  // An empty account is refused as a bad parameter, before any question of duplicates.
  EXPECT_EQ(Keychain::add({"", kService, kService, kToken}), kKeychainParam);

  // A private file outside the app's home, which a reinstall removes.
  std::string file = Keychain::path();
  EXPECT_EQ(file, os::Paths::instance().deviceRoot() + "/Shared/keychain.plist");
  // A result other than 0 means the path does not begin with the app's home, so the items outlive
  // that folder.
  EXPECT_NE(file.rfind(os::Paths::instance().appHome(), 0), 0u);
  // Only the owner may read or write the file, and only the owner may enter its folder.
  EXPECT_EQ(modeOf(file), 0600u);
  EXPECT_EQ(modeOf(os::Paths::instance().deviceRoot() + "/Shared"), 0700u);
  for (const auto& secret : {kAccount, kToken, kNewToken}) EXPECT_FALSE(logs.contains(secret)) << secret;
}

TEST(KeychainTest, AFailedOperationLeavesTheStoreAndADamagedFileIsSetAside) {
  vorta::test::ScopedAppHome home;
  ASSERT_EQ(Keychain::add({kAccount, kService, kService, kToken}), kKeychainSuccess);
  // Makes just the next operation return this number. The update uses it up, so the lookup after
  // it succeeds and still finds the old token.
  Keychain::failNext(-25308);
  EXPECT_EQ(Keychain::update(kAccount, kService, kService, kNewToken), -25308);
  std::optional<std::string> data;
  EXPECT_EQ(Keychain::findData(kAccount, kService, &data), kKeychainSuccess);
  EXPECT_EQ(data, kToken);

  vorta::test::ScopedLogCapture logs;
  // Neither the array nor the document is closed, so the text cannot be read as a property list.
  std::string junk = "<plist><array><dict><key>account</key></dict>";
  ASSERT_TRUE(os::writeFileAtomically(Keychain::path(), junk.data(), junk.size(), 0600));
  // Damage is answered as "not found" and not as an error of its own, so callers can go on and add
  // the item again, as happens below.
  EXPECT_EQ(Keychain::findData(kAccount, kService, &data), kKeychainItemNotFound);
  EXPECT_TRUE(os::fileExists(Keychain::path() + ".corrupt"));
  EXPECT_TRUE(logs.contains("keychain: "));
  EXPECT_EQ(Keychain::add({kAccount, kService, kService, kToken}), kKeychainSuccess);
  EXPECT_EQ(Keychain::findData(kAccount, kService, &data), kKeychainSuccess);
}

TEST(KeychainTest, ThreadsAddingAtOnceLoseNoItem) {
  vorta::test::ScopedAppHome home;
  std::vector<std::thread> threads;
  // The thread number is captured by value because the loop goes on changing t while the threads
  // run. The names run from "account-0-0" to "account-3-9", 40 distinct items, so no add can meet
  // a duplicate.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 10; ++i)
        Keychain::add({"account-" + std::to_string(t) + "-" + std::to_string(i), kService, kService, "v"});
    });
  for (auto& th : threads) th.join();
  // The threads ignore the status of their adds; these lookups reveal a lost item. Only the status
  // matters here, so no place for the attributes is passed.
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(Keychain::findAttributes("account-" + std::to_string(t) + "-" + std::to_string(i), kService, nullptr),
                kKeychainSuccess);
}

}  // namespace
