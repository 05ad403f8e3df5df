// Script loading: the precompiled container preferred over the source, damaged containers falling
// back, the precompiled name rule, the tool that writes containers; and the host's GC roots.
#include <js/CallAndConstruct.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "os/foundation/Paths.h"
#include "scripting/javascript/bindings/jsc_container.h"
#include "tessera/platform/FileUtils.h"
#include "tests/scripting/ScriptTestSupport.h"

namespace scripting_test {
namespace {

// Finds out which file the host really runs for a script path by giving every candidate code that
// sets the global ran to a different word. The fixture's encode builds a container in memory,
// writeBytes puts it on disk, and run evaluates a path and returns the word. Tests ask for the
// source path and let the host choose the container by itself. readBytes returns an empty string
// for a file it cannot open, which the test of the tool relies on. The last test leaves files
// aside and checks the roots scripts can add and remove.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ScriptLoadingTest : public ScriptHostTest {
protected:
    // The name is stored in the container and appears in error reports, so it need not match the
    // file the bytes are written to. A failed encoding fails the test but still returns, with
    // whatever bytes there are.
    std::vector<uint8_t> encode(const std::string& source, const std::string& name) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(jsc_encode(cx(), source.data(), source.size(), name.c_str(), bytes))
            << takeException();
        return bytes;
    }
    std::string writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        return writeFile(name, std::string(bytes.begin(), bytes.end()));
    }
    // Runs the file and returns the global "ran" it set.
    std::string run(const std::string& path) {
        // Without this reset a script that never ran would seem to have worked, since ran would
        // keep the word from the previous run.
        evalString("var ran = 'nothing';");
        EXPECT_TRUE(host()->evaluateFile(path.c_str())) << (script_log_text() ? script_log_text() : "");
        return evalString("ran");
    }
};

TEST_F(ScriptLoadingTest, ThePrecompiledNameReplacesTheExtensionOfTheLastComponent) {
    // Only the part after the last slash counts, and a dot at its start begins no extension. So
    // a.b/c.d.js loses just its js, while .hidden has nothing to replace and gets .jsc appended.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b/main.js", "a/b/main.jsc"},   {"main.js", "main.jsc"},
        {"main", "main.jsc"},              {"res.old/main", "res.old/main.jsc"},
        {".hidden", ".hidden.jsc"},        {"dir/.hidden", "dir/.hidden.jsc"},
        {"a.b/c.d.js", "a.b/c.d.jsc"},     {"/abs/x.min.js", "/abs/x.min.jsc"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(jsc_name_for_path(path), expected) << path;
    }
}

TEST_F(ScriptLoadingTest, APrecompiledFileWinsAndADamagedOneFallsBackToTheSource) {
    std::string source = writeFile("game/main.js", "ran = 'source';");
    std::vector<uint8_t> good = encode("ran = 'precompiled';", source);
    EXPECT_EQ(run(source), "source");  // no .jsc yet

    writeBytes("game/main.jsc", good);
    EXPECT_EQ(run(source), "precompiled");

    struct Damage {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> damaged;
    auto flipped = [&](size_t at) {
        std::vector<uint8_t> b = good;
        // Xor with a mask that is not zero always changes the byte, so every flipped copy differs
        // from the good container in exactly one place.
        b[at] ^= 0x5A;
        return b;
    };
    // The offset is the middle of the payload: with 100 bytes after the header, it is byte 50 of
    // them.
    damaged.push_back({"payload byte", flipped(kJscHeaderSize + (good.size() - kJscHeaderSize) / 2)});
    damaged.push_back({"last byte", flipped(good.size() - 1)});
    damaged.push_back({"magic", flipped(0)});
    damaged.push_back({"version", flipped(4)});
    damaged.push_back({"length", flipped(8)});
    damaged.push_back({"checksum", flipped(12)});
    damaged.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.end() - 7)});
    damaged.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + kJscHeaderSize)});
    damaged.push_back({"empty", {}});
    // This is valid script text that would set ran to 1, so getting the source's word shows that
    // the host does not run a .jsc as plain text.
    damaged.push_back({"plain source", std::vector<uint8_t>{'r', 'a', 'n', '=', '1', ';'}});
    for (const Damage& d : damaged) {
        SCOPED_TRACE(d.name);
        writeBytes("game/main.jsc", d.bytes);
        EXPECT_EQ(run(source), "source");
        // An exception left over from the failed decoding would surface in the next script call,
        // so the fallback has to clear it.
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
    }
}

