/*
 * Checks how file names are turned into full paths, and how files are read, tested for and
 * removed, through the one FileUtils instance. The fixture makes a new instance over a fresh
 * bundle folder for each test, so search lists and cached answers never carry over. The lookup
 * tests write small files with bundleFile, set the search paths and resolutions, and compare the
 * answer with the path bundleFile returned. Since answers are cached, the order of writing,
 * looking up and changing the lists is itself part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/device/PhotoAlbum.h"
#include "os/foundation/Paths.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/String.h"
#include "tests/tessera/platform/PlatformTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

class FileUtilsTest : public vorta::test::BundleTest {};

TEST_F(FileUtilsTest, StartsWithTheBundleRootAndTheUnqualifiedResolution) {
  EXPECT_EQ(files_->getSearchPaths(), Strings{""});
  EXPECT_EQ(files_->getSearchResolutionsOrder(), Strings{""});
}

// Both setters add a missing slash and append the default entry unless the caller's list already
// holds it, wherever it stands: {"hd/", "sd", ""} only gains the slash on "sd".
TEST_F(FileUtilsTest, SettersNormaliseTheirLists) {
  struct Case {
    Strings given;
    Strings resolutions;
  } resolutionCases[] = {
      {{"hd"}, {"hd/", ""}},
      {{"", "hd"}, {"", "hd/"}},
      {{"hd/", "sd", ""}, {"hd/", "sd/", ""}},
      {{}, {""}},
  };
  for (const auto& c : resolutionCases) {
    files_->setSearchResolutionsOrder(c.given);
    EXPECT_EQ(files_->getSearchResolutionsOrder(), c.resolutions);
  }
  struct PathCase {
    Strings given;
    Strings paths;
  } pathCases[] = {
      {{"A"}, {"A/", ""}},
      {{"/abs/dir"}, {"/abs/dir/", ""}},
      {{"A", ""}, {"A/", ""}},
      {{"", "B/"}, {"", "B/"}},
  };
  for (const auto& c : pathCases) {
    files_->setSearchPaths(c.given);
    EXPECT_EQ(files_->getSearchPaths(), c.paths);
  }
  // The two add functions differ: a resolution is stored exactly as given, so "ipad" gets no slash
  // here, while addSearchPath turns "C" into "C/".
  files_->addSearchResolutionsOrder("ipad");
  EXPECT_EQ(files_->getSearchResolutionsOrder().back(), "ipad");
  files_->addSearchPath("C");
  EXPECT_EQ(files_->getSearchPaths().back(), "C/");
}

TEST_F(FileUtilsTest, SearchPathsAreTheOuterLoopAndTheCacheIsDroppedBySetters) {
  std::string inHd = bundleFile("A/hd/f.png");
  bundleFile("A/f.png");
  std::string atRoot = bundleFile("f.png");
  std::string rootHd = bundleFile("hd/f.png");
  // The first path and the first resolution together form the best candidate, "A/" + "hd/" +
  // "f.png", and that file exists, so it wins over the other three.
  files_->setSearchPaths({"A", ""});
  files_->setSearchResolutionsOrder({"hd", ""});
  EXPECT_EQ(files_->fullPathForFilename("f.png"), inHd);

  // The same name is asked for again with no purge between. Without the cache being dropped by the
  // setter, the A/hd answer would come back here, and hd/f.png again after the resolutions change.
  files_->setSearchPaths({""});
  EXPECT_EQ(files_->fullPathForFilename("f.png"), rootHd);
  files_->setSearchResolutionsOrder({""});
  EXPECT_EQ(files_->fullPathForFilename("f.png"), atRoot);
}

TEST_F(FileUtilsTest, CacheKeepsResultsUntilPurgedAndAddSearchPathKeepsIt) {
  std::string first = bundleFile("f.png");
  EXPECT_EQ(files_->fullPathForFilename("f.png"), first);
  // A better place appears later: the cached answer stands until the cache is emptied.
  std::string writable = files_->getWritablePath() + "tmpdir/";
  std::string updated = writeFile(writable + "f.png");
  // The new path goes to the end of the list and the cache stays, so the bundle's file is still
  // the answer for two reasons. Only the setter below both puts the writable folder first and
  // empties the cache.
  files_->addSearchPath(writable.c_str());
  EXPECT_EQ(files_->fullPathForFilename("f.png"), first);
  files_->setSearchPaths({writable, ""});
  EXPECT_EQ(files_->fullPathForFilename("f.png"), updated);
  // With the file gone the cached path is still returned, so a hit is not checked against the
  // disk. After the purge the search runs afresh, misses in the writable folder and falls through
  // to the bundle's copy.
  std::remove(updated.c_str());
  EXPECT_EQ(files_->fullPathForFilename("f.png"), updated);
  files_->purgeCachedEntries();
  EXPECT_EQ(files_->fullPathForFilename("f.png"), first);
}

TEST_F(FileUtilsTest, MissingAndAbsoluteNames) {
  // Not found: the name comes back and is searched again next time.
  EXPECT_EQ(files_->fullPathForFilename("late.png"), "late.png");
  std::string late = bundleFile("late.png");
  EXPECT_EQ(files_->fullPathForFilename("late.png"), late);
  // Absolute names come back at once, existing or not.
  EXPECT_EQ(files_->fullPathForFilename("/no/such/file.png"), "/no/such/file.png");
  EXPECT_EQ(files_->fullPathForFilename(late.c_str()), late);
}

TEST_F(FileUtilsTest, DirectoryPartGoesBeforeTheResolutionDirectory) {
  // The name "a/b.png" is split at its folder, and the resolution goes between the parts: "S/" +
  // "a/" + "R/" + "b.png". The second file, with the resolution before the folder, is there to be
  // picked if that order were swapped.
  std::string expected = bundleFile("S/a/R/b.png");
  bundleFile("S/R/a/b.png");
  files_->setSearchPaths({"S"});
  files_->setSearchResolutionsOrder({"R"});
  EXPECT_EQ(files_->fullPathForFilename("a/b.png"), expected);
  // Called directly, this step takes the resolution and the search path with their slashes already
  // on, as the setters store them.
  EXPECT_EQ(files_->getPathForFilename("a/b.png", "R/", "S/"), expected);
}

TEST_F(FileUtilsTest, LookupDictionaryRenamesAndCachesUnderTheRequestedName) {
  std::string y = bundleFile("y.png");
  // The dictionary keeps its own reference to what is put in, so each local one is released after
  // setObject. The same holds for the lookup dictionary itself, which is used through files_ after
  // its release below.
  auto* lookup = new tessera::Dictionary();
  auto* target = new tessera::String("y.png");
  lookup->setObject(target, "x.png");
  target->release();
  auto* empty = new tessera::String("");
  lookup->setObject(empty, "e.png");
  empty->release();
  files_->setFilenameLookupDictionary(lookup);
  lookup->release();

  EXPECT_EQ(files_->getNewFilename("x.png"), "y.png");
  // An entry with an empty replacement counts as no entry, so the requested name comes back just
  // as it does for a name that is not in the dictionary.
  EXPECT_EQ(files_->getNewFilename("e.png"), "e.png");
  EXPECT_EQ(files_->getNewFilename("other.png"), "other.png");
  EXPECT_EQ(files_->fullPathForFilename("x.png"), y);
  std::remove(y.c_str());
  EXPECT_EQ(files_->fullPathForFilename("x.png"), y);  // cached under x.png
  files_->setFilenameLookupDictionary(nullptr);        // drops the cache
  EXPECT_EQ(files_->fullPathForFilename("x.png"), "x.png");
}

TEST_F(FileUtilsTest, LookupFileIsInstalledOnlyForVersionOne) {
  // Builds a list that renames x.png to y.png, with the given version number in its metadata. A
  // null version leaves the metadata out altogether.
  auto lookupFile = [](const char* version) {
    std::string meta = version ? std::string("<key>metadata</key><dict><key>version</key><integer>") + version +
                                     "</integer></dict>"
                               : std::string();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + meta +
           "<key>filenames</key><dict><key>x.png</key><string>y.png</string></dict></dict></plist>";
  };
  bundleFile("v1.plist", lookupFile("1"));
  bundleFile("v2.plist", lookupFile("2"));
  bundleFile("none.plist", lookupFile(nullptr));
  bundleFile("y.png");
  // A wrong version, no version and no file at all must each leave the names untouched, so they
  // are loaded before the valid list, whose mapping would otherwise hide a wrongly installed one.
  files_->loadFilenameLookupDictionaryFromFile("v2.plist");
  files_->loadFilenameLookupDictionaryFromFile("none.plist");
  files_->loadFilenameLookupDictionaryFromFile("missing.plist");
  EXPECT_EQ(files_->getNewFilename("x.png"), "x.png");
  files_->loadFilenameLookupDictionaryFromFile("v1.plist");
  EXPECT_EQ(files_->getNewFilename("x.png"), "y.png");
}

TEST_F(FileUtilsTest, FullPathFromRelativeFile) {
  // The folder of the second path, up to and including its last slash, is put before the name:
  // "/x/y/" + "b.png". Without a slash there is no folder to add.
  EXPECT_STREQ(files_->fullPathFromRelativeFile("b.png", "/x/y/a.plist"), "/x/y/b.png");
  EXPECT_STREQ(files_->fullPathFromRelativeFile("b.png", "a.plist"), "b.png");
}

TEST_F(FileUtilsTest, GetFileDataReadsWholeFiles) {
  std::string text = "line one\nline two\n";
  bundleFile("data.txt", text);
  bundleFile("empty.txt", "");
  // The size starts at a value no file here has, so the checks prove that the call wrote it. The
  // returned buffer belongs to the caller and is freed with delete[].
  unsigned long size = 99;
  unsigned char* data = files_->getFileData("data.txt", "rb", &size);
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), text);
  delete[] data;

  // An empty file still gives a buffer, with size 0. Only the null pointer tells a missing file
  // from an empty one, as the size is 0 in both cases.
  size = 99;
  data = files_->getFileData("empty.txt", "rt", &size);
  EXPECT_TRUE(data);
  EXPECT_EQ(size, 0u);
  delete[] data;

  size = 99;
  EXPECT_EQ(files_->getFileData("missing.txt", "rb", &size), nullptr);
  EXPECT_EQ(size, 0u);
  // A folder is not a file.
  EXPECT_EQ(files_->getFileData(bundle().c_str(), "rb", &size), nullptr);
}

TEST_F(FileUtilsTest, ExistenceWritablePathAndRemoval) {
  bundleFile("sub/a.png");
  EXPECT_TRUE(files_->isFileExist("sub/a.png"));
  EXPECT_TRUE(files_->isFileExist(bundle() + "/sub/a.png"));
  EXPECT_FALSE(files_->isFileExist("sub/b.png"));
  EXPECT_FALSE(files_->isFileExist(""));
  EXPECT_TRUE(files_->isAbsolutePath("/a"));
  EXPECT_FALSE(files_->isAbsolutePath("a/b"));

  std::string writable = files_->getWritablePath();
  EXPECT_EQ(writable, os::Paths::instance().documents() + "/");
  EXPECT_TRUE(os::isDirectory(writable));

  // Capturing starts before the removals so that the empty log covers both: a path that does not
  // exist and a whole folder tree count as plain successes, with no message.
  vorta::test::ScopedLogCapture log;
  EXPECT_TRUE(files_->removePath(writable + "missing"));
  std::string tree = writable + "tmpdir";
  os::createDirectories(tree + "/a/b");
  writeFile(tree + "/a/f.txt");
  EXPECT_TRUE(files_->removePath(tree));
  EXPECT_FALSE(os::fileExists(tree));
  EXPECT_TRUE(log.lines().empty());
  // A removal that fails still answers true (callers go on either way), and is logged.
  EXPECT_TRUE(files_->removePath("/proc/self/status"));
  // The proc file system refuses deletion even to root, so this failure does not depend on who
  // runs the tests.
  EXPECT_TRUE(log.contains("could not remove /proc/self/status"));
}

TEST_F(FileUtilsTest, PlatformExtras) {
  // Free memory: MiB with six decimals, from the machine's real (64-bit) figure.
  std::string memory = files_->getAvailMemory();
  ASSERT_FALSE(memory.empty());
  auto dot = memory.find('.');
  ASSERT_NE(dot, std::string::npos);
  // Counts the characters after the dot: in "12.345678" the size is 9 and the dot is at 2, which
  // leaves 6.
  EXPECT_EQ(memory.size() - dot - 1, 6u);
  EXPECT_GT(std::stod(memory), 0.0);

  // Only the PNG signature is real here, followed by plain text, and that is enough for the album
  // to list one picture.
  std::string png = bundleFile("shot.png", std::string("\x89PNG\r\n\x1a\n", 8) + "data");
  files_->saveToAlbum(png);
  EXPECT_EQ(os::device::PhotoAlbum::list().size(), 1u);

  EXPECT_TRUE(files_->isPopupNotify());
  files_->setPopupNotify(false);
  EXPECT_FALSE(files_->isPopupNotify());
  files_->setPopupNotify(true);
}

TEST_F(FileUtilsTest, DestroyInstanceGivesAFreshOne) {
  files_->setSearchPaths({"A"});
  tessera::FileUtils::destroyInstance();
  // The old pointer dangles once the instance is destroyed, so files_ has to be fetched again
  // before any further use.
  files_ = tessera::FileUtils::getInstance();
  EXPECT_EQ(files_->getSearchPaths(), Strings{""});
}

}  // namespace
