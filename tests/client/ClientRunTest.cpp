#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "os/foundation/Paths.h"
#include "os/gfx/PngCodec.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TestSupport.h"
#include "tests/support/fakes/TestCertificate.h"

namespace {

// Every run gets a device root of its own, so the developer's own (a script of theirs in its update
// folder, its defaults and keychain) neither changes a run nor is written by it. A caller's
// environment comes after it and may name another.
std::string ownDeviceRoot(const vorta::test::TempDir& dir) {
  return "VORTA_PATHS_DEVICEROOT='" + dir.path() + "/device'";
}

// Runs the client with the update check skipped (no test reaches a real patch server); its
// output goes to `output` when given, else to a file of its own. A run that does not end with 0
// shows that output in the test's log, so a failure says why the client gave up.
int runClient(const std::string& args, std::string output = "") {
  vorta::test::TempDir own;
  if (output.empty()) output = own.file("client.log");
  std::string cmd = "env VORTA_UPDATE_SKIP=true " + ownDeviceRoot(own) + " '" + VORTA_CLIENT_EXE + "' " + args +
                    " >'" + output + "' 2>&1";
  int status = std::system(cmd.c_str());
  int rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (rc != 0) {
    std::ifstream in(output);
    std::cerr << "client " << args << " ended with " << rc << ":\n" << in.rdbuf() << "\n";
  }
  return rc;
}

// A run's exit code and its output (both streams), line by line.
struct ClientOutput {
    int rc = -1;
    std::vector<std::string> lines;
    std::string text() const {
        std::string all;
        for (const auto& line : lines) all += line + "\n";
        return all;
    }
};

// Runs the client in `folder` (when given) with `environment` ("NAME=value ..." before the command).
ClientOutput runClientOutput(const std::string& args, const std::string& environment = "",
                             const std::string& folder = "") {
    vorta::test::TempDir own;
    std::string output = own.file("client.log");
    std::string cmd = (folder.empty() ? "" : "cd '" + folder + "' && ") + "env VORTA_UPDATE_SKIP=true " +
                      ownDeviceRoot(own) + " " + environment + " '" + VORTA_CLIENT_EXE + "' " + args + " >'" + output +
                      "' 2>&1";
    int status = std::system(cmd.c_str());
    ClientOutput out;
    out.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(output);
    for (std::string line; std::getline(in, line);) out.lines.push_back(line);
    return out;
}

// Runs with each case's environment ("NAME=value ..."): the client ends with 2 and says exactly
// those lines.
struct Refusal {
    std::string environment;
    std::vector<std::string> lines;
};
void expectRefused(const std::vector<Refusal>& cases) {
    for (const auto& c : cases) {
        ClientOutput out = runClientOutput("--headless --frames 1", c.environment);
        EXPECT_EQ(out.rc, 2) << c.environment;
        EXPECT_EQ(out.lines, c.lines) << c.environment;
    }
}

constexpr const char* kUsageLine =
    "usage: VorTa [--headless | --windowed] [--frames N] [--screenshot FILE.png] [--config FILE.json] [--stats] "
    "[--help]";

TEST(ClientRun, MalformedArgumentsAreUsageErrorsAndHelpPrintsTheUsage) {
    struct Case {
        const char* args;
        int rc;
        std::vector<std::string> firstLines;
    } cases[] = {
        {"--help", 0, {kUsageLine}},
        {"--headless --frames abc", 2, {"VorTa: --frames needs a whole number from 0 up, not \"abc\"", kUsageLine}},
        {"--frames -3", 2, {"VorTa: --frames needs a whole number from 0 up, not \"-3\"", kUsageLine}},
        {"--frames 5x", 2, {"VorTa: --frames needs a whole number from 0 up, not \"5x\"", kUsageLine}},
        {"--frames 99999999999999999999", 2,
         {"VorTa: --frames needs a whole number from 0 up, not \"99999999999999999999\"", kUsageLine}},
        {"--headless --frames", 2, {"VorTa: --frames needs a value", kUsageLine}},
        {"--screenshot ''", 2, {"VorTa: --screenshot needs a file name", kUsageLine}},
        {"--no-such-flag", 2, {"VorTa: unknown argument \"--no-such-flag\"", kUsageLine}},
    };
    for (const auto& c : cases) {
        ClientOutput out = runClientOutput(c.args);
        EXPECT_EQ(out.rc, c.rc) << c.args << "\n" << out.text();
        EXPECT_EQ(out.lines, c.firstLines) << c.args;
    }
}

TEST(ClientRun, ARelativeScreenshotIsWrittenInTheCallersFolder) {
    vorta::test::TempDir dir;
    ClientOutput out = runClientOutput("--headless --frames 1 --screenshot shot.png", "", dir.path());
    ASSERT_EQ(out.rc, 0) << out.text();
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    EXPECT_TRUE(os::gfx::readPng(dir.file("shot.png"), w, h, rgba));
}

TEST(ClientRun, ConfigFilesFromTheFlagAndTheEnvironmentAreRefusedAlikeAndUnknownKeysWarned) {
    vorta::test::TempDir dir;
    const std::string broken = dir.write("broken.json", "{\"update\": {\"skip\": true,\n  \"server\": }}\n");
    const std::string notObject = dir.write("list.json", "[1, 2]");
    const std::string huge = dir.write("huge.json", R"({"a": 1e400})");
    std::string nested;
    for (int i = 0; i < 100000; ++i) nested += "{\"a\": ";
    const std::string deep = dir.write("deep.json", nested + "1" + std::string(100000, '}'));
    const std::string missing = dir.file("missing.json");
    const std::string brokenLine = "settings: config file " + broken +
                                   " is not valid JSON: parse error at line 2, column 13: syntax error while "
                                   "parsing value - unexpected '}'; expected '[', '{', or a literal";
    struct Case {
        std::string file;
        std::string line;
    } cases[] = {
        {broken, brokenLine},
        {missing, "settings: config file " + missing + " not found"},
        {notObject, "settings: config file " + notObject + " does not hold a JSON object"},
        {huge, "settings: config file " + huge + " holds a number out of range: number overflow parsing '1e400'"},
        {deep, "settings: config file " + deep + " is nested deeper than 512 levels"},
    };
    for (const auto& c : cases) {
        for (bool fromEnvironment : {false, true}) {
            ClientOutput out = fromEnvironment ? runClientOutput("--headless --frames 1", "VORTA_CONFIG='" + c.file + "'")
                                               : runClientOutput("--headless --frames 1 --config '" + c.file + "'");
            EXPECT_EQ(out.rc, 2) << c.file << (fromEnvironment ? " (VORTA_CONFIG)" : " (--config)");
            EXPECT_EQ(out.lines, std::vector<std::string>{c.line}) << out.text();
        }
    }

    // Keys of the settings file, the device's and the secrets the README names pass; any other
    // gets one line of its own.
    const std::string config = dir.write(
        "typo.json", R"({"update": {"skip": true}, "device": {"width": 640, "systemVersion": "6.1"}, "devce": {"width": 3}, "updat.skip": 1,
                        "platform": {"appKey": "k1", "appId": "1046"}, "kit": {"appKey": "k2"}, "forum": {"imageTimeout": 10},
                        "window": {"scale": 1}, "kit.appkey": "k3"})");
    ClientOutput out = runClientOutput("--headless --frames 1 --config '" + config + "'");
    ASSERT_EQ(out.rc, 0) << out.text();
    std::vector<std::string> warnings;
    for (const auto& line : out.lines)
        if (line.find("not a setting the client knows") != std::string::npos) warnings.push_back(line);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "settings: the config file's key \"devce.width\" is not a setting the client knows",
                            "settings: the config file's key \"kit.appkey\" is not a setting the client knows",
                            "settings: the config file's key \"updat.skip\" is not a setting the client knows"}))
        << out.text();
}

