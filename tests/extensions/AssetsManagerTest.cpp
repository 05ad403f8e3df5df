// The resource update downloader against the loopback patch server: package choice, version
// texts, the pending download, the per-frame pump, unpacking, and every way a transfer or a
// package fails.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "extensions/assets-manager/AssetsManager.h"
#include "os/foundation/Paths.h"
#include "os/foundation/UserDefaults.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/platform/UserDefault.h"
#include "tests/extensions/FrameTestSupport.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"
#include "tests/support/fakes/PatchServer.h"
#include "tests/support/fakes/TestCertificate.h"

namespace {

using extensions_test::frame;
using extensions_test::framesUntil;
using tessera::FileUtils;
using tessera::UserDefault;
using tessera::extension::AssetsManager;
using vorta::test::buildZip;
using vorta::test::PatchServer;

// Turns each delegate callback into a short string such as "progress 10/40" or "error 1", kept in
// arrival order, so that a test can compare a whole run with one expected list. A success or an
// error counts as the end of a run; "downloaded" does not.
class UpdateRecorder : public tessera::extension::AssetsManagerDelegateProtocol {
public:
    void onError(int code) override { record("error " + std::to_string(code)); }
    void onProgress(int downloaded, int total) override {
        record("progress " + std::to_string(downloaded) + "/" + std::to_string(total));
    }
    void onSuccess() override { record("success"); }
    void onDownloadFinished() override { record("downloaded"); }

    // True after the first success or error. The count behind it is kept so that a test can also
    // notice a second ending of the same run.
    bool ended() const { return endings > 0; }
    std::vector<std::string> events;
    // The number of progress messages depends on how the transfer falls across the frames, so
    // exact comparisons leave them out. Matching at position 0 drops the strings that begin with
    // the word, not those that merely contain it.
    std::vector<std::string> withoutProgress() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.rfind("progress", 0) != 0) out.push_back(e);
        return out;
    }
    // Set by the fixture's make(). Assigning a fresh UpdateRecorder clears it until the next
    // make(), and while it is null busyAtEnd stays false.
    AssetsManager* manager = nullptr;
    int endings = 0;
    // Once set it stays set, so one busy ending among several is still seen by the check at the
    // end.
    bool busyAtEnd = false;

private:
    // All four callbacks pass through here. The event is stored before the manager is asked
    // whether it is busy, so the list is complete even when that check marks a failure.
    void record(const std::string& event) {
        events.push_back(event);
        if (event == "success" || event.rfind("error", 0) == 0) {
            ++endings;
            // The last message arrives with the downloader free for a retry.
            busyAtEnd = busyAtEnd || (manager && manager->isBusy());
        }
    }
};

// A failed ASSERT returns from this helper alone; the calling test is marked as failed but keeps
// running.
void writeFile(const std::string& path, const std::string& content) {
    ASSERT_TRUE(os::writeFileAtomically(path, content.data(), content.size())) << path;
}

// The result of the read is dropped, so a file that cannot be read shows up through the comparison
// the caller makes on the text.
std::string readText(const std::string& path) {
    std::string text;
    os::readFile(path, text);
    return text;
}

// Bytes that deflate hardly at all, so a package is as large as its content.
std::string noise(size_t size) {
    std::string out(size, '\0');
    // The fixed seed gives the same bytes on every run, so package sizes and digests made from
    // them are repeatable.
    unsigned state = 12345;
    for (char& c : out) {
        // The arithmetic is unsigned, so it wraps instead of overflowing.
        state = state * 1103515245 + 12345;
        // Bits 16 to 23 are taken because the low bits of a generator like this repeat after a few
        // steps, which deflate would compress well.
        c = static_cast<char>(state >> 16);
    }
    return out;
}

// Gives the digest as 64 lower-case hex digits, the form the update.packageSha256 setting is given
// in these tests.
std::string sha256(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    // Two digits and the terminating zero that snprintf writes.
    char part[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(part, sizeof part, "%02x", digest[i]);
        hex += part;
    }
    return hex;
}

// The offset of the `index`th record with the 4-byte signature `magic` (local or central header).
size_t zipRecord(const std::string& zip, const char* magic, int index) {
    size_t at = 0;
    for (int i = 0; i <= index; ++i) {
        // Each further search starts four bytes past the last hit, or it would find the same
        // record again: for index 1 the first pass finds offset 0 and the second searches from 4.
        // The search sees raw bytes, so entry data holding the same four bytes would be counted as
        // a record.
        at = zip.find(std::string(magic, 4), i == 0 ? 0 : at + 4);
        // Callers add a field offset to the result and write there, so a failed search has to stop
        // them instead of returning npos.
        if (at == std::string::npos) throw std::runtime_error("no such zip record");
    }
    return at;
}

