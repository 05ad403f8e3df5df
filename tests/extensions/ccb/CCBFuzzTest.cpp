// Damaged documents: every truncation of valid ones, and every count field written as 2^31 - 1 and
// 2^31, read to a null root or a sound tree, never past the data (the sanitizer build checks that
// no read or allocation goes astray).
#include <filesystem>

#include "tessera/base/Array.h"
#include "tessera/base/Data.h"
#include "tests/extensions/ccb/CCBTestSupport.h"

namespace ccb_test {
namespace {

// A tree a read gave: every node reachable, counted.
int countNodes(tessera::Node* node) {
    int n = 1;
    tessera::Array* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        n += countNodes(static_cast<tessera::Node*>(children->getObjectAtIndex(i)));
    return n;
}

class CCBFuzzTest : public CCBFixture {
protected:
    tessera::Node* readPrefix(const std::string& bytes, std::size_t length) {
        tessera::Retained<tessera::Data> data = tessera::adoptRetained(
            new tessera::Data(reinterpret_cast<const unsigned char*>(bytes.data()), int(length)));
        auto* reader = new CCBReader(library, owner.get(), owner.get());
        tessera::Node* root = reader->readNodeGraphFromData(data, owner, tessera::Size(200, 100));
        // The reader's autorelease pool entry is drained with the nodes below.
        reader->autorelease();
        return track(root);
    }
};

TEST_F(CCBFuzzTest, EveryTruncationOfAValidDocumentReadsToNothingWithOneLine) {
    for (const char* name : {"scene.ccbi", "timeline.ccbi", "jsdoc.ccbi"}) {
        const std::string bytes = fileBytes(ccbiFixture(name));
        ASSERT_GT(bytes.size(), 100u) << name;
        ASSERT_NE(readPrefix(bytes, bytes.size()), nullptr) << name;
        for (std::size_t length = 1; length < bytes.size(); ++length) {
            vorta::test::ScopedLogCapture log;
            EXPECT_EQ(readPrefix(bytes, length), nullptr) << name << " cut at " << length;
            int failures = 0;
            for (const std::string& line : log.lines())
                if (line.find("CCBReader: the document ends early") != std::string::npos) ++failures;
            EXPECT_EQ(failures, 1) << name << " cut at " << length << ": " << log.text();
            // The autorelease pool empties as a frame would.
            frame(0);
        }
        // No byte at all: nothing to read, nothing to say.
        vorta::test::ScopedLogCapture log;
        EXPECT_EQ(readPrefix(bytes, 0), nullptr);
        EXPECT_TRUE(log.lines().empty()) << log.text();
    }
}

TEST_F(CCBFuzzTest, CountsOfTwoToTheThirtyFirstReadToNothingOrASoundTree) {
    int variants = 0, trees = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VORTA_CCBI_FIXTURES)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("scene.count", 0) != 0) continue;
        ++variants;
        vorta::test::ScopedLogCapture log;
        const std::string bytes = fileBytes(entry.path().string());
        if (tessera::Node* root = readPrefix(bytes, bytes.size())) {
            ++trees;
            EXPECT_GT(countNodes(root), 0);
        }
        frame(0);
    }
    // Two variants of every count of the document (several dozen).
    EXPECT_GT(variants, 60);
    EXPECT_LT(trees, variants);
}

TEST_F(CCBFuzzTest, LabelSizesOutsideTheIntRangeAreRefused) {
    struct Case {
        const char* file;
        const char* line;
    };
    for (const Case& c : {Case{"labelhugefont.ccbi", "refused a label fontSize"},
                          Case{"labelinfinitefont.ccbi", "refused a label fontSize of inf"},
                          Case{"labelhugedimensions.ccbi", "refused label dimensions of 3000000000"}}) {
        vorta::test::ScopedLogCapture log;
        const std::string bytes = fileBytes(ccbiFixture(c.file));
        EXPECT_EQ(readPrefix(bytes, bytes.size()), nullptr) << c.file;
        EXPECT_TRUE(log.contains(c.line)) << c.file << ": " << log.text();
        frame(0);
    }
}

}  // namespace
}  // namespace ccb_test