// Every setting the README's settings table names (its rows' first cells) is one the client knows:
// a config file that holds them all, secrets included, starts without a warning.
TEST(ClientRun, TheSettingsTheReadmeNamesAreKnownToTheClient) {
    std::ifstream readme(vorta::test::sourceDir() + "/README.md");
    ASSERT_TRUE(readme);
    nlohmann::json config = nlohmann::json::object();
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("| setting |", 0) == 0) inTable = true;
        if (!inTable) continue;
        if (line.empty() || line[0] != '|') break;
        const std::string first = line.substr(1, line.find('|', 1) - 1);
        for (std::size_t open = first.find('`'); open != std::string::npos; open = first.find('`', open + 1)) {
            const std::size_t close = first.find('`', open + 1);
            if (close == std::string::npos) break;
            config[first.substr(open + 1, close - open - 1)] = "";
            open = close;
        }
    }
    ASSERT_GT(config.size(), 20u) << "the README's settings table was not found";
    vorta::test::TempDir dir;
    const std::string file = dir.write("readme.json", config.dump());
    // The numeric ones are refused when empty; a warning comes before that check.
    ClientOutput out = runClientOutput("--headless --frames 0 --config '" + file + "'");
    for (const auto& line : out.lines)
        EXPECT_EQ(line.find("not a setting the client knows"), std::string::npos) << line;
}