// The package with entry `index`'s checksum changed in both headers: its data reads to the end
// and fails the check on closing.
std::string withDamagedChecksum(std::string zip, int index) {
    // The checksum starts 14 bytes into a local header and 16 bytes into a central record. XOR
    // with a non-zero mask is sure to change the byte, and using the same mask twice keeps the two
    // headers in agreement, so the mismatch is with the data alone.
    zip[zipRecord(zip, "PK\x03\x04", index) + 14] ^= 0x5A;
    zip[zipRecord(zip, "PK\x01\x02", index) + 16] ^= 0x5A;
    return zip;
}

// The package with entry `index` given a compression method no reader knows: it cannot be opened.
std::string withUnreadableData(std::string zip, int index) {
    // The compression method starts 10 bytes into a central record, low byte first. The local
    // header is left as it was.
    zip[zipRecord(zip, "PK\x01\x02", index) + 10] = 99;
    return zip;
}

// Gives each test its own app home, patch server and storage folder, while the two certificates
// are shared by the suite. A test sets the stored versions and the server's files, calls make()
// and then runUpdate(), and reads the outcome from the recorder, the user defaults and the folder.
class AssetsManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        certDir = new vorta::test::TempDir();
        cert = vorta::test::makeTestCertificate(certDir->path(), "patch", "IP:127.0.0.1");
        otherCert = vorta::test::makeTestCertificate(certDir->path(), "other", "DNS:other.example");
    }
    static void TearDownTestSuite() {
        delete certDir;
        certDir = nullptr;
    }

    void SetUp() override {
        tessera::Director::getInstance();
        // The stored settings and the singletons built on them are dropped before anything reads
        // them, so no version key or search path from an earlier test reaches this one.
        os::UserDefaults::resetStandard();
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        server = std::make_unique<PatchServer>(cert.certFile, cert.keyFile);
        // The server's own certificate serves as the CA file, which is what lets the https
        // requests of the passing tests through.
        caFile = std::make_unique<vorta::test::ScopedSetting>("net.caFile", cert.certFile);
        storage = FileUtils::getInstance()->getWritablePath() + "tmpdir";
        // The folder has to exist before make(), because tests put a marker or an earlier package
        // into it first.
        tessera::extension::makeUpdateDirectory(storage);
        recorder.manager = nullptr;
    }
    void TearDown() override {
        // The manager goes first, while the server its worker may be talking to still exists. The
        // frame afterwards lets scheduled work run with the manager gone, and the singletons are
        // dropped last.
        manager.reset();
        server.reset();
        frame();
        FileUtils::destroyInstance();
        UserDefault::destroyInstance();
        os::UserDefaults::resetStandard();
    }

    // Replaces the manager of an earlier pass. The delegate is the address of the fixture's
    // recorder, so assigning a fresh UpdateRecorder between passes keeps that pointer valid;
    // passing false for withDelegate leaves the manager without a listener.
    AssetsManager& make(const std::string& base, const std::string& versionUrl, bool withDelegate = true) {
        manager = std::make_unique<AssetsManager>(base.c_str(), versionUrl.c_str(), storage.c_str());
        if (withDelegate) manager->setDelegate(&recorder);
        manager->setConnectionTimeout(30);
        recorder.manager = manager.get();
        return *manager;
    }
    AssetsManager& make() { return make(server->packageBase(), server->versionUrl()); }

    void setKey(const char* key, const std::string& value) { UserDefault::getInstance()->setStringForKey(key, value); }
    std::string key(const char* key) { return UserDefault::getInstance()->getStringForKey(key); }
    std::string installed() { return key(AssetsManager::kInstalledVersionKey); }

    // Runs one whole update to its last message.
    void runUpdate() {
        manager->update();
        // Both conditions are needed: the last message must have arrived and the manager must have
        // gone idle before a test looks at the files or starts another run.
        ASSERT_TRUE(framesUntil([&] { return recorder.ended() && !manager->isBusy(); }));
        // The extra frames give a stray second message the chance to arrive, which the exact event
        // lists and the endings count would then show.
        for (int i = 0; i < 3; ++i) frame();
    }
    // An update from 1 to 2 whose package request the server holds unanswered.
    void startHeldDownload() {
        // Versions 1 and 2 are neighbours, so the package asked for is 2_1.zip. The version check
        // runs inside update(); when that returns, the worker is left with the held request and
        // the manager is busy.
        setKey(AssetsManager::kInstalledVersionKey, "1");
        server->setVersion("2");
        server->setFile("2_1.zip", buildZip({{"a.txt", "a"}}));
        server->hold("2_1.zip", true);
        make();
        manager->update();
    }
    std::string marker() { return storage + "/marker.txt"; }
    // Stands for a file an earlier update left behind. Whether it survives tells a test if the
    // storage folder was emptied.
    void putMarker() { writeFile(marker(), "old"); }

    static vorta::test::TempDir* certDir;
    static vorta::test::TestCertificate cert;
    static vorta::test::TestCertificate otherCert;

    // Declared first among the instance members, so it is destroyed last, after everything that
    // may still use paths below it.
    vorta::test::ScopedAppHome home;
    std::unique_ptr<PatchServer> server;
    std::unique_ptr<vorta::test::ScopedSetting> caFile;
    std::unique_ptr<AssetsManager> manager;
    // Destroyed before the manager that holds its address, since it is declared later; TearDown
    // has reset the manager by then.
    UpdateRecorder recorder;
    std::string storage;
};

