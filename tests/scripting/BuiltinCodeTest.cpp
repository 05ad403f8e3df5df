// The engine's built-in code kept between runs: a new run decodes the copy a former run left in the
// caches folder, and a copy that is damaged, made for another engine or refused by the engine is
// compiled afresh and replaced, with the engine's own functions working either way.
#include <fcntl.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "os/foundation/Paths.h"
#include "scripting/javascript/bindings/jsb_builtin_code.h"
#include "tests/scripting/ScriptTestSupport.h"
#include "tests/support/TestSupport.h"

namespace scripting_test {
// Named: the folder's tests compile in batches, where file-local helpers of two files meet.
namespace builtin_code {
namespace {

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file in the kept copy's layout: magic, version, key and payload lengths, CRC-32 of both.
std::string containerOf(const std::string& key, const std::string& payload, uint32_t version = 1) {
    auto u32 = [](uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
        return s;
    };
    const std::string body = key + payload;
    const uint32_t crc = static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    return "VJSB" + u32(version) + u32(static_cast<uint32_t>(key.size())) +
           u32(static_cast<uint32_t>(payload.size())) + u32(crc) + body;
}

// Seconds of the file's last change, set back to a fixed past time by `age`.
long changedAt(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_mtim.tv_sec) : -1;
}
void age(const std::string& path) {
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), past, 0);
}

class BuiltinCodeTest : public ScriptHostTest {
protected:
    // A home of its own, made before the fixture's first VM: its caches folder starts empty.
    vorta::test::ScopedAppHome home;

    void SetUp() override {
        // What an earlier test of the process left in memory would spare the fixture's VM the compile.
        jsb_builtin_code::forget_in_memory();
        ScriptHostTest::SetUp();
    }
    void TearDown() override {
        ScriptHostTest::TearDown();
        jsb_builtin_code::forget_in_memory();
    }

    // As the next run of the client starts its VM: nothing held in memory, the file read again.
    void startAsNextRun() {
        host()->shutDownVM();
        jsb_builtin_code::forget_in_memory();
        ASSERT_TRUE(host()->startVM());
        refreshGlobal();
    }

    // Functions the engine itself writes in JavaScript (sorting, mapping, padding, iteration).
    void expectBuiltinsWork() {
        EXPECT_EQ(evalString("[3, 1, 2].sort().map(x => x * 2).join()"), "2,4,6");
        EXPECT_EQ(evalString("'7'.padStart(3, '0') + Array.from(new Set([1, 1, 2])).length"), "0072");
        EXPECT_EQ(evalString("Object.entries({a: 1}).flat().join('=')"), "a=1");
    }
};

TEST_F(BuiltinCodeTest, TheFirstRunKeepsTheCodeAndTheNextRunUsesItAsItIs) {
    const std::string path = jsb_builtin_code::file_path();
    EXPECT_EQ(path, os::Paths::instance().caches() + "/ScriptEngine/builtin-code.bin");
    // The fixture's VM was this home's first: it compiled the code and left the copy.
    const std::string kept = readBytes(path);
    ASSERT_GT(kept.size(), 1000u);
    EXPECT_EQ(kept.substr(0, 4), "VJSB");
    EXPECT_NE(kept.find(jsb_builtin_code::engine_key()), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    age(path);
    startAsNextRun();
    expectBuiltinsWork();
    // Decoded, not compiled again: the file was neither written nor changed.
    EXPECT_EQ(changedAt(path), 1000000000);
    EXPECT_EQ(readBytes(path), kept);

    // A restart within the run takes the copy in memory, even with the file gone.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    host()->shutDownVM();
    ASSERT_TRUE(host()->startVM());
    refreshGlobal();
    expectBuiltinsWork();
    EXPECT_EQ(changedAt(path), -1);
}

TEST_F(BuiltinCodeTest, TheKeyNamesTheEngineLibraryAndItsVersion) {
    const std::string key = jsb_builtin_code::engine_key();
    EXPECT_NE(key.find(JS_GetImplementationVersion()), std::string::npos) << key;
    // Debian's engine library carries a build id; without one its file's path stands in.
    EXPECT_TRUE(key.rfind("build-id ", 0) == 0 || key.find("libmozjs") != std::string::npos) << key;
}

TEST_F(BuiltinCodeTest, ACopyThatDoesNotHoldIsCompiledAfreshAndReplaced) {
    const std::string path = jsb_builtin_code::file_path();
    const std::string good = readBytes(path);
    ASSERT_GT(good.size(), 100u);
    std::string flipped = good;
    flipped[flipped.size() - 40] = static_cast<char>(flipped[flipped.size() - 40] ^ 0x5a);
    const std::string payload = good.substr(20 + jsb_builtin_code::engine_key().size());
    // The engine's own header first names the build it was made by: this one names another.
    const std::string otherBuild = std::string("\x05\0\0\0", 4) + "other" + std::string(64, '\x11');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not ours", "#!/bin/sh\necho hello\n"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"one byte changed", flipped},
        {"one byte longer", good + "x"},
        {"another engine's", containerOf("build-id 00 / JavaScript-C1.0", payload)},
        {"another format", containerOf(jsb_builtin_code::engine_key(), payload, 2)},
        {"checks but the engine refuses it", containerOf(jsb_builtin_code::engine_key(), otherBuild)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, c.bytes);
        startAsNextRun();
        expectBuiltinsWork();
        const std::string replaced = readBytes(path);
        EXPECT_NE(replaced, c.bytes);
        EXPECT_EQ(replaced.size(), good.size());
        // What replaced it holds: the next run takes it without writing.
        age(path);
        startAsNextRun();
        expectBuiltinsWork();
        EXPECT_EQ(changedAt(path), 1000000000);
    }
}

TEST_F(BuiltinCodeTest, ACachesFolderThatCannotHoldTheCopyOnlyCostsTheCompile) {
    const std::string folder = os::Paths::instance().caches() + "/ScriptEngine";
    ASSERT_EQ(std::remove(jsb_builtin_code::file_path().c_str()), 0);
    ASSERT_EQ(::rmdir(folder.c_str()), 0);
    writeBytes(folder, "a file where the folder would be");
    vorta::test::ScopedLogCapture log;
    startAsNextRun();
    expectBuiltinsWork();
    EXPECT_TRUE(log.contains("ScriptingCore: the engine's built-in code cannot be kept in " +
                             jsb_builtin_code::file_path()))
        << log.text();
    EXPECT_EQ(readBytes(folder), "a file where the folder would be");
    // Later contexts of the run still take the compiled code from memory, without trying again.
    log.clear();
    host()->shutDownVM();
    ASSERT_TRUE(host()->startVM());
    refreshGlobal();
    expectBuiltinsWork();
    EXPECT_FALSE(log.contains("built-in code")) << log.text();
}

}  // namespace
}  // namespace builtin_code
}  // namespace scripting_test
