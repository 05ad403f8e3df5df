// The local key/value store on a real SQLite file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "extensions/localstorage/LocalStorage.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks the key/value store through its C functions: init opens one process-wide store, the item
// calls work on it, and free closes it so that the next init can open another. get() turns the
// null of an absent key into "<null>", so that it can be compared as a string. Each test pairs
// init with free, because a second init on an open store is ignored.
std::string get(const char* key) {
    const char* value = localStorageGetItem(key);
    return value ? value : "<null>";
}

// Counts through a connection of its own, so it sees what is in the file and not what the store
// reports. Gives -1 if the query yields no row.
int rowsFor(const std::string& file, const char* key) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM data WHERE key=?;", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key, -1, SQLITE_TRANSIENT);
    int rows = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

TEST(LocalStorage, ReplacesKeepsOneRowAndSurvivesReopening) {
    vorta::test::TempDir dir;
    std::string file = dir.file("jsb.sqlite");
    localStorageInit(file.c_str());
    localStorageInit("/nonexistent/ignored.sqlite");  // already open: nothing happens

    EXPECT_EQ(get("missing"), "<null>");
    localStorageSetItem("k", "one");
    localStorageSetItem("k", "two");
    EXPECT_EQ(get("k"), "two");
    localStorageSetItem("K", "upper");  // keys are case-sensitive
    EXPECT_EQ(get("k"), "two");
    // Quote and SQL text must be stored as a plain key; reading "k" after reopening shows that the
    // table is still there.
    const char* injection = "a'); DROP TABLE data;--";
    localStorageSetItem(injection, "safe");
    EXPECT_EQ(get(injection), "safe");
    localStorageSetItem("unicode", "\xE4\xBD\xA0\xE5\xA5\xBD");
    localStorageRemoveItem("K");
    localStorageRemoveItem("never there");
    EXPECT_EQ(get("K"), "<null>");
    // Closes the store before rowsFor() opens the same file.
    localStorageFree();

    EXPECT_EQ(rowsFor(file, "k"), 1);
    localStorageInit(file.c_str());
    EXPECT_EQ(get("k"), "two");
    EXPECT_EQ(get(injection), "safe");
    EXPECT_EQ(get("unicode"), "\xE4\xBD\xA0\xE5\xA5\xBD");
    localStorageFree();
}

TEST(LocalStorage, InMemoryAndAnUnopenableFileReportWithoutCrashing) {
    // A null path opens a store in memory.
    localStorageInit(nullptr);
    localStorageSetItem("a", "b");
    EXPECT_EQ(get("a"), "b");
    localStorageFree();

    // The store reports its errors on standard output, so the capture must start before init.
    testing::internal::CaptureStdout();
    localStorageInit("/nonexistent/folder/jsb.sqlite");
    localStorageSetItem("a", "b");
    EXPECT_EQ(get("a"), "<null>");
    localStorageRemoveItem("a");
    localStorageFree();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Error in CREATE TABLE\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Error initializing DB\n"), std::string::npos);
    EXPECT_NE(out.find("Error in localStorage.setItem()\n"), std::string::npos);
    EXPECT_NE(out.find("Error in localStorage.getItem()\n"), std::string::npos);
    EXPECT_NE(out.find("Error in localStorage.removeItem()\n"), std::string::npos);
}

}  // namespace