TEST(ClientRun, NumericSettingsOutOfRangeAreRefusedBeforeAnythingOpens) {
    const std::string width = "; it must be a whole number from 1 to 8192";
    const std::string scale = "; it must be a number from 0.5 to 8";
    expectRefused({
        {"VORTA_DEVICE_WIDTH=-5", {"settings: device.width is -5" + width}},
        {"VORTA_DEVICE_WIDTH=99999999", {"settings: device.width is 99999999" + width}},
        {"VORTA_DEVICE_WIDTH=abc", {"settings: device.width is \"abc\"" + width}},
        {"VORTA_DEVICE_WIDTH=640.5", {"settings: device.width is 640.5" + width}},
        {"VORTA_DEVICE_HEIGHT=0", {"settings: device.height is 0" + width}},
        {"VORTA_DEVICE_SCALE=0", {"settings: device.scale is 0" + scale}},
        {"VORTA_DEVICE_SCALE=-1.5 VORTA_DEVICE_HEIGHT=8193",
         {"settings: device.height is 8193" + width, "settings: device.scale is -1.5" + scale}},
        {"VORTA_UPDATE_LOWSPEEDTIME=0",
         {"settings: update.lowSpeedTime is 0; it must be a whole number from 1 to 3600"}},
    });
    // From a config file alike.
    vorta::test::TempDir dir;
    const std::string config = dir.write("scale.json", R"({"device": {"scale": "2x"}})");
    ClientOutput out = runClientOutput("--headless --frames 1 --config '" + config + "'");
    EXPECT_EQ(out.rc, 2);
    EXPECT_EQ(out.lines, std::vector<std::string>{"settings: device.scale is \"2x\"" + scale});
}