vorta::test::TempDir* AssetsManagerTest::certDir = nullptr;
vorta::test::TestCertificate AssetsManagerTest::cert;
vorta::test::TestCertificate AssetsManagerTest::otherCert;

// A server version exactly one above the installed one asks for <new>_<old>.zip and keeps the
// folder: 3 to 4 gives 4_3.zip. Other differences ask for <new>_0.zip and empty the folder first:
// 3 to 5 gives 5_0.zip, and so does a lower number, as 2147483648 to 7 gives 7_0.zip. From 0 to 1
// both names would be 1_0.zip, and the folder is emptied.
TEST_F(AssetsManagerTest, ChoosesIncrementalOrFullPackageAndInstallsIt) {
    struct Case {
        std::string installed, server, package;
        bool emptied;
    };
    for (const Case& c : {Case{"3", "4", "4_3.zip", false}, Case{"3", "5", "5_0.zip", true},
                          Case{"0", "1", "1_0.zip", true},
                          // Versions past the int range, from an earlier version file; the
                          // incremental one replaces the files an earlier update left.
                          Case{"2147483648", "2147483649", "2147483649_2147483648.zip", false},
                          Case{"2147483648", "7", "7_0.zip", true}}) {
        SCOPED_TRACE(c.installed + " -> " + c.server);
        recorder = UpdateRecorder();
        server->clearRequests();
        // Without this the storage path added by the previous case would satisfy the search path
        // check below.
        FileUtils::getInstance()->setSearchPaths({});
        setKey(AssetsManager::kInstalledVersionKey, c.installed);
        putMarker();
        server->setVersion(c.server);
        // The text in res/a.txt carries the version, so a file left by an earlier case cannot pass
        // for this one. No folder entries are given for b/c/, so unpacking has to create those
        // parents itself.
        server->setFile(c.package, buildZip({{"res/", ""}, {"res/a.txt", "A" + c.server}, {"b/c/d.js", "d"}}));
        make();
        runUpdate();
        EXPECT_EQ(recorder.withoutProgress(), (std::vector<std::string>{"downloaded", "success"}));
        EXPECT_FALSE(recorder.busyAtEnd);
        EXPECT_EQ(server->requests(), (std::vector<std::string>{"VERSION", c.package}));
        EXPECT_EQ(installed(), c.server);
        // The downloaded-version key marks a package waiting to be unpacked, so a finished install
        // has to clear it.
        EXPECT_EQ(key(AssetsManager::kDownloadedVersionKey), "");
        EXPECT_EQ(readText(storage + "/res/a.txt"), "A" + c.server);
        EXPECT_EQ(readText(storage + "/b/c/d.js"), "d");
        EXPECT_EQ(os::fileExists(marker()), !c.emptied);
        EXPECT_FALSE(os::fileExists(storage + "/" + AssetsManager::kTemporaryPackage));
        EXPECT_EQ(FileUtils::getInstance()->getSearchPaths().front(), storage + "/");
        struct stat st;
        ASSERT_EQ(::stat(storage.c_str(), &st), 0);
        // The folder is open to its owner alone, including after a full package made the check
        // create it again.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

// Trailing blanks, tabs and line ends are cut before comparing, so "4 \t\r\n" equals the installed
// 4 and the run ends with code 2 without a package request. The storage folder still joins the
// search paths, and a stale pending version, here 9, is cleared.
TEST_F(AssetsManagerTest, SameVersionAfterTrimmingIsNoNewVersion) {
    setKey(AssetsManager::kInstalledVersionKey, "4");
    setKey(AssetsManager::kDownloadedVersionKey, "9");
    server->setVersion("4 \t\r\n");
    make();
    runUpdate();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"error 2"}));
    EXPECT_EQ(server->requests(), (std::vector<std::string>{"VERSION"}));
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths().front(), storage + "/");
    EXPECT_EQ(key(AssetsManager::kDownloadedVersionKey), "");
    EXPECT_EQ(installed(), "4");
}

