/*
 * Checks named pasteboards that hold typed values in one property list file per board, through
 * which processes exchange data. Child processes write while the parent reads back, which shows
 * that values travel by way of the file and not through memory. The other tests cover refused
 * names and values, changes made at the same time by two processes, and files that other programs
 * have damaged.
 */
#include <gtest/gtest.h>

#include <string>

#include "os/device/Pasteboard.h"
#include "os/foundation/Paths.h"
#include "os/values/ValueConversion.h"
#include "tests/os/device/ChildProcess.h"
#include "tests/support/NestedDocuments.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace os;
using namespace os::device;

const std::string kBoard = "com.tarvo.pboard.private";
const std::string kType = "com.tarvo.sdk.userInfos";

Ref<Dictionary> entry(const std::string& id) { return Dictionary::make({{"KR_Platform_UserID", String::make(id)}}); }

TEST(PasteboardTest, NamesAreCheckedAndOpeningWithoutCreationNeedsAnExistingOne) {
  vorta::test::ScopedAppHome home;
  // Creation is allowed here, so each refusal comes from the name itself and not from a missing
  // board. The name becomes part of a file name, where "../escape" would lead out of the folder.
  for (const char* bad : {"", "../escape", "a/b", ".hidden", "white space"}) EXPECT_FALSE(Pasteboard::named(bad, true)) << bad;
  EXPECT_FALSE(Pasteboard::named(kBoard, false));
  auto board = Pasteboard::named(kBoard, true);
  ASSERT_TRUE(board);
  EXPECT_FALSE(board->value(kType));
  // Opening without creation succeeds now because the call above made the board, although no value
  // has been set.
  EXPECT_TRUE(Pasteboard::named(kBoard, false));
  EXPECT_TRUE(os::fileExists(Pasteboard::folder() + "/" + kBoard + ".plist"));
  // The null value is no property list, nor is a value nested past what the readers take.
  EXPECT_FALSE(board->setValue(kType, Null::null()));
  Ref<Object> deep = entry("1");
  // The entry is already one level, so wrapping it kMaxJsonDepth times ends one level past the
  // limit: with a limit of 3 there would be 4 levels.
  for (std::size_t i = 0; i < kMaxJsonDepth; ++i) deep = Array::make({deep});
  EXPECT_FALSE(board->setValue(kType, deep));
  // Both refused writes must leave the type unset, not half written.
  EXPECT_FALSE(board->value(kType));
}

TEST(PasteboardTest, AListOneProcessWritesIsReadByAnotherAndTypesAreKeptApart) {
  vorta::test::ScopedAppHome home;
  // The parent has not opened the board yet, so the child both creates it and fills it.
  vorta::test::Child writer([](int) {
    auto board = Pasteboard::named(kBoard, true);
    auto list = Array::make({entry("7"), entry("12")});
    bool ok = board && board->setValue(kType, list) && board->setValue("other.type", Data::make("raw"));
    return ok ? 0 : 1;
  });
  ASSERT_EQ(writer.wait().exitCode, 0);
  auto board = Pasteboard::named(kBoard, false);
  ASSERT_TRUE(board);
  auto list = cast<Array>(board->value(kType));
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->isEqual(*Array::make({entry("7"), entry("12")})));
  auto raw = cast<Data>(board->value("other.type"));
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->bytes(), "raw");
  // A missing value removes the type.
  EXPECT_TRUE(board->setValue("other.type", nullptr));
  EXPECT_FALSE(board->value("other.type"));
  EXPECT_TRUE(board->value(kType));
}

TEST(PasteboardTest, TwoProcessesChangingTheListAtOnceLoseNothing) {
  vorta::test::ScopedAppHome home;
  // Made before the children start, so they compete over the list alone and not over creating the
  // board.
  ASSERT_TRUE(Pasteboard::named(kBoard, true));
  const int perWriter = 25;
  auto writer = [&](const std::string& prefix) {
    return [prefix, perWriter](int) {
      auto board = Pasteboard::named(kBoard, true);
      for (int i = 0; i < perWriter; ++i) {
        // Reading, extending and storing happen inside one update call. With a separate read and
        // write, the other process could store its entry in between and have it overwritten.
        bool ok = board && board->update(kType, [&](const Ref<Object>& current) -> Ref<Object> {
          auto list = cast<Array>(current);
          // The first update finds no list and starts an empty one; later ones extend a copy and
          // leave the object they were handed unchanged.
          list = list ? list->copy() : Array::make();
          list->add(entry(prefix + std::to_string(i)));
          return list;
        });
        if (!ok) return 1;
      }
      return 0;
    };
  };
  vorta::test::Child a(writer("a")), b(writer("b"));
  EXPECT_EQ(a.wait().exitCode, 0);
  EXPECT_EQ(b.wait().exitCode, 0);
  auto list = cast<Array>(Pasteboard::named(kBoard, false)->value(kType));
  ASSERT_TRUE(list);
  // Two writers with 25 entries each must give 50; a smaller count means one overwrote the other's
  // change.
  EXPECT_EQ(list->count(), 2u * perWriter);
}

TEST(PasteboardTest, AFileAnotherProgramDamagedReadsAsEmptyAndTheNextWriteWins) {
  vorta::test::ScopedAppHome home;
  auto board = Pasteboard::named(kBoard, true);
  ASSERT_TRUE(board);
  std::string path = Pasteboard::folder() + "/" + kBoard + ".plist";
  // Lists nested past what the reader takes, as other apps may leave them: 100,000 levels in
  // either form, and the 20 KB binary list of 3,500 levels fuzzing found.
  std::string deep = "<plist><dict><key>" + kType + "</key>";
  // The opening and closing tags alone make about 1.5 MB of text (100,000 times 7 and 8 bytes), so
  // the failure message below shows only the first 40 characters.
  for (int i = 0; i < 100000; ++i) deep += "<array>";
  for (int i = 0; i < 100000; ++i) deep += "</array>";
  deep += "</dict></plist>";
  for (std::string junk : {std::string("garbage"), std::string("<plist><array/></plist>"), deep,
                           vorta::test::nestedBinaryPlist(100000, true), vorta::test::nestedBinaryPlist(3500, false)}) {
    // The file is replaced behind the open board's back each round, so the board has to look at
    // the disk again on every read.
    ASSERT_TRUE(os::writeFileAtomically(path, junk.data(), junk.size()));
    // A reader that calls itself once per level would run out of a small stack here, so the depth
    // has to be refused before it gets that far.
    vorta::test::onSmallStack([&] { EXPECT_FALSE(board->value(kType)) << junk.substr(0, 40); });
  }
  EXPECT_TRUE(board->setValue(kType, Array::make({entry("1")})));
  // One entry shows that the write started afresh and took over nothing from the damaged file.
  EXPECT_EQ(cast<Array>(board->value(kType))->count(), 1u);
}

}  // namespace