// The settings that are no numbers are checked at start as the numbers are: a boolean takes what
// the settings read as one, the idiom phone or pad, the trusted certificates a PEM file holding one,
// a server address an http(s) one with a host and the "/" its requests are appended to. A value
// outside its set ends the client with 2 and one line naming it and what it takes; empty keeps the
// meaning it has (the system's roots, no pings).
TEST(ClientRun, SettingsOutsideTheirSetAreRefusedAtStartAndTheirAcceptedFormsStart) {
    vorta::test::TempDir dir;
    const vorta::test::TestCertificate cert = vorta::test::makeTestCertificate(dir.path(), "trusted", "IP:127.0.0.1");
    const std::string missing = dir.file("missing.pem");
    const std::string boolean = "; it must be true or false (or 1, yes, on, 0, no, off)";
    const std::string ca = "; it must be a readable PEM file holding at least one certificate";
    const std::string address = "; it must be an http or https address with a host";
    expectRefused({
        {"VORTA_DEVICE_IDIOM=tablet", {"settings: device.idiom is \"tablet\"; it must be phone or pad"}},
        {"VORTA_DEVICE_CAMERA=maybe", {"settings: device.camera is \"maybe\"" + boolean}},
        {"VORTA_UPDATE_SKIP=TRUE", {"settings: update.skip is \"TRUE\"" + boolean}},
        {"VORTA_PLATFORM_SHOULDLOADMYORDERS=", {"settings: platform.shouldLoadMyOrders is \"\"" + boolean}},
        {"VORTA_NET_CAFILE='" + missing + "'",
         {"settings: net.caFile is \"" + missing + "\"" + ca + " (there is no such file)"}},
        {"VORTA_NET_CAFILE='" + cert.keyFile + "'",
         {"settings: net.caFile is \"" + cert.keyFile + "\"" + ca + " (it holds no PEM certificate)"}},
        {"VORTA_NET_CAFILE='" + dir.path() + "'",
         {"settings: net.caFile is \"" + dir.path() + "\"" + ca + " (it is not a file)"}},
        {"VORTA_PLATFORM_ACCOUNTSERVER=https://127.0.0.1:40121",
         {"settings: platform.accountServer is \"https://127.0.0.1:40121\"" + address + ", ending in \"/\""}},
        {"VORTA_PLATFORM_LOGSERVER=log.vorta.example/",
         {"settings: platform.logServer is \"log.vorta.example/\"" + address + ", ending in \"/\""}},
        {"VORTA_KIT_SERVER=ftp://kit.vorta.example/",
         {"settings: kit.server is \"ftp://kit.vorta.example/\"" + address + ", ending in \"/\""}},
        {"VORTA_PLATFORM_FORUMENTRY=mailto:forum@vorta.example",
         {"settings: platform.forumEntry is \"mailto:forum@vorta.example\"" + address}},
        {"VORTA_UPDATE_SERVER=https://127.0.0.1:40123/",
         {"settings: update.server is \"https://127.0.0.1:40123/\"" + address + ", not ending in \"/\""}},
        {"VORTA_UPDATE_CHECKTIMEOUT=0",
         {"settings: update.checkTimeout is 0; it must be a whole number from 1 to 120"}},
        {"VORTA_DEVICE_IDIOM=Pad VORTA_DEVICE_WIDTH=0",
         {"settings: device.width is 0; it must be a whole number from 1 to 8192",
          "settings: device.idiom is \"Pad\"; it must be phone or pad"}},
    });
    // From a config file alike, where a value may be of another JSON type.
    const std::string typed = dir.write("typed.json", R"({"device": {"idiom": 2, "photoLibrary": [true]}})");
    ClientOutput out = runClientOutput("--headless --frames 1 --config '" + typed + "'");
    EXPECT_EQ(out.rc, 2);
    EXPECT_EQ(out.lines, (std::vector<std::string>{"settings: device.photoLibrary is [true]" + boolean,
                                                   "settings: device.idiom is 2; it must be phone or pad"}));

    // Every accepted form at once starts the client without a word on them.
    nlohmann::json accepted = {
        {"device.camera", "on"},
        {"device.photoLibrary", 0},
        {"platform.shouldLoadMyOrders", "no"},
        {"script.logToEngine", true},
        {"ui.samplePanel", "off"},
        {"device.idiom", "pad"},
        {"net.caFile", cert.certFile},
        {"platform.accountServer", "http://127.0.0.1:9/"},
        {"platform.logServer", ""},
        {"platform.cashierPrefix", "https://127.0.0.1:9/cashier/"},
        {"platform.forumEntry", "https://forum.vorta.example/api/tarvo/index.php"},
        {"platform.forumRoot", "HTTPS://forum.vorta.example/"},
        {"platform.qqOAuth", "https://graph.qq.example/"},
        {"kit.server", "https://kit.vorta.example:8443/sdkapi/"},
        {"update.server", "https://127.0.0.1:9"},
        {"update.checkTimeout", 120},
    };
    const std::string file = dir.write("accepted.json", accepted.dump());
    out = runClientOutput("--headless --frames 0 --config '" + file + "'", "VORTA_UPDATE_SKIP=yes");
    EXPECT_EQ(out.rc, 0) << out.text();
    for (const auto& line : out.lines) EXPECT_NE(line.rfind("settings:", 0), 0u) << line;
}