TEST_F(AssetsManagerTest, PendingDownloadIsUnpackedOnlyWhenThePackageIsStillThere) {
    // Incremental: the folder is kept, so the package downloaded earlier is unpacked as it is.
    setKey(AssetsManager::kInstalledVersionKey, "3");
    setKey(AssetsManager::kDownloadedVersionKey, "4");
    // This package and the one on the server hold the same file name with different text, so the
    // text found after unpacking tells which of them was used.
    writeFile(storage + "/" + AssetsManager::kTemporaryPackage,
                                        buildZip({{"kept.txt", "from before"}}));
    server->setVersion("4");
    server->setFile("4_3.zip", buildZip({{"kept.txt", "from the server"}}));
    make();
    runUpdate();
    // No "downloaded" message comes, because a pending package goes straight to unpacking.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"success"}));
    EXPECT_EQ(server->requests(), (std::vector<std::string>{"VERSION"}));
    EXPECT_EQ(readText(storage + "/kept.txt"), "from before");

    // Full: the check empties the folder, so the package is downloaded again.
    recorder = UpdateRecorder();
    server->clearRequests();
    // The first half left version 4 installed, so 6 is two ahead and calls for the full package.
    // The pending key matches the server's version, yet that alone is not enough once the package
    // file is gone.
    setKey(AssetsManager::kDownloadedVersionKey, "6");
    server->setVersion("6");
    server->setFile("6_0.zip", buildZip({{"full.txt", "six"}}));
    make();
    runUpdate();
    EXPECT_EQ(recorder.withoutProgress(), (std::vector<std::string>{"downloaded", "success"}));
    EXPECT_EQ(server->requests(), (std::vector<std::string>{"VERSION", "6_0.zip"}));
    EXPECT_EQ(readText(storage + "/full.txt"), "six");
}

TEST_F(AssetsManagerTest, PumpDeliversOneMessagePerFrameAndOnlyTheNewestProgress) {
    // Large and hardly compressible, so that the transfer has room for many progress reports that
    // must fold into one.
    const std::string content = noise(200 * 1024);
    const std::string package = buildZip({{"big.bin", content}});
    setKey(AssetsManager::kInstalledVersionKey, "1");
    server->setVersion("2");
    server->setFile("2_1.zip", package);
    server->setBody("2_1.zip", PatchServer::Body::Chunks);
    make();
    manager->update();
    // The whole run is queued before the first frame.
    manager->waitForWorker();
    // The worker queues its messages; the delegate is called from frames, so nothing has arrived
    // although the worker is done.
    EXPECT_TRUE(recorder.events.empty());
    const std::string size = std::to_string(package.size());
    frame();
    // One progress message is left and it shows the final size: a newer report replaces an older
    // one still waiting.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"progress " + size + "/" + size}));
    frame();
    EXPECT_EQ(recorder.events.back(), "downloaded");
    // The version is recorded as pending by the time "downloaded" is delivered, one frame before
    // the success.
    EXPECT_EQ(key(AssetsManager::kDownloadedVersionKey), "2");
    frame();
    EXPECT_EQ(recorder.events.back(), "success");
    EXPECT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(readText(storage + "/big.bin"), content);
}

TEST_F(AssetsManagerTest, FirstProgressHasNoTotalAndABusyUpdateDoesNothing) {
    startHeldDownload();
    // Waits for the second request as well as for the first message, so the request list checked
    // below is settled.
    ASSERT_TRUE(framesUntil([&] { return !recorder.events.empty() && server->requests().size() == 2; }));
    // The server has sent nothing yet, so neither the received size nor the total is known.
    EXPECT_EQ(recorder.events.front(), "progress 0/0");
    EXPECT_TRUE(manager->isBusy());
    // A second call while busy must not even repeat the version check, which would add another
    // VERSION to the list.
    manager->update();
    EXPECT_EQ(server->requests(), (std::vector<std::string>{"VERSION", "2_1.zip"}));
    server->hold("2_1.zip", false);
    ASSERT_TRUE(framesUntil([&] { return recorder.ended(); }));
    EXPECT_EQ(recorder.withoutProgress(), (std::vector<std::string>{"downloaded", "success"}));
    EXPECT_EQ(server->requests().size(), 2u);
}

TEST_F(AssetsManagerTest, WithoutDelegateErrorsChangeNothingAndSuccessStillInstalls) {
    setKey(AssetsManager::kInstalledVersionKey, "1");
    setKey(AssetsManager::kDownloadedVersionKey, "7");
    const std::string temporary = storage + "/" + AssetsManager::kTemporaryPackage;
    // Together with the pending version 7 this is the state of an earlier download. A failed check
    // with no delegate set must leave both the key and the file alone.
    writeFile(temporary, "earlier");
    server->setStatus("VERSION", 500);
    make(server->packageBase(), server->versionUrl(), false);
    manager->update();
    // The check runs inside update(), so its failure has already freed the manager when the call
    // returns.
    EXPECT_FALSE(manager->isBusy());
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(key(AssetsManager::kDownloadedVersionKey), "7");
    EXPECT_TRUE(os::fileExists(temporary));

    // Status 0 lifts the forced 500, and the same manager is then used again after its failure.
    server->setStatus("VERSION", 0);
    server->setVersion("2");
    server->setFile("2_1.zip", buildZip({{"a.txt", "a"}}));
    manager->update();
    manager->waitForWorker();
    // With no recorder there is no ending to wait for. The pump delivers one message a frame, so
    // progress, downloaded and success take three frames, with one to spare.
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(installed(), "2");
    EXPECT_EQ(readText(storage + "/a.txt"), "a");
}