TEST_F(ScriptLoadingTest, TheNameRuleIgnoresDotsInFolderNames) {
    // res.old/main has no extension: its precompiled form is res.old/main.jsc, never res.jsc.
    std::string source = writeFile("res.old/main", "ran = 'source';");
    // Cutting res.old/main at the last dot of the whole path would lead to this file, so its word
    // would give that mistake away.
    writeBytes("res.jsc", encode("ran = 'wrong file';", source));
    EXPECT_EQ(run(source), "source");
    writeBytes("res.old/main.jsc", encode("ran = 'precompiled';", source));
    EXPECT_EQ(run(source), "precompiled");
}

// Update packages land in the writable folder: a precompiled file there is never decoded.
TEST_F(ScriptLoadingTest, APrecompiledFileInTheWritableFolderIsNeverDecoded) {
    vorta::test::ScopedAppHome home;
    tessera::FileUtils* files = tessera::FileUtils::getInstance();
    const std::string update = files->getWritablePath() + "tmpdir/";
    // The bundle holds the same file names but lies outside the writable folder, so its
    // precompiled files may run.
    const std::string bundle = _dir.file("bundle/");
    // The assertions return from the lambda only, so a failed write does not stop the test itself.
    auto put = [](const std::string& path, const std::string& content) {
        ASSERT_TRUE(os::createDirectories(path.substr(0, path.find_last_of('/'))));
        ASSERT_TRUE(os::writeFileAtomically(path, content.data(), content.size()));
    };
    auto putJsc = [&](const std::string& path, const std::string& code) {
        std::vector<uint8_t> bytes = encode(code, path);
        put(path, std::string(bytes.begin(), bytes.end()));
    };
    struct Case {
        const char* name;
        bool updateSource, updateJsc, bundleSource, bundleJsc;
        const char* expected;
    };
    // In the second and third cases the update folder has only a precompiled file. It is passed
    // over and the search goes on to the bundle, which there supplies its .jsc or its source.
    const Case cases[] = {
        {"source beside it", true, true, false, true, "update source"},
        {"no source beside it: the bundle's precompiled file", false, true, false, true, "bundle jsc"},
        {"no source beside it: the bundle's source", false, true, true, false, "bundle source"},
        {"update source alone", true, false, false, false, "update source"},
    };
    const std::string ignoredLine =
        "Tessera: " + update + "game/main.jsc is not run: precompiled scripts in the writable folder are ignored";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are emptied so that each case sees only the files its own flags ask for.
        os::removePath(update);
        os::removePath(bundle);
        if (c.updateSource) put(update + "game/main.js", "ran = 'update source';");
        if (c.updateJsc) putJsc(update + "game/main.jsc", "ran = 'update jsc';");
        if (c.bundleSource) put(bundle + "game/main.js", "ran = 'bundle source';");
        if (c.bundleJsc) putJsc(bundle + "game/main.jsc", "ran = 'bundle jsc';");
        // The update folder comes first, so its files would win if the rule did not pass over the
        // precompiled one.
        files->setSearchPaths({update, bundle});
        vorta::test::ScopedLogCapture log;
        EXPECT_EQ(run("game/main.js"), c.expected);
        // One line for the file passed over, none when there is none.
        EXPECT_EQ(log.lines(), c.updateJsc ? std::vector<std::string>{ignoredLine} : std::vector<std::string>{})
            << log.text();
    }
    // By full path as well.
    put(update + "game/main.js", "ran = 'update source';");
    putJsc(update + "game/main.jsc", "ran = 'update jsc';");
    vorta::test::ScopedLogCapture log;
    // A full path does not go through the search paths, so the rule has to hold there separately.
    EXPECT_EQ(run(update + "game/main.js"), "update source");
    EXPECT_EQ(log.lines(), std::vector<std::string>{ignoredLine}) << log.text();
    // FileUtils is shared by the whole process, so the paths are cleared and the instance dropped
    // before another test uses it. The files pointer must not be used after that.
    files->setSearchPaths({});
    tessera::FileUtils::destroyInstance();
}