TEST(ClientRun, HeadlessRunShowsTheUpdateScreenThenTheBundlesDemo) {
  vorta::test::TempDir dir;
  std::string shot = dir.file("shot.png");
  std::string log = dir.file("client.log");
  // A sixth of a second in, well before the first check.
  ASSERT_EQ(runClient("--headless --frames 10 --screenshot '" + shot + "'", log), 0);
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(os::gfx::readPng(shot, w, h, rgba));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 960);
  // The update screen (top row first): the background's dark top, the logo's gold ring, the
  // bar's trough near the bottom, the white checking line above it.
  auto count = [&](int x, int y, vorta::test::Rgba colour, int tolerance) {
    return vorta::test::countPixelsNear(rgba, w, x - 2, y - 2, x + 3, y + 3, colour, tolerance);
  };
  EXPECT_EQ(count(4, 4, {14, 22, 58, 255}, 8), 25);
  EXPECT_GT(count(320, 199, {236, 190, 72, 255}, 6), 20);
  EXPECT_EQ(count(320, 864, {28, 20, 44, 255}, 6), 25);
  EXPECT_GT(vorta::test::countPixelsNear(rgba, w, 200, 800, 440, 860, {255, 255, 255, 255}, 30), 100);

  // A second, as scripts/run.sh runs it: past the check, the bundle's script shows its screen
  // (the gradient's top and the red gem of its sprite sheet).
  ASSERT_EQ(runClient("--headless --frames 60 --screenshot '" + shot + "'", log), 0);
  ASSERT_TRUE(os::gfx::readPng(shot, w, h, rgba));
  EXPECT_EQ(count(4, 4, {16, 24, 64, 255}, 8), 25);
  EXPECT_EQ(count(160, 320, {220, 40, 40, 255}, 4), 25);
  std::string text;
  ASSERT_TRUE(os::readFile(log, text));
  EXPECT_NE(text.find("update check skipped"), std::string::npos) << text;
  EXPECT_NE(text.find("vrg-jsb.js started (bundle)"), std::string::npos) << text;
}

// The README's first script that shows a scene (the indented block of its section that replaces
// the scene), put in the update folder as the README says: the client shows its scene in place of
// the update screen, and its missing image is a null it checks.
TEST(ClientRun, TheReadmesFirstSceneReplacesTheUpdateScreen) {
    std::ifstream readme(vorta::test::sourceDir() + "/README.md");
    ASSERT_TRUE(readme);
    std::string script, block;
    bool inSection = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("### ", 0) == 0) inSection = line == "### Running a script of your own";
        if (!inSection) continue;
        if (line.rfind("    ", 0) == 0) {
            block += line.substr(4) + "\n";
        } else if (!line.empty()) {
            if (block.find("replaceScene") != std::string::npos && script.empty()) script = block;
            block.clear();
        }
    }
    ASSERT_FALSE(script.empty()) << "no script that replaces the scene in the README's section";
    vorta::test::TempDir dir;
    dir.write("device/Apps/com.vorta.game/Documents/tmpdir/vrg-jsb.js", script);
    const std::string shot = dir.file("shot.png");
    ClientOutput out = runClientOutput("--headless --frames 60 --screenshot '" + shot + "'",
                                       "VORTA_PATHS_DEVICEROOT='" + dir.file("device") + "'");
    ASSERT_EQ(out.rc, 0) << out.text();
    EXPECT_NE(out.text().find("no images/gem.png"), std::string::npos) << out.text();
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(os::gfx::readPng(shot, w, h, rgba));
    // Black where the update screen's dark blue was, the title's white in the middle.
    EXPECT_EQ(vorta::test::countPixelsNear(rgba, w, 2, 2, 7, 7, {0, 0, 0, 255}, 4), 25);
    EXPECT_GT(vorta::test::countPixelsNear(rgba, w, 200, 440, 440, 520, {255, 255, 255, 255}, 30), 100);
}