TEST_F(AssetsManagerTest, EmptyArchiveUnpacksAndRecordsTheVersion) {
    setKey(AssetsManager::kInstalledVersionKey, "4");
    server->setVersion("5");
    // A package with no entries at all is valid and counts as an installed update, not as an
    // unpacking failure.
    server->setFile("5_4.zip", buildZip({}));
    make();
    runUpdate();
    EXPECT_EQ(recorder.withoutProgress(), (std::vector<std::string>{"downloaded", "success"}));
    EXPECT_EQ(installed(), "5");
}

// Every failure leaves the installed version and the unpacked files as they were (an
// incremental package is due, so the check empties nothing).
TEST_F(AssetsManagerTest, FailuresReportTheirCodeAndKeepTheInstalledUpdate) {
    const std::string good = buildZip({{"a.txt", "a"}});
    // The directory of a zip stands at its end, so cutting the file in half removes it. Noise
    // keeps the package large enough for the cut to fall inside the entry's data.
    std::string truncated = buildZip({{"a.txt", noise(4096)}});
    truncated.resize(truncated.size() / 2);
    // A case is arranged on top of a server that would otherwise deliver a good update from 3 to
    // 4, so it states just the one thing that goes wrong. Code 1 covers the version check and the
    // transfer, code 3 a package that arrived and was refused.
    struct Case {
        std::string name;
        std::function<void(PatchServer&)> arrange;
        int code;
    };
    // The long name adds up to 200 + 1 + 200 + 1 + 110 = 512 bytes, while each of its parts stays
    // under the 255 bytes common file systems allow, so it is the whole length that is refused.
    const std::vector<Case> cases = {
        {"version 404", [](PatchServer& s) { s.setStatus("VERSION", 404); }, 1},
        {"version 500", [](PatchServer& s) { s.setStatus("VERSION", 500); }, 1},
        {"version 302", [](PatchServer& s) { s.setStatus("VERSION", 302); }, 1},
        {"version abc", [](PatchServer& s) { s.setVersion("abc"); }, 1},
        {"version empty", [](PatchServer& s) { s.setVersion(""); }, 1},
        {"version leading space", [](PatchServer& s) { s.setVersion(" 4"); }, 1},
        {"package 404", [](PatchServer& s) { s.setStatus("4_3.zip", 404); }, 1},
        {"package 500", [](PatchServer& s) { s.setStatus("4_3.zip", 500); }, 1},
        {"closed mid-body", [](PatchServer& s) { s.setBody("4_3.zip", PatchServer::Body::CloseMidBody); }, 1},
        {"not a zip", [](PatchServer& s) { s.setFile("4_3.zip", "<html>maintenance</html>"); }, 3},
        {"truncated package", [&](PatchServer& s) { s.setFile("4_3.zip", truncated); }, 3},
        {"parent entry", [](PatchServer& s) { s.setFile("4_3.zip", buildZip({{"../x", "out"}})); }, 3},
        {"nested parent entry",
         [](PatchServer& s) { s.setFile("4_3.zip", buildZip({{"a/../../y", "out"}})); }, 3},
        {"absolute entry", [](PatchServer& s) { s.setFile("4_3.zip", buildZip({{"/abs", "out"}})); }, 3},
        {"512-byte name",
         [](PatchServer& s) { s.setFile("4_3.zip", buildZip({{std::string(200, 'n') + "/" + std::string(200, 'm') + "/" + std::string(110, 'k'), "x"}})); },
         3},
        {"digest not listed", [](PatchServer&) {}, 3},
        // Refused names after entries that would have been written: the package writes nothing.
        {"parent entry after good ones",
         [](PatchServer& s) {
             s.setFile("4_3.zip", buildZip({{"first.txt", "1"}, {"dir/", ""}, {"dir/second.txt", "2"}, {"../x", "out"}}));
         },
         3},
        {"512-byte name after a good one",
         [](PatchServer& s) { s.setFile("4_3.zip", buildZip({{"first.txt", "1"}, {std::string(512, 'n'), "x"}})); }, 3},
        // An entry over the package being read.
        {"entry named like the package",
         [](PatchServer& s) { s.setFile("4_3.zip", buildZip({{"first.txt", "1"}, {AssetsManager::kTemporaryPackage, "junk"}})); },
         3},
        // Faults found while reading the data: what came before stays out of the folder too.
        {"damaged second entry",
         [](PatchServer& s) {
             // Index 1 is the second entry, so first.txt has been read in full and found good
             // before the fault appears.
             s.setFile("4_3.zip", withDamagedChecksum(buildZip({{"first.txt", "1"}, {"second.txt", noise(3000)}}), 1));
         },
         3},
        {"entry in a new folder with unreadable data",
         [](PatchServer& s) { s.setFile("4_3.zip", withUnreadableData(buildZip({{"made/data.txt", "d"}}), 0)); }, 3},
        {"entry named like the package through ./",
         [](PatchServer& s) {
             // ".//" in front of the name still leads to the package itself, so comparing the
             // plain strings would not catch it. Here the entry also comes before the good one.
             s.setFile("4_3.zip", buildZip({{std::string(".//") + AssetsManager::kTemporaryPackage, "junk"}, {"first.txt", "1"}}));
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder = UpdateRecorder();
        // A new server for each case, so a forced status or body from the previous one cannot leak
        // into it.
        server = std::make_unique<PatchServer>(cert.certFile, cert.keyFile);
        server->setVersion("4");
        server->setFile("4_3.zip", good);
        c.arrange(*server);
        // Lives until the end of the pass, so the digest list is in force during the run and gone
        // for the next case. In the other cases it stays null and no list is set.
        std::unique_ptr<vorta::test::ScopedSetting> digests;
        if (c.name == "digest not listed")
            digests = std::make_unique<vorta::test::ScopedSetting>("update.packageSha256",
                                                                   nlohmann::json::array({sha256("other")}));
        setKey(AssetsManager::kInstalledVersionKey, "3");
        putMarker();
        make();
        runUpdate();
        // Progress messages may come first in the package cases, so the last event is compared
        // here and not the whole list.
        EXPECT_EQ(recorder.events.back(), "error " + std::to_string(c.code));
        EXPECT_EQ(recorder.endings, 1);
        EXPECT_FALSE(recorder.busyAtEnd);
        EXPECT_EQ(installed(), "3");
        EXPECT_EQ(key(AssetsManager::kDownloadedVersionKey), "");
        EXPECT_TRUE(os::fileExists(marker()));
        EXPECT_FALSE(os::fileExists(storage + "/" + AssetsManager::kTemporaryPackage));
        // The storage folder lies directly below this path, so "../x" and "a/../../y" would both
        // have landed here.
        const std::string writable = FileUtils::getInstance()->getWritablePath();
        EXPECT_FALSE(os::fileExists(writable + "x"));
        EXPECT_FALSE(os::fileExists(writable + "y"));
        EXPECT_FALSE(os::fileExists("/abs"));
        EXPECT_FALSE(std::filesystem::exists(storage + AssetsManager::kStagingSuffix));
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(storage)) left.push_back(entry.path().filename());
        // The marker is the one thing left: no unpacked entry, no new folder and no package
        // remains after a failure.
        EXPECT_EQ(left, std::vector<std::string>{"marker.txt"});
    }
}

TEST_F(AssetsManagerTest, ListedDigestLetsThePackageIn) {
    const std::string package = buildZip({{"a.txt", "signed"}});
    // One matching digest in the list is enough; the other element matches nothing and does no
    // harm.
    vorta::test::ScopedSetting digests("update.packageSha256", nlohmann::json::array({"00", sha256(package)}));
    setKey(AssetsManager::kInstalledVersionKey, "3");
    server->setVersion("4");
    server->setFile("4_3.zip", package);
    make();
    runUpdate();
    EXPECT_EQ(recorder.events.back(), "success");
    EXPECT_EQ(readText(storage + "/a.txt"), "signed");
}

TEST_F(AssetsManagerTest, UnreachableOrUntrustedServerIsANetworkFailure) {
    PatchServer wrongHost(otherCert.certFile, otherCert.keyFile);
    wrongHost.setVersion("4");
    const std::string closed = "https://127.0.0.1:" + std::to_string(vorta::test::closedPort()) + PatchServer::kPath;
    struct Case {
        std::string name, base;
    };
    for (const Case& c : {Case{"certificate for another host", wrongHost.packageBase()},
                          Case{"closed port", closed},
                          Case{"plain http", "http://127.0.0.1:" + std::to_string(server->port()) +
                                                 PatchServer::kPath}}) {
        SCOPED_TRACE(c.name);
        // For the first case the CA file is the other server's own certificate, so the host name
        // is the one thing left to refuse. The setting lasts for this pass and then gives way to
        // the fixture's.
        vorta::test::ScopedSetting ca("net.caFile", c.name == "certificate for another host" ? otherCert.certFile
                                                                                            : cert.certFile);
        recorder = UpdateRecorder();
        setKey(AssetsManager::kInstalledVersionKey, "3");
        make(c.base, c.base + "VERSION");
        runUpdate();
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"error 1"}));
        EXPECT_EQ(installed(), "3");
    }
    // The connection was given up during the handshake, before a request could be sent.
    EXPECT_TRUE(wrongHost.requests().empty());
}

