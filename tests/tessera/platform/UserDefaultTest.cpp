/*
 * Tests the UserDefault key-value store against its two sources: the platform store in
 * os::UserDefaults and a legacy XML file that loses each key as that key is read or written. The
 * fixture deletes the XML file and resets the singletons around each test, so a test first seeds
 * one of the sources and then goes through store_. Tests that call resetStandard midway do so to
 * make the later reads depend on what was persisted instead of on values still in memory.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "os/foundation/Paths.h"
#include "os/foundation/UserDefaults.h"
#include "tessera/platform/UserDefault.h"
#include "tests/tessera/platform/PlatformTestSupport.h"

namespace {

using tessera::UserDefault;

// The legacy path is fixed by the first getInstance for the whole process, so every test of this
// binary shares one Caches folder that outlives the per-test app homes.
const std::string& legacyPath() {
  static vorta::test::TempDir* caches = new vorta::test::TempDir();
  // The lambda runs once. It points Caches at the shared folder just long enough to ask for the
  // legacy path, then restores the setting so the running test keeps its own folder.
  static const std::string path = [] {
    auto& paths = os::Paths::instance();
    std::string saved = paths.caches();
    paths.setCaches(caches->path());
    std::string p = UserDefault::getLegacyPath();
    paths.setCaches(saved);
    return p;
  }();
  return path;
}

class UserDefaultTest : public vorta::test::BundleTest {
 protected:
  void SetUp() override {
    BundleTest::SetUp();
    // legacyPath() has to run before getInstance below: a first instance created without it would
    // fix the path inside the current test's own Caches folder.
    std::remove(legacyPath().c_str());
    os::UserDefaults::resetStandard();
    store_ = UserDefault::getInstance();
  }
  void TearDown() override {
    std::remove(legacyPath().c_str());
    UserDefault::destroyInstance();
    os::UserDefaults::resetStandard();
    BundleTest::TearDown();
  }
  void writeLegacy(const std::string& body) {
    writeFile(legacyPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>" + body +
                                "</userDefaultRoot>\n");
  }
  std::string legacyText() {
    std::string text;
    os::readFile(legacyPath(), text);
    return text;
  }
  UserDefault* store_ = nullptr;
};

TEST_F(UserDefaultTest, LegacyPathIsInCaches) {
  EXPECT_EQ(legacyPath().substr(legacyPath().rfind('/')), "/UserDefault.xml");
  EXPECT_EQ(UserDefault::getLegacyPath(), legacyPath());
}

TEST_F(UserDefaultTest, PlatformStoreValuesAndDefaults) {
  os::UserDefaults::standard().setString("current-version-code_1.2.1", "7");
  EXPECT_EQ(store_->getStringForKey("current-version-code_1.2.1"), "7");
  EXPECT_EQ(store_->getStringForKey("absent", "fallback"), "fallback");
  EXPECT_EQ(store_->getStringForKey("absent"), "");
  // A null key is answered with the caller's default.
  EXPECT_EQ(store_->getStringForKey(nullptr, "d"), "d");
  store_->setStringForKey("downloaded-version-code", "12");
  EXPECT_EQ(store_->getStringForKey("downloaded-version-code"), "12");  // no flush needed
}

TEST_F(UserDefaultTest, LegacyValuesMigrateKeyByKey) {
  writeLegacy("<music>on</music><level>3</level><empty/>");
  // Reading "music" moves it: the value is returned, now sits in the platform store, and its
  // element is gone from the file, while "level" stays until it is touched itself.
  EXPECT_EQ(store_->getStringForKey("music"), "on");
  EXPECT_EQ(os::UserDefaults::standard().stringForKey("music"), "on");
  std::string after = legacyText();
  EXPECT_EQ(after.find("<music>"), std::string::npos);
  EXPECT_NE(after.find("<level>3</level>"), std::string::npos);

  // An empty element leaves the file; the platform store (or the default) answers.
  os::UserDefaults::standard().setString("empty", "stored");
  EXPECT_EQ(store_->getStringForKey("empty", "d"), "stored");
  EXPECT_EQ(legacyText().find("empty"), std::string::npos);

  // Writing a key also takes it out of the file; the new value wins.
  store_->setStringForKey("level", "9");
  EXPECT_EQ(legacyText().find("level"), std::string::npos);

  // The root has no children left: the next access deletes the file.
  ASSERT_TRUE(os::fileExists(legacyPath()));
  EXPECT_EQ(store_->getStringForKey("level"), "9");
  EXPECT_FALSE(os::fileExists(legacyPath()));
}

TEST_F(UserDefaultTest, UnreadableLegacyFilesAreLoggedAndSkipped) {
  vorta::test::ScopedLogCapture log;
  os::UserDefaults::standard().setString("k", "platform");
  writeFile(legacyPath(), "no xml here");
  EXPECT_EQ(store_->getStringForKey("k"), "platform");
  EXPECT_TRUE(log.contains("read root node error"));
  // The regular file must go first, because the next step creates a directory under the same name.
  std::remove(legacyPath().c_str());

  os::createDirectories(legacyPath());  // opens, but cannot be read as a file
  EXPECT_EQ(store_->getStringForKey("k"), "platform");
  EXPECT_TRUE(log.contains("can not read xml file"));
  os::removePath(legacyPath());
}

TEST_F(UserDefaultTest, StoreSurvivesARestartOfTheProcess) {
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through std::exit so that exit handlers and static destructors run; with
  // _exit the unflushed "at-exit" value would have no chance to be written.
  if (child == 0) {
    UserDefault::getInstance()->setStringForKey("flushed", "1");
    UserDefault::getInstance()->flush();
    UserDefault::getInstance()->setStringForKey("at-exit", "2");
    std::exit(0);  // the store writes pending changes as the process ends
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // The parent's platform store dates from before the child's writes, so it is dropped and loaded
  // again.
  os::UserDefaults::resetStandard();
  EXPECT_EQ(store_->getStringForKey("flushed"), "1");
  EXPECT_EQ(store_->getStringForKey("at-exit"), "2");
}

TEST_F(UserDefaultTest, ConcurrentSettersLoseNothing) {
  // "a0" and "b5" are also written by the threads, so both threads take elements out of the same
  // file; they must end as "0" and "5", not "legacy". Nobody writes "other", which must survive
  // those rewrites and still migrate at the end.
  writeLegacy("<a0>legacy</a0><b5>legacy</b5><other>x</other>");
  auto writer = [](char prefix) {
    for (int i = 0; i < 200; ++i)
      UserDefault::getInstance()->setStringForKey((prefix + std::to_string(i)).c_str(), std::to_string(i));
  };
  std::thread a(writer, 'a');
  std::thread b(writer, 'b');
  a.join();
  b.join();
  store_->flush();
  os::UserDefaults::resetStandard();
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(store_->getStringForKey(("a" + std::to_string(i)).c_str()), std::to_string(i));
    EXPECT_EQ(store_->getStringForKey(("b" + std::to_string(i)).c_str()), std::to_string(i));
  }
  EXPECT_EQ(store_->getStringForKey("other"), "x");
}

}  // namespace