TEST(ClientRun, StatsFlagShowsTheThreeLabelsBottomLeft) {
  vorta::test::TempDir dir;
  std::string plain = dir.file("plain.png"), stats = dir.file("stats.png");
  // On the update screen, before the bundle's script animates anything.
  ASSERT_EQ(runClient("--headless --frames 10 --screenshot '" + plain + "'"), 0);
  ASSERT_EQ(runClient("--headless --frames 10 --stats --screenshot '" + stats + "'"), 0);
  int w = 0, h = 0;
  std::vector<std::uint8_t> off, on;
  ASSERT_TRUE(os::gfx::readPng(plain, w, h, off));
  ASSERT_TRUE(os::gfx::readPng(stats, w, h, on));
  ASSERT_EQ(h, 960);
  ASSERT_EQ(off.size(), on.size());
  // White glyph ink the statistics added in a box (rows counted from the bottom edge).
  auto added = [&](int x0, int x1, int fromBottom, int toBottom) {
    int n = 0;
    for (int y = h - toBottom; y < h - fromBottom; ++y)
      for (int x = x0; x < x1; ++x) {
        size_t i = (static_cast<size_t>(y) * w + x) * 4;
        bool white = on[i] > 240 && on[i + 1] > 240 && on[i + 2] > 240;
        if (white && (on[i] != off[i] || on[i + 1] != off[i + 1] || on[i + 2] != off[i + 2])) n++;
      }
    return n;
  };
  // 640 x 960 design: glyphs at 3 pixels a cell pixel, the labels 51 pixels apart; the frame
  // rate at the bottom, then the time of a frame, then the draw count; nothing else changed.
  EXPECT_GT(added(0, 240, 27, 69), 400);    // "NN.N"
  EXPECT_GT(added(0, 240, 78, 120), 400);   // "N.NNN"
  EXPECT_GT(added(0, 240, 129, 171), 100);  // "   N"
  EXPECT_EQ(added(0, 240, 180, h), 0);
  EXPECT_EQ(added(240, w, 0, h), 0);
}

TEST(ClientRun, DeviceSizeFollowsTheEnvironmentAndBadFlagsFail) {
  vorta::test::TempDir dir;
  std::string shot = dir.file("ipad.png");
  ASSERT_EQ(runClient("--headless --frames 1 --screenshot '" + shot + "'"), 0);
  ::setenv("VORTA_DEVICE_WIDTH", "768", 1);
  ::setenv("VORTA_DEVICE_HEIGHT", "1024", 1);
  int rc = runClient("--headless --frames 1 --screenshot '" + shot + "'");
  ::unsetenv("VORTA_DEVICE_WIDTH");
  ::unsetenv("VORTA_DEVICE_HEIGHT");
  ASSERT_EQ(rc, 0);
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(os::gfx::readPng(shot, w, h, rgba));
  EXPECT_EQ(w, 768);
  EXPECT_EQ(h, 1024);
  EXPECT_EQ(runClient("--no-such-flag"), 2);
}

// One of the scripts that start a server (scripts/patch-server.sh, scripts/platform-servers.sh) as a
// child process, its program named by its variable so that nothing is built: the lines it prints
// are read until its "config:" line; stopped with SIGTERM.
class ServerScript {
public:
    ServerScript(const std::string& name, const char* programVariable, const char* program,
                 std::vector<std::string> arguments) {
        const std::string script = vorta::test::sourceDir() + "/scripts/" + name;
        ::setenv(programVariable, program, 1);
        int out[2];
        if (pipe(out) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv{const_cast<char*>("bash"), const_cast<char*>(script.c_str())};
            for (std::string& a : arguments) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv("/bin/bash", argv.data());
            _exit(127);
        }
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        char buffer[1024];
        while (lines && std::fgets(buffer, sizeof buffer, lines)) {
            std::string line(buffer);
            if (!line.empty() && line.back() == '\n') line.pop_back();
            printed.push_back(line);
            if (line.rfind("config: ", 0) == 0) {
                config = line.substr(8);
                break;
            }
        }
        _output = lines;
    }
    ~ServerScript() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            int status = 0;
            waitpid(_pid, &status, 0);
        }
        if (_output) std::fclose(_output);
    }
    // The value printed after "<key> = ".
    std::string setting(const std::string& key) const {
        for (const auto& line : printed)
            if (line.rfind(key + " = ", 0) == 0) return line.substr(key.size() + 3);
        return "";
    }

    std::vector<std::string> printed;
    std::string config;