// A failed transfer says why in one line with the host, never the rest of the address.
TEST_F(AssetsManagerTest, AFailedTransferLogsItsCauseOnceWithTheHostButNotTheQuery) {
    PatchServer wrongHost(otherCert.certFile, otherCert.keyFile);
    wrongHost.setVersion("4");
    const std::string host = "127.0.0.1:" + std::to_string(server->port());
    // Asked for once and kept, because the address and the expected log line must name the same
    // port.
    const int closedPort = vorta::test::closedPort();
    struct Case {
        std::string name, base, versionUrl, line;
    };
    // The token in the query is a marker to search the log for; the whole query must stay out of
    // it.
    const std::string query = "VERSION?token=s3cret";
    const std::vector<Case> cases = {
        {"certificate for another host", wrongHost.packageBase(), wrongHost.packageBase() + query,
         "update check failed: certificate not trusted (host 127.0.0.1:" + std::to_string(wrongHost.port()) + ")"},
        {"closed port", "https://127.0.0.1:" + std::to_string(closedPort) + "/",
         "https://127.0.0.1:" + std::to_string(closedPort) + "/" + query,
         "update check failed: connection refused (host 127.0.0.1:" + std::to_string(closedPort) + ")"},
        {"plain http", "http://" + host + PatchServer::kPath, "http://" + host + PatchServer::kPath + query,
         "update check failed: scheme refused (only https is allowed) (host " + host + ")"},
        {"version 404", server->packageBase(), server->packageBase() + "NOPE?token=s3cret",
         "update check failed: HTTP status 404 (host " + host + ")"},
        {"version junk", server->packageBase(), server->packageBase() + "JUNK?token=s3cret",
         "update check failed: the VERSION file is not a version number (host " + host + ")"},
        {"package 500", server->packageBase(), server->packageBase() + query,
         "update download failed: HTTP status 500 (host " + host + ")"},
    };
    server->setVersion("4");
    server->setFile("JUNK", "<html>maintenance</html>");
    // The version check succeeds in the last case, so the failure falls in the download and the
    // log line has to say so.
    server->setStatus("4_3.zip", 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vorta::test::ScopedLogCapture log;
        recorder = UpdateRecorder();
        setKey(AssetsManager::kInstalledVersionKey, "3");
        make(c.base, c.versionUrl);
        runUpdate();
        EXPECT_EQ(recorder.events.back(), "error 1");
        std::vector<std::string> failures;
        for (const auto& line : log.lines())
            if (line.find("failed") != std::string::npos) failures.push_back(line);
        // Comparing the whole list proves that the cause was logged exactly once as well as what
        // it says.
        EXPECT_EQ(failures, (std::vector<std::string>{"Tessera: " + c.line})) << log.text();
        EXPECT_EQ(log.text().find("s3cret"), std::string::npos) << log.text();
    }
}

