/*
 * Checks how settings are layered and refused, and how app folders and file writes behave.
 * Settings sit in one shared instance: of the sources used here a config file lies lowest, the
 * environment above it and values given to set on top, so tests clear what they set. Bad input has
 * to come back as a failed load or as the caller's default. The path tests work mostly in
 * temporary folders and look at what is on disk after a write.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <cstdlib>
#include <limits>

#include "os/foundation/Paths.h"
#include "os/foundation/Settings.h"
#include "os/values/ValueConversion.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(SettingsTest, LayersEnvironmentAndSecrets) {
  auto& s = os::Settings::instance();
  vorta::test::TempDir dir;
  // One value sits in a nested object and the other under a key that itself holds a dot; both are
  // reached by the same dotted names.
  std::string cfg = dir.write("config.json", R"({"test": {"layered": "file", "number": 7}, "test.secretKey": "abc"})");
  ASSERT_TRUE(s.loadFile(cfg, os::Settings::Layer::ConfigFile));
  EXPECT_EQ(s.getString("test.layered"), "file");
  EXPECT_EQ(s.getInt("test.number"), 7);

  ::setenv("VORTA_TEST_LAYERED", "env", 1);
  EXPECT_EQ(s.getString("test.layered"), "env");
  s.set("test.layered", "override");
  // The environment variable is still set here, so this shows the override winning over it, not
  // merely over the file.
  EXPECT_EQ(s.getString("test.layered"), "override");
  s.clearOverrides();
  ::unsetenv("VORTA_TEST_LAYERED");
  EXPECT_EQ(s.getString("test.layered"), "file");

  s.markSecret("test.secretKey");
  std::string dump = s.dump();
  // The dump may say that a secret is set but must not hold its value.
  EXPECT_EQ(dump.find("abc"), std::string::npos);
  EXPECT_NE(dump.find("test.secretKey = set"), std::string::npos);
  EXPECT_FALSE(s.loadFile(dir.write("bad.json", "{not json"), os::Settings::Layer::ConfigFile));
}

// A config file nests at most as deep as the JSON readers read (the file itself the first level);
// one nested deeper, however deep, is refused while it is read and never walked level by level.
TEST(SettingsTest, AConfigFileNestedDeeperThanTheJsonBoundIsRefused) {
  auto& s = os::Settings::instance();
  vorta::test::TempDir dir;
  // The two objects count as levels, so the brackets supply the other levels - 2: arrays(4) gives
  // {"deep": {"list": [[1]]}}. Fewer than 2 would wrap the unsigned subtraction.
  auto arrays = [](std::size_t levels) {
    return "{\"deep\": {\"list\": " + std::string(levels - 2, '[') + "1" + std::string(levels - 2, ']') + "}}";
  };
  // Leaving the text unclosed makes it bad JSON as well as too deep; the same refusal is expected,
  // so depth has to be checked before the end of the text is reached.
  auto objects = [](std::size_t levels, bool closed) {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) text += "{\"d\": ";
    return text + "1" + (closed ? std::string(levels, '}') : "");
  };
  std::string why;
  const auto config = os::Settings::Layer::ConfigFile;
  ASSERT_TRUE(s.loadFile(dir.write("at.json", arrays(os::kMaxJsonDepth)), config, &why)) << why;
  EXPECT_TRUE(s.get("deep.list").has_value());
  ASSERT_TRUE(s.loadFile(dir.write("objects.json", objects(os::kMaxJsonDepth, true)), config, &why)) << why;
  const std::string refused = "is nested deeper than " + std::to_string(os::kMaxJsonDepth) + " levels";
  for (const std::string& text : {arrays(os::kMaxJsonDepth + 1), objects(os::kMaxJsonDepth + 1, true),
                                  objects(100000, true), objects(100000, false), std::string(100000, '[')}) {
    why.clear();
    EXPECT_FALSE(s.loadFile(dir.write("deep.json", text), config, &why));
    EXPECT_EQ(why, refused);
  }
}

TEST(SettingsTest, IntegerSettingsRefuseValuesOutsideTheRangeOrWithAFraction) {
  auto& s = os::Settings::instance();
  // 9223372036854775808.0 is 2^63, one more than a long long holds, and 18446744073709551615 is
  // 2^64 - 1, which fits only an unsigned number; neither may wrap. 100.0 has no fraction and
  // counts as 100.
  struct Case {
    const char* json;  // the value as a config file holds it
    bool refused;
    long long expected;  // when not refused
  } cases[] = {
      {"5e55", true, 0},
      {"-5e55", true, 0},
      {"9223372036854775808.0", true, 0},
      {"18446744073709551615", true, 0},
      {"2.5", true, 0},
      {"\"99999999999999999999\"", true, 0},
      {"100.0", false, 100},
      {"-9223372036854775808", false, std::numeric_limits<long long>::min()},
      {"9223372036854775807", false, std::numeric_limits<long long>::max()},
  };
  for (const auto& c : cases) {
    s.set("test.limit", nlohmann::json::parse(c.json));
    // A new capture for each case, so that a line logged for one value is not counted for the
    // next.
    vorta::test::ScopedLogCapture log;
    // No accepted case expects -1, so getting it back means that the default was used.
    long long got = s.getInt("test.limit", -1);
    if (c.refused) {
      EXPECT_EQ(got, -1) << c.json;
      EXPECT_TRUE(log.contains("test.limit")) << c.json;
    } else {
      EXPECT_EQ(got, c.expected) << c.json;
      EXPECT_TRUE(log.lines().empty()) << c.json;
    }
  }
  s.clearOverrides();
}

TEST(PathsTest, AppFoldersFollowTheDeviceRootAndWritableEndsInSlash) {
  vorta::test::ScopedAppHome home;
  auto& p = os::Paths::instance();
  std::string root = home.dir().path() + "/device";
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(p.appHome().rfind(root + "/Apps/", 0), 0u);
  EXPECT_EQ(p.documents(), p.appHome() + "/Documents");
  EXPECT_EQ(p.caches(), p.appHome() + "/Library/Caches");
  EXPECT_EQ(p.writable(), p.documents() + "/");
  EXPECT_TRUE(os::isDirectory(p.documents()));
  p.setDocuments(home.dir().path() + "/elsewhere");
  // The writable path follows the documents folder after a change; it is not fixed at the first
  // call.
  EXPECT_EQ(p.writable(), home.dir().path() + "/elsewhere/");
}

TEST(PathsTest, AtomicWriteReplacesWholeFile) {
  vorta::test::TempDir dir;
  std::string path = dir.file("sub/file.bin");
  ASSERT_TRUE(os::writeFileAtomically(path, "first", 5));
  // Shorter than the first text on purpose: writing over it in place would leave "2ndst".
  ASSERT_TRUE(os::writeFileAtomically(path, "2nd", 3));
  std::string back;
  ASSERT_TRUE(os::readFile(path, back));
  EXPECT_EQ(back, "2nd");
  // Masking with 0777 drops the file type bits, leaving the permissions: 0644 when no mode is
  // given, otherwise the mode asked for.
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  std::string secret = dir.file("secret.plist");
  ASSERT_TRUE(os::writeFileAtomically(secret, "s", 1, 0600));
  ASSERT_EQ(::stat(secret.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Folders cannot be created under /proc, even by root, so the write fails whoever runs the test.
  EXPECT_FALSE(os::writeFileAtomically("/proc/no/such/place", "x", 1));
}

}  // namespace