private:
    pid_t _pid = -1;
    FILE* _output = nullptr;
};

TEST(ClientRun, AnUpdateTriedByHandWithThePatchServerScriptRunsThePackagesFirstScript) {
    vorta::test::TempDir package, device;
    package.write("vrg-jsb.js", "log('vrg-jsb.js started (package 7 by hand)');");
    package.write("img/note.txt", "a file beside it");
    ServerScript server("patch-server.sh", "VORTA_PATCH_SERVER", VORTA_PATCH_SERVER_EXE, {package.path(), "7"});
    ASSERT_FALSE(server.config.empty()) << "the script printed no config file";
    EXPECT_EQ(server.setting("update.server").rfind("https://127.0.0.1:", 0), 0u);
    EXPECT_TRUE(os::fileExists(server.setting("net.caFile")));
    EXPECT_EQ(server.setting("update.skip"), "false");

    // A new device: nothing installed, so the full package comes down and its script runs.
    // Frames run at 60 a second: the check comes after half a second, the rest is slack for a slow machine.
    ClientOutput out = runClientOutput("--headless --frames 300 --config '" + server.config + "'",
                                       "VORTA_UPDATE_SKIP=false VORTA_PATHS_DEVICEROOT='" + device.path() + "'");
    ASSERT_EQ(out.rc, 0) << out.text();
    std::string text = out.text();
    EXPECT_NE(text.find("vrg-jsb.js started (package 7 by hand)"), std::string::npos) << text;
    EXPECT_EQ(text.find("vrg-jsb.js started (bundle)"), std::string::npos) << text;
    std::string note;
    EXPECT_TRUE(os::readFile(device.path() + "/Apps/com.vorta.game/Documents/tmpdir/img/note.txt", note));
    EXPECT_EQ(note, "a file beside it");
}

// scripts/platform-servers.sh prints the account and the settings but no key; its config file holds
// the keys as well and starts the client without a warning, its demo offering the platform's items.
TEST(ClientRun, ThePlatformServersScriptsConfigStartsTheClientWithThePlatformsSettings) {
    ServerScript servers("platform-servers.sh", "VORTA_PLATFORM_SERVERS", VORTA_PLATFORM_SERVERS_EXE, {});
    ASSERT_FALSE(servers.config.empty()) << "the script printed no config file";
    std::string printed;
    for (const auto& line : servers.printed) printed += line + "\n";
    EXPECT_NE(printed.find("account: player@vorta.example  password: "), std::string::npos) << printed;
    for (const char* key : {"platform.accountServer", "platform.logServer", "platform.forumRoot", "kit.server"})
        EXPECT_EQ(servers.setting(key).rfind("https://127.0.0.1:", 0), 0u) << key;
    EXPECT_EQ(servers.setting("platform.cashierPrefix"), servers.setting("platform.accountServer") + "cashier/");
    EXPECT_TRUE(os::fileExists(servers.setting("net.caFile")));

    std::string text;
    ASSERT_TRUE(os::readFile(servers.config, text));
    nlohmann::json config = nlohmann::json::parse(text);
    for (const char* key : {"platform.appKey", "kit.appKey"}) {
        ASSERT_TRUE(config.contains(key)) << key;
        const std::string value = config[key];
        EXPECT_EQ(value.size(), 32u) << key;
        EXPECT_EQ(printed.find(value), std::string::npos) << key << " was printed";
    }
    EXPECT_EQ(config["platform.appId"], servers.setting("platform.appId"));

    vorta::test::TempDir device;
    ClientOutput out = runClientOutput("--headless --frames 40 --config '" + servers.config + "'",
                                       "VORTA_PATHS_DEVICEROOT='" + device.path() + "'");
    ASSERT_EQ(out.rc, 0) << out.text();
    EXPECT_EQ(out.text().find("not a setting the client knows"), std::string::npos) << out.text();
}

}  // namespace