// A stalled body ends at the low-speed limit (one second here) instead of hanging.
TEST_F(AssetsManagerTest, StallAfterTheHeadersEndsWithNetwork) {
    vorta::test::ScopedSetting lowSpeed("update.lowSpeedTime", 1);
    // The same stall is tried in both transfers: in the version check, which blocks update(), and
    // in the package download on the worker.
    for (const std::string file : {"VERSION", "4_3.zip"}) {
        SCOPED_TRACE(file);
        recorder = UpdateRecorder();
        server = std::make_unique<PatchServer>(cert.certFile, cert.keyFile);
        server->setVersion("4");
        server->setFile("4_3.zip", buildZip({{"a.txt", "a"}}));
        server->setBody(file, PatchServer::Body::Stall);
        setKey(AssetsManager::kInstalledVersionKey, "3");
        make();
        runUpdate();
        // Some progress may be reported before the package stalls, so it is left out of the
        // comparison.
        EXPECT_EQ(recorder.withoutProgress(), (std::vector<std::string>{"error 1"}));
        EXPECT_EQ(installed(), "3");
    }
}

// The check holds the main thread, so it reads a version, not a stream: a version file longer than
// a version can be (megabytes, or one byte past the limit) or one still arriving when the check's
// time since the connection is up fails the check with its cause logged, and nothing installed
// changes; a file of exactly the limit is read.
TEST_F(AssetsManagerTest, TheVersionCheckReadsAVersionAndNotAStream) {
    vorta::test::ScopedSetting checkTimeout("update.checkTimeout", 2);
    const std::string host = "127.0.0.1:" + std::to_string(server->port());
    const std::string tooLong =
        "update check failed: the version file was too long (more than 64 bytes) (host " + host + ")";
    struct Case {
        std::string name, version;
        PatchServer::Body body;
        std::string event, line;
        double atLeast, atMost;  // seconds the check took
    };
    // A 4 followed by 64 line ends is 65 bytes and is refused for its length. With 63 it is 64
    // bytes, is read and trimmed to 4, equals the installed version and gives code 2 with no
    // failure logged. Fourteen digits at one a second would need about 14 seconds, so the 2 second
    // limit cuts them off.
    const std::vector<Case> cases = {
        {"four MiB of ones", std::string(4 << 20, '1'), PatchServer::Body::Whole, "error 1", tooLong, 0, 5},
        {"one byte past the limit", "4" + std::string(64, '\n'), PatchServer::Body::Whole, "error 1", tooLong, 0, 5},
        {"a byte a second", "44444444444444", PatchServer::Body::Trickle, "error 1",
         "update check failed: the version file did not arrive within 2 s of the connection (host " + host + ")", 2, 8},
        {"exactly the limit", "4" + std::string(63, '\n'), PatchServer::Body::Whole, "error 2", "", 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vorta::test::ScopedLogCapture log;
        recorder = UpdateRecorder();
        server->setVersion(c.version);
        server->setBody("VERSION", c.body);
        setKey(AssetsManager::kInstalledVersionKey, "4");
        putMarker();
        make();
        const auto start = std::chrono::steady_clock::now();
        manager->update();
        // The check runs inside update(), so the time this call takes is the time the main thread
        // was held. The upper bounds leave slack for a slow machine.
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(took, c.atLeast);
        EXPECT_LT(took, c.atMost);
        ASSERT_TRUE(framesUntil([&] { return recorder.ended(); }));
        EXPECT_EQ(recorder.events, std::vector<std::string>{c.event});
        // However much the server offered, the manager must not hold more than the limit.
        EXPECT_LE(manager->getVersion().size(), AssetsManager::kMaxVersionFileBytes);
        std::vector<std::string> failures;
        for (const auto& line : log.lines())
            if (line.find("failed") != std::string::npos) failures.push_back(line);
        EXPECT_EQ(failures,
                  c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Tessera: " + c.line})
            << log.text();
        EXPECT_EQ(installed(), "4");
        EXPECT_EQ(readText(marker()), "old");
    }
}

TEST_F(AssetsManagerTest, FolderThatCannotBeWrittenIsCreateFile) {
    // The package cannot be created: the storage folder is a file (root ignores permissions, so
    // this stands for a read-only folder as well).
    setKey(AssetsManager::kInstalledVersionKey, "3");
    server->setVersion("4");
    server->setFile("4_3.zip", buildZip({{"a.txt", "a"}}));
    os::removePath(storage);
    writeFile(storage, "not a folder");
    make();
    runUpdate();
    // No progress comes before the error, because the package file could not be opened for
    // writing.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"error 0"}));
    EXPECT_EQ(installed(), "3");
    // Permissions do not stop root, so the read-only folder is tried for other users alone. Mode
    // 0500 still lets the folder be entered and listed, and write access is given back afterwards
    // so that it can be cleaned up.
    if (::geteuid() != 0) {
        recorder = UpdateRecorder();
        os::removePath(storage);
        tessera::extension::makeUpdateDirectory(storage);
        ::chmod(storage.c_str(), 0500);
        make();
        runUpdate();
        ::chmod(storage.c_str(), 0700);
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"error 0"}));
    }

    // A full package whose folder cannot be re-created (the documents folder is a file): the
    // check posts CREATE_FILE instead of ending silently, and the emptied update is recorded.
    recorder = UpdateRecorder();
    const std::string documents = os::Paths::instance().documents();
    os::removePath(documents);
    writeFile(documents, "not a folder");
    // Version 3 is installed and 9 is not its successor, so a full package is due and the check
    // tries to empty and re-create the folder.
    server->setVersion("9");
    make();
    runUpdate();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"error 0"}));
    EXPECT_EQ(installed(), "0");
    // The run stopped at the check: no package was asked for after the version file.
    EXPECT_EQ(server->requests().back(), "VERSION");
    os::removePath(documents);
}

// The folder is emptied before the full package is fetched, so a failed download leaves nothing of
// version 3. Recording 0 keeps the stored version true to the empty folder, and the next run asks
// for a full package again: from 0 to 5 that is 5_0.zip.
TEST_F(AssetsManagerTest, FullPackageFailureLeavesVersionZero) {
    setKey(AssetsManager::kInstalledVersionKey, "3");
    putMarker();
    server->setVersion("5");
    server->setStatus("5_0.zip", 404);
    make();
    runUpdate();
    EXPECT_EQ(recorder.events.back(), "error 1");
    EXPECT_FALSE(os::fileExists(marker()));
    EXPECT_EQ(installed(), "0");
}

TEST_F(AssetsManagerTest, DestructorWaitsForARunningWorker) {
    startHeldDownload();
    ASSERT_TRUE(manager->isBusy());
    // Destroys the manager while its request is still unanswered. The frame that follows must not
    // reach the destroyed manager, and the package must not be unpacked.
    manager.reset();
    frame();
    EXPECT_FALSE(os::fileExists(storage + "/a.txt"));
}

}  // namespace