TEST_F(ScriptLoadingTest, APrecompiledScriptReportsErrorsUnderItsEncodedName) {
    std::string source = writeFile("err.js", "ran = 'source';");
    writeBytes("err.jsc", encode("ran = 1;\nthrow new Error('from jsc');", "encoded/err.js"));
    // A script that throws is not a damaged container: the call fails, and the source beside it is
    // not tried instead.
    EXPECT_FALSE(host()->evaluateFile(source.c_str()));
    ASSERT_NE(script_log_text(), nullptr);
    // The name comes from the container and not from the path that was run, and the line is 2
    // because the throw follows the newline.
    EXPECT_STREQ(script_log_text(), "encoded/err.js:2:Error: from jsc\n");
}

TEST_F(ScriptLoadingTest, TheToolWritesContainersTheHostRuns) {
    std::string source = writeFile("tool/main.js", "ran = 'from the tool';");
    // Without -o the tool writes its output beside the source, with the extension .jsc.
    std::string command = std::string(VORTA_JSC_TOOL) + " --name " + source + " " + source;
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string bytes = readBytes(_dir.file("tool/main.jsc"));
    ASSERT_GE(bytes.size(), kJscHeaderSize);
    EXPECT_EQ(bytes.substr(0, 4), "VJSC");
    // Proof that the container ran and not the source: change the source afterwards.
    writeFile("tool/main.js", "ran = 'source';");
    EXPECT_EQ(run(source), "from the tool");

    // The syntax error must make the tool exit with a failure code and leave no usable output.
    std::string broken = writeFile("tool/broken.js", "var = 1;");
    std::string output = _dir.file("tool/out.jsc");
    command = std::string(VORTA_JSC_TOOL) + " -o " + output + " " + broken + " 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
    // This holds both when the output file is missing and when it exists but is empty.
    EXPECT_TRUE(readBytes(output).empty());
}

TEST_F(ScriptLoadingTest, RootedObjectsSurviveCollectionsUntilTheirRootIsRemoved) {
    std::optional<WeakObserver> observer;
    JS::RootedObject jsc(cx());
    {
        // The block ends the local roots, so afterwards only the root added by the script function
        // holds the object.
        JS::RootedValue value(cx());
        ASSERT_TRUE(eval("__jsc__", &value));
        jsc = &value.toObject();
        JS::RootedValueArray<1> args(cx());
        args[0].setObject(*JS_NewPlainObject(cx()));
        observer.emplace(&args[0].toObject());
        JS::RootedValue result(cx());
        ASSERT_TRUE(JS_CallFunctionName(cx(), jsc, "addGCRootObject", args, &result));
    }
    evalString("forceGC()");
    shrinkingGC(cx());
    ASSERT_TRUE(observer->alive());
    {
        JS::RootedValueArray<1> args(cx());
        // The collections may have moved the object, so its present address is taken from the
        // observer.
        args[0].setObject(*observer->get());
        JS::RootedValue result(cx());
        ASSERT_TRUE(JS_CallFunctionName(cx(), jsc, "removeGCRootObject", args, &result));
    }
    shrinkingGC(cx());
    EXPECT_FALSE(observer->alive());

    JS::RootedValue result(cx());
    EXPECT_FALSE(eval("__jsc__.addGCRootObject(5)", &result));
    EXPECT_EQ(takeException(), "addGCRootObject: the argument is not an object");
}

}  // namespace
}  // namespace scripting_test
