// The reader's decoding: primitive encodings on raw bytes, checked reads, the header, file names,
// and what a failed read gives.
#include <cstdint>
#include <cstring>
#include <limits>

#include "extensions/CCBReader/CCBValue.h"
#include "tessera/base/Data.h"
#include "tests/extensions/ccb/CCBTestSupport.h"
#include "tests/support/ScopedSetting.h"

namespace ccb_test {
namespace {

using Bytes = std::vector<unsigned char>;

// A reader positioned at the first of `bytes`.
CCBReader* readerOver(const Bytes& bytes) {
    auto* reader = new CCBReader();
    reader->autorelease();
    tessera::Retained<tessera::Data> data = tessera::adoptRetained(new tessera::Data(bytes.data(), int(bytes.size())));
    reader->setEmbeddedData(data, nullptr);
    return reader;
}

class CCBReaderTest : public CCBFixture {};

TEST_F(CCBReaderTest, IntegersAreGammaCodedFromTheLowBitAndAlignedAfterEachRead) {
    struct Case {
        Bytes bytes;
        bool isSigned;
        std::vector<int> values;
    };
    const Case cases[] = {
        {{0x01}, false, {0}},
        {{0x0C}, false, {5}},
        {{0x02, 0x06, 0x04}, false, {1, 2, 3}},
        // 300: eight zeros, the one, then 00101101; the next read starts after the third byte.
        {{0x00, 0x69, 0x01, 0x0C}, false, {300, 5}},
        {{0x01, 0x02, 0x06, 0x04, 0x14}, true, {0, -1, 1, -2, 2}},
        // 32 leading zeros still make a code (2^32 - 1 handed back in 32 bits).
        {{0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}, false, {-1}},
    };
    for (const Case& c : cases) {
        CCBReader* reader = readerOver(c.bytes);
        for (int expected : c.values) EXPECT_EQ(reader->readInt(c.isSigned), expected);
        EXPECT_FALSE(reader->hasFailed());
    }
}

// The codes written the way the format writes them: `zeros` zero bits, then the code from its
// leading one down, each bit from the low end of its byte, and the code padded to a whole byte.
void appendGammaCode(Bytes& out, uint64_t code) {
    int zeros = 0;
    while ((code >> (zeros + 1)) != 0) ++zeros;
    std::vector<bool> bits(static_cast<size_t>(zeros), false);
    for (int k = zeros; k >= 0; --k) bits.push_back((code >> k) & 1);
    for (size_t i = 0; i < bits.size(); i += 8) {
        unsigned char byte = 0;
        for (size_t k = 0; k < 8 && i + k < bits.size(); ++k) byte |= static_cast<unsigned char>(bits[i + k]) << k;
        out.push_back(byte);
    }
}

// Every length of code, from one bit to the 65 of 2^32, read back where eight bytes or more
// follow it and where it ends the data: both give the number that was written, and the next read
// starts after its last byte.
TEST_F(CCBReaderTest, IntegersOfEveryCodeLengthReadTheSameInsideTheDataAndAtItsEnd) {
    struct Value {
        int64_t number;
        bool isSigned;
    };
    std::vector<Value> values;
    for (int64_t n = 0; n <= 300; ++n) values.push_back({n, false});
    for (int64_t n = -300; n <= 300; ++n) values.push_back({n, true});
    for (int shift = 1; shift <= 32; ++shift) {
        const int64_t power = int64_t(1) << shift;
        for (int64_t n : {power - 2, power - 1, power}) {
            if (n <= 0xFFFFFFFFll) values.push_back({n, false});
            if (n <= 0x7FFFFFFFll) values.push_back({n, true});
            if (n <= 0x80000000ll) values.push_back({-n, true});
        }
    }
    auto codeOf = [](const Value& v) {
        if (!v.isSigned) return uint64_t(v.number) + 1;
        return v.number >= 0 ? 2 * uint64_t(v.number) + 1 : 2 * uint64_t(-v.number);
    };
    // As the reader hands them back: in 32 bits.
    auto expected = [](const Value& v) { return static_cast<int>(static_cast<uint32_t>(v.number)); };

    Bytes all;
    for (const Value& v : values) appendGammaCode(all, codeOf(v));
    const size_t codes = all.size();
    all.insert(all.end(), 8, 0xFF);
    CCBReader* inside = readerOver(all);
    for (const Value& v : values) ASSERT_EQ(inside->readInt(v.isSigned), expected(v)) << v.number << (v.isSigned ? " signed" : "");
    EXPECT_EQ(inside->readByte(), 0xFF) << "the codes took " << codes << " bytes";
    EXPECT_FALSE(inside->hasFailed());

    for (const Value& v : values) {
        Bytes one;
        appendGammaCode(one, codeOf(v));
        one.push_back(0x5A);
        CCBReader* atEnd = readerOver(one);
        ASSERT_EQ(atEnd->readInt(v.isSigned), expected(v)) << v.number << (v.isSigned ? " signed" : "");
        ASSERT_EQ(atEnd->readByte(), 0x5A) << v.number;
        ASSERT_FALSE(atEnd->hasFailed()) << v.number;
    }
}

TEST_F(CCBReaderTest, FloatsByTheirTypeByte) {
    float full = 1.25f;
    unsigned char le[4];
    std::memcpy(le, &full, 4);
    struct Case {
        Bytes bytes;
        float value;
    };
    const Case cases[] = {
        {{0x00}, 0.0f}, {{0x01}, 1.0f}, {{0x02}, -1.0f}, {{0x03}, 0.5f},
        {{0x04, 0x0C}, -3.0f},
        {{0x05, le[0], le[1], le[2], le[3]}, 1.25f},
        {{0x07, le[0], le[1], le[2], le[3]}, 1.25f},
    };
    for (const Case& c : cases) {
        CCBReader* reader = readerOver(c.bytes);
        EXPECT_FLOAT_EQ(reader->readFloat(), c.value);
        EXPECT_FALSE(reader->hasFailed());
    }
}

TEST_F(CCBReaderTest, EveryReadIsCheckedAgainstTheEndOfTheData) {
    vorta::test::ScopedLogCapture log;
    struct Case {
        const char* what;
        Bytes bytes;
        std::function<void(CCBReader*)> read;
    };
    const Case cases[] = {
        {"a byte past the end", {}, [](CCBReader* r) { r->readByte(); }},
        {"a gamma code cut short", {0x00}, [](CCBReader* r) { r->readInt(false); }},
        {"33 leading zero bits", {0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         [](CCBReader* r) { r->readInt(false); }},
        {"a full float cut short", {0x05, 0x00, 0x00}, [](CCBReader* r) { r->readFloat(); }},
        {"a string longer than the data", {0x00, 0x05, 'a'}, [](CCBReader* r) { r->readUTF8(); }},
        {"a string index outside the cache", {0x01}, [](CCBReader* r) { r->readCachedString(); }},
        {"a count of 2^31", {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40},
         [](CCBReader* r) { r->readCount(); }},
    };
    for (const Case& c : cases) {
        CCBReader* reader = readerOver(c.bytes);
        c.read(reader);
        EXPECT_TRUE(reader->hasFailed()) << c.what;
        // Once failed, every read gives nothing.
        EXPECT_EQ(reader->readInt(false), 0) << c.what;
    }
    EXPECT_EQ(readerOver({0x00, 0x03, 'a', 'b', 'c'})->readUTF8(), "abc");

    // A reader that holds no data fails its reads.
    auto* empty = new CCBReader();
    empty->autorelease();
    EXPECT_EQ(empty->readUTF8(), "");
    EXPECT_TRUE(empty->hasFailed());
    EXPECT_TRUE(empty->readSoundKeyframesForSeq(CCBSequence::create()));
}

TEST_F(CCBReaderTest, TheHeaderDecidesWhetherTheDocumentIsRead) {
    const std::string plain = fileBytes(ccbiFixture("chain3.ccbi"));
    ASSERT_EQ(plain.substr(0, 6), std::string("ibcc\x0C\x00", 6));
    {
        CCBReader* reader = newReader();
        vorta::test::ScopedLogCapture log;
        tessera::Node* root = track(reader->readNodeGraphFromFile("chain3.ccbi", nullptr, tessera::Size(10, 10)));
        ASSERT_NE(root, nullptr);
        EXPECT_FALSE(reader->isJSControlled());
        EXPECT_EQ(root->getTag(), 3);
        EXPECT_TRUE(log.lines().empty()) << log.text();
    }
    {
        vorta::test::ScopedLogCapture log;
        EXPECT_EQ(read("version4"), nullptr);
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
        EXPECT_TRUE(log.contains("WARNING! Incompatible ccbi file version (file: 4 reader: 5)")) << log.text();
    }
    {
        vorta::test::ScopedLogCapture log;
        EXPECT_EQ(read("badmagic"), nullptr);
        EXPECT_TRUE(log.lines().empty()) << log.text();
    }
}

TEST_F(CCBReaderTest, FileNamesGetTheEndingWhenTheyLackItCaseSensitively) {
    vorta::test::ScopedLogCapture log;
    EXPECT_EQ(read(nullptr), nullptr);
    EXPECT_EQ(read(""), nullptr);
    ASSERT_NE(read("chain3"), nullptr);
    ASSERT_NE(read("chain3.ccbi"), nullptr);
    // "Upper.CCBI" does not end in ".ccbi": the file read is "Upper.CCBI.ccbi".
    tessera::Node* upper = read("Upper.CCBI");
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->getTag(), 4);
    // A missing file reads nothing (the file utilities say why).
    EXPECT_EQ(read("nowhere"), nullptr);

    EXPECT_EQ(CCBReader::lastPathComponent("a/b/c.png"), "c.png");
    EXPECT_EQ(CCBReader::lastPathComponent("c.png"), "c.png");
    EXPECT_EQ(CCBReader::deletePathExtension("a/b.c/d.ccb"), "a/b.c/d");
    EXPECT_EQ(CCBReader::deletePathExtension("noext"), "noext");
    EXPECT_TRUE(CCBReader::endsWith("x.ccbi", ".ccbi"));
    EXPECT_FALSE(CCBReader::endsWith("x.CCBI", ".ccbi"));
}

TEST_F(CCBReaderTest, ARecordThatCannotBeReadFailsTheWholeReadWithOneLine) {
    struct Case {
        const char* file;
        const char* line;
    };
    const Case cases[] = {
        {"unknownclass", "no corresponding node loader for CCWidget"},
        {"unknowntype", "Unexpected property type: '99'!"},
        {"selfembed", "CCBReader: embedded documents nest deeper than 32"},
    };
    for (const Case& c : cases) {
        vorta::test::ScopedLogCapture log;
        EXPECT_EQ(read(c.file), nullptr) << c.file;
        EXPECT_EQ(log.lines().size(), 1u) << c.file << ": " << log.text();
        EXPECT_TRUE(log.contains(c.line)) << c.file << ": " << log.text();
    }
    // A reader without a library knows no class.
    vorta::test::ScopedLogCapture log;
    auto* bare = new CCBReader();
    bare->autorelease();
    EXPECT_EQ(bare->readNodeGraphFromFile("chain3"), nullptr);
    EXPECT_TRUE(log.contains("no corresponding node loader for CCNode")) << log.text();
}

// A document of `levels` CCNode records, each the only child of the one before.
std::string nestedNodes(int levels) {
    // Header, the cache ["CCNode"], no sequence, no auto-play.
    std::string bytes("ibcc\x0C\x00\x02\x00\x06" "CCNode\x01\x02", 17);
    for (int i = 0; i < levels; ++i) {
        // Class 0, no outlet, no sequence, no property, no extra, one child (none for the last).
        bytes += std::string("\x01\x01\x01\x01\x01", 5);
        bytes += i + 1 < levels ? '\x02' : '\x01';
    }
    return bytes;
}

TEST_F(CCBReaderTest, NodeRecordsNestAtMostToTheLimit) {
    tessera::Node* deep = readBytes(nestedNodes(CCBReader::kMaxNodeNesting + 1));
    ASSERT_NE(deep, nullptr);
    int depth = 1;
    for (tessera::Node* n = deep; n->getChildrenCount() > 0; n = child(n, 0)) ++depth;
    EXPECT_EQ(depth, CCBReader::kMaxNodeNesting + 1);
    vorta::test::ScopedLogCapture log;
    EXPECT_EQ(readBytes(nestedNodes(CCBReader::kMaxNodeNesting + 2)), nullptr);
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_TRUE(log.contains("CCBReader: node records nest deeper than 512")) << log.text();
}

TEST_F(CCBReaderTest, EmbeddedDocumentsNestUpToTheSetting) {
    {
        vorta::test::ScopedSetting depth(CCBReader::kMaxEmbeddingDepthSetting, 2);
        tessera::Node* root = read("chain1");
        ASSERT_NE(root, nullptr);
        // chain1 > chain2 > chain3, each embedded root in its placeholder's place.
        ASSERT_EQ(root->getChildrenCount(), 1u);
        ASSERT_EQ(child(root, 0)->getChildrenCount(), 1u);
        EXPECT_EQ(child(child(root, 0), 0)->getChildrenCount(), 0u);
    }
    vorta::test::ScopedSetting depth(CCBReader::kMaxEmbeddingDepthSetting, 1);
    vorta::test::ScopedLogCapture log;
    EXPECT_EQ(read("chain1"), nullptr);
    EXPECT_TRUE(log.contains("CCBReader: embedded documents nest deeper than 1")) << log.text();
}

TEST_F(CCBReaderTest, EmbeddedDocumentsAreBoundedInNumberAsWellAsDepth) {
    // Three placeholders of chain1, each opening chain1, chain2 and chain3: nine documents.
    {
        vorta::test::ScopedSetting count(CCBReader::kMaxEmbeddedDocumentsSetting, 9);
        tessera::Node* root = read("fanout");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getChildrenCount(), 3u);
    }
    vorta::test::ScopedSetting count(CCBReader::kMaxEmbeddedDocumentsSetting, 8);
    vorta::test::ScopedLogCapture log;
    EXPECT_EQ(read("fanout"), nullptr);
    EXPECT_TRUE(log.contains("CCBReader: more than 8 embedded documents")) << log.text();
    // The count belongs to one read: the next read starts again.
    EXPECT_NE(read("chain1"), nullptr);
}

TEST_F(CCBReaderTest, ADocumentWhoseRootIsAnEmbeddedOneGivesThatRootAndLeavesNothingBehind) {
    tessera::Node* root = read("fileroot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(dynamic_cast<CCBFile*>(root), nullptr);
    EXPECT_SIZE(root->getContentSize(), 20, 20);
    EXPECT_POINT(root->getPosition(), 5, 6);
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(owner->outlets["innerSprite"], child(root, 0));
    CCBAnimationManager* manager = managerOf(root);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getRootNode(), root);
    // The document's own timeline runs on the embedded root, which took the placeholder's place.
    EXPECT_STREQ(manager->getRunningSequenceName(), "slide");
}

TEST_F(CCBReaderTest, AFloatValueNoIntCanHoldReadsAsZero) {
    struct Case {
        float value;
        int expected;
    };
    for (const Case& c : {Case{3.75f, 3}, Case{-2147483648.0f, INT32_MIN}, Case{2147483648.0f, 0}, Case{1e31f, 0},
                          Case{-1e31f, 0}, Case{std::numeric_limits<float>::infinity(), 0},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        EXPECT_EQ(CCBValue::create(c.value)->getIntValue(), c.expected) << c.value;
    }
    // An int slot is as it was.
    EXPECT_EQ(CCBValue::create(INT32_MAX)->getIntValue(), INT32_MAX);
}

}  // namespace
}  // namespace ccb_test
