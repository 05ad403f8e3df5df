/*
 * Exercises a key-value store through the property list file behind it: values go into one store
 * object, that object is ended, and a second one on the same path shows what reached the disk. The
 * shared store is ended with resetStandard and the others by leaving an inner block, so those
 * braces are part of the test. Further cases cover typed readings, registered fallbacks, damaged
 * input and a path that cannot be written.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "os/foundation/Paths.h"
#include "os/foundation/UserDefaults.h"
#include "tests/support/TestSupport.h"

namespace {

using os::PlistValue;
using os::UserDefaults;

TEST(UserDefaultsTest, ValuesSurviveARelaunch) {
  vorta::test::ScopedAppHome home;
  UserDefaults::resetStandard();
  auto& store = UserDefaults::standard();
  EXPECT_EQ(store.path(), UserDefaults::standardPath());
  // Searching backwards from index 0 can only match at the very start, so a result of 0 means the
  // path begins with this folder.
  EXPECT_EQ(store.path().rfind(os::Paths::instance().library() + "/Preferences/", 0), 0u);
  store.setString("downloaded-version-code", "12");
  store.setBool("autoLogin", true);
  store.setInteger("count", -7);
  store.setObject("KR_Platform_42", PlistValue::dictionary({{"token", PlistValue("t")}}));
  store.setObject("AppleLanguages", PlistValue::array({PlistValue("zh-Hans")}));
  // Without synchronize: the relaunch writes pending changes on the way out.
  UserDefaults::resetStandard();

  // The reset ends the store behind the earlier reference, so a new one has to be fetched before
  // reading.
  auto& again = UserDefaults::standard();
  EXPECT_EQ(again.stringForKey("downloaded-version-code"), "12");
  EXPECT_TRUE(again.boolForKey("autoLogin"));
  EXPECT_EQ(again.integerForKey("count"), -7);
  auto user = again.dictionaryForKey("KR_Platform_42");
  ASSERT_TRUE(user);
  // The dictionary is read by position as key and value pairs; with one entry, at(0).second is the
  // value of "token".
  EXPECT_EQ(user->at(0).second.stringValue(), "t");
  EXPECT_EQ(again.arrayForKey("AppleLanguages")->at(0).stringValue(), "zh-Hans");
  EXPECT_FALSE(again.objectForKey("missing"));
  again.removeObject("count");
  // A removal has to reach the file as well: if only memory changed, -7 would come back after the
  // next reset.
  EXPECT_TRUE(again.synchronize());
  UserDefaults::resetStandard();
  EXPECT_FALSE(UserDefaults::standard().objectForKey("count"));
  UserDefaults::resetStandard();
}

TEST(UserDefaultsTest, ConcurrentSettersLoseNothing) {
  vorta::test::TempDir dir;
  std::string path = dir.file("prefs.plist");
  {
    UserDefaults store(path);
    // Each thread sets 500 keys under its own prefix, 1000 distinct keys in all, and saves at i =
    // 0, 100, 200, 300 and 400. Those saves overlap the other thread's sets, and a value set
    // during a save must not be lost from the later ones.
    auto writer = [&store](const char* prefix) {
      for (int i = 0; i < 500; ++i) {
        store.setString(std::string(prefix) + std::to_string(i), std::to_string(i));
        if (i % 100 == 0) store.synchronize();
      }
    };
    std::thread a(writer, "a");
    std::thread b(writer, "b");
    a.join();
    b.join();
    EXPECT_TRUE(store.synchronize());
  }
  UserDefaults reloaded(path);
  for (int i = 0; i < 500; ++i) {
    EXPECT_EQ(reloaded.stringForKey("a" + std::to_string(i)), std::to_string(i));
    EXPECT_EQ(reloaded.stringForKey("b" + std::to_string(i)), std::to_string(i));
  }
}

TEST(UserDefaultsTest, TypedReadingsOfStoredValues) {
  vorta::test::TempDir dir;
  UserDefaults store(dir.file("p.plist"));
  // One stored value with its three expected readings. "  42abc" reads as the integer 42, since
  // leading spaces are skipped and parsing stops at the first non-digit, while its string reading
  // stays unchanged. "YES" is true but 0 as an integer, and 2.75 is cut to 2.
  struct Case {
    PlistValue value;
    bool asBool;
    long long asInteger;
    const char* asString;  // null: no string reading
  } cases[] = {
      {PlistValue("  42abc"), true, 42, "  42abc"},
      {PlistValue("YES"), true, 0, "YES"},
      {PlistValue("no"), false, 0, "no"},
      {PlistValue("-0009"), true, -9, "-0009"},
      {PlistValue::integer(0), false, 0, "0"},
      {PlistValue::real(2.75), true, 2, "2.75"},
      {PlistValue::boolean(true), true, 1, "1"},
      {PlistValue::data("x"), false, 0, nullptr},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string key = "k" + std::to_string(n++);
    store.setObject(key, c.value);
    EXPECT_EQ(store.boolForKey(key), c.asBool) << key;
    EXPECT_EQ(store.integerForKey(key), c.asInteger) << key;
    auto s = store.stringForKey(key);
    // A null expectation must not reach the string comparison, which would read through the
    // pointer; the reading must be absent instead.
    if (c.asString)
      EXPECT_EQ(s, c.asString) << key;
    else
      EXPECT_FALSE(s) << key;
  }
}

TEST(UserDefaultsTest, RegisteredDefaultsAnswerButAreNeverWritten) {
  vorta::test::TempDir dir;
  std::string path = dir.file("p.plist");
  {
    UserDefaults store(path);
    // "x" is both registered and later stored: the stored value hides "r", and removing it lets
    // "r" show again.
    store.registerDefaults({{"AppleLanguages", PlistValue::array({PlistValue("en")})}, {"x", PlistValue("r")}});
    EXPECT_EQ(store.arrayForKey("AppleLanguages")->at(0).stringValue(), "en");
    store.setString("x", "stored");
    EXPECT_EQ(store.stringForKey("x"), "stored");
    store.removeObject("x");
    EXPECT_EQ(store.stringForKey("x"), "r");
    // Gives the store something to save, so that the missing AppleLanguages below cannot be
    // explained by a file that was never written.
    store.setString("kept", "1");
  }
  UserDefaults reloaded(path);
  EXPECT_FALSE(reloaded.objectForKey("AppleLanguages"));
  EXPECT_EQ(reloaded.stringForKey("kept"), "1");
}

TEST(UserDefaultsTest, ADamagedFileIsSetAsideAndTheStoreStartsEmpty) {
  vorta::test::TempDir dir;
  vorta::test::ScopedLogCapture log;
  // The text breaks off before the dictionary closes. Key "a" could be picked out of it, but
  // nothing is salvaged from a broken file.
  std::string path = dir.write("p.plist", "<plist><dict><key>a</key>");
  {
    UserDefaults store(path);
    EXPECT_FALSE(store.objectForKey("a"));
    // Saved when the block ends, at the original path, which the damaged file has left for its
    // ".corrupt" name.
    store.setString("b", "2");
  }
  EXPECT_TRUE(os::fileExists(path + ".corrupt"));
  EXPECT_TRUE(log.contains("user defaults: " + path + " is not a property list dictionary; set aside as " + path +
                           ".corrupt, starting empty"))
      << log.text();
  UserDefaults reloaded(path);
  EXPECT_EQ(reloaded.stringForKey("b"), "2");
}

TEST(UserDefaultsTest, AStoredStringHoldingAZeroByteLoads) {
  using namespace std::string_literals;
  vorta::test::TempDir dir;
  // The s suffix keeps the literal's full length; as a plain C string the document would end at
  // the zero byte and arrive cut off.
  std::string path = dir.write("p.plist", "<plist><dict><key>a</key><string>x\0y</string></dict></plist>"s);
  UserDefaults store(path);
  // The value ends at the zero byte, so "x\0y" reads as "x", and the file still counts as sound
  // and stays in place.
  EXPECT_EQ(store.stringForKey("a"), "x");
  EXPECT_FALSE(os::fileExists(path + ".corrupt"));
}

TEST(UserDefaultsTest, AFailedWriteIsReported) {
  vorta::test::TempDir dir;
  vorta::test::ScopedLogCapture log;
  // The store's file would go below a plain file: no folder can be made there.
  dir.write("blocker", "x");
  UserDefaults store(dir.file("blocker/p.plist"));
  store.setString("a", "1");
  // The set goes through without a word; the failure shows in this result and in the log.
  EXPECT_FALSE(store.synchronize());
  EXPECT_TRUE(log.contains("cannot write"));
}

}  // namespace
