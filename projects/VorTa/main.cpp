// The client executable. Opens the GL surface (a window when a display is there, headless
// otherwise), drives frames from the run loop's frame source and can write the last frame as PNG.
// --stats shows the frame rate, the time of a frame and the draw calls in the lower left corner.
// Malformed arguments and refused settings end it with 2 before anything opens.
//
//   VorTa [--headless | --windowed] [--frames N] [--screenshot FILE.png] [--config FILE.json] [--stats] [--help]
#include <nlohmann/json.hpp>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/device/Profile.h"
#include "os/foundation/Log.h"
#include "os/foundation/Paths.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "os/gfx/PngCodec.h"
#include "os/gl/Context.h"
#include "os/net/CookieJar.h"
#include "os/net/Trust.h"
#include "os/ui/Application.h"
#include "os/web/Web.h"
#include "projects/VorTa/Classes/AppController.h"
#include "projects/VorTa/Classes/AppDelegate.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "projects/VorTa/Classes/SamplePanel.h"
#include "projects/VorTa/Classes/UserTarvo.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"

namespace {

constexpr int kUsageError = 2;

struct Options {
  int mode = -1;  // -1 auto, 0 headless, 1 windowed
  long frames = -1;
  std::string screenshot;
  std::string config;
  bool stats = false;
  bool help = false;
};

constexpr const char* kUsage =
    "usage: VorTa [--headless | --windowed] [--frames N] [--screenshot FILE.png] [--config FILE.json] [--stats] "
    "[--help]\n";

// Settings a config file may hold beyond those of the game's settings file: the device the client
// pretends to be, and the secrets the settings file leaves out on purpose (they have no default in
// the repository and come with a deployment's config file).
constexpr const auto& kDeviceKeys = os::device::kSettingKeys;
constexpr const char* kSecretKeys[] = {vorta::UserTarvo::kPlatformAppKeySetting, vorta::UserTarvo::kKitAppKeySetting};

// A whole number of frames from 0 up, nothing after it.
bool parseFrames(const std::string& text, long& out) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  char* end = nullptr;
  errno = 0;
  long n = std::strtol(text.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0') return false;
  out = n;
  return true;
}

// False with the reason in `error` when the arguments are not the client's.
bool parse(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.mode = 0;
    } else if (a == "--windowed") {
      o.mode = 1;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!parseFrames(v, o.frames)) {
        error = "--frames needs a whole number from 0 up, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--screenshot") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--screenshot needs a file name";
        return false;
      }
      o.screenshot = v;
    } else if (a == "--config") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--config needs a file name";
        return false;
      }
      o.config = v;
    } else if (a == "--stats") {
      o.stats = true;
    } else {
      error = "unknown argument \"" + a + "\"";
      return false;
    }
  }
  return true;
}

// One warning line for each config-file key that is neither in the game's settings file, a device
// key nor one of the secrets: most likely a typing error, which would otherwise go unnoticed.
void warnUnknownKeys(const os::Settings& settings) {
  std::vector<std::string> known = settings.keys(os::Settings::Layer::GameFile);
  known.insert(known.end(), std::begin(kDeviceKeys), std::end(kDeviceKeys));
  known.insert(known.end(), std::begin(kSecretKeys), std::end(kSecretKeys));
  for (const std::string& key : settings.keys(os::Settings::Layer::ConfigFile)) {
    if (std::find(known.begin(), known.end(), key) == known.end())
      os::log("settings: the config file's key \"%s\" is not a setting the client knows", key.c_str());
  }
}

struct NumericSetting {
  const char* key;
  double min, max;
  bool whole;
};

// The line that refuses a setting: its name, its value as given and what it takes.
std::string refusal(const char* key, const nlohmann::json& value, const std::string& takes) {
  return "settings: " + std::string(key) + " is " + value.dump() + "; it must be " + takes;
}

// "" when the setting is unset or inside its range, else the line that refuses it, naming it, its
// value as given and the range. Text that is not wholly a number is refused too (reading it later
// would silently take its leading digits or the default).
std::string rangeRefusal(const os::Settings& settings, const NumericSetting& n) {
  auto v = settings.get(n.key);
  if (!v) return "";
  std::optional<double> number;
  if (v->is_number()) {
    number = v->get<double>();
  } else if (v->is_string()) {
    const std::string s = v->get<std::string>();
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(s.c_str(), &end);
    if (!s.empty() && end != s.c_str() && *end == '\0' && errno != ERANGE) number = d;
  }
  if (number && std::isfinite(*number) && *number >= n.min && *number <= n.max &&
      (!n.whole || std::trunc(*number) == *number))
    return "";
  auto text = [](double d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", d);
    return std::string(buffer);
  };
  return refusal(n.key, *v,
                 std::string(n.whole ? "a whole number" : "a number") + " from " + text(n.min) + " to " + text(n.max));
}

// The numeric settings read at start, with their accepted ranges. The screen is a GL render buffer
// of its size in pixels: its sides stay within what the GLES 2 renderers the client runs on
// allocate. Zero would turn the update transfers' stall limit off.
constexpr double kMaxScreenSide = 8192;
constexpr NumericSetting kStartSettings[] = {
    {os::device::kWidthSetting, 1, kMaxScreenSide, true},
    {os::device::kHeightSetting, 1, kMaxScreenSide, true},
    {os::device::kScaleSetting, 0.5, 8, false},
    {os::device::kOrientationSetting, 1, 4, true},
    {"forum.imageTimeout", 1, 3600, false},
    {"gfx.maxImagePixels", 1, 65535.0 * 65535.0, true},
    {"net.maxBodyBytes", 1, 4294967296.0, true},
    {"net.maxMessageBytes", 1, 1073741824, true},
    {"update.checkTimeout", 1, 120, true},
    {"update.lowSpeedLimit", 1, 1e9, true},
    {"update.lowSpeedTime", 1, 3600, true},
    {"window.scale", 0.1, 8, false},
};

// The settings read as booleans; each takes what Settings::getBool reads (a JSON boolean, a number,
// or one of these words), since anything else would silently read as false.
constexpr const char* kBooleanSettings[] = {
    "update.skip",         os::device::kCameraSetting, os::device::kPhotoLibrarySetting, "platform.shouldLoadMyOrders",
    "script.logToEngine",  vorta::kSamplePanelSetting, "gl.depthStencil",                "services.wechatInstalled"};
constexpr const char* kBooleanWords[] = {"1", "true", "yes", "on", "0", "false", "no", "off"};

std::string booleanRefusal(const os::Settings& settings, const char* key) {
  auto v = settings.get(key);
  if (!v || v->is_boolean() || v->is_number()) return "";
  if (v->is_string() && std::find(std::begin(kBooleanWords), std::end(kBooleanWords), v->get<std::string>()) !=
                            std::end(kBooleanWords))
    return "";
  return refusal(key, *v, "true or false (or 1, yes, on, 0, no, off)");
}

// The device's idiom: the kit lays its screens out for a phone or a tablet, nothing else.
std::string idiomRefusal(const os::Settings& settings) {
  auto v = settings.get(os::device::kIdiomSetting);
  if (!v || (v->is_string() && (*v == "phone" || *v == "pad"))) return "";
  return refusal(os::device::kIdiomSetting, *v, "phone or pad");
}

// Server addresses. The kit's base addresses have the rest of each request's address appended, so
// they end in "/"; the patch server's address has "/srvn/..." appended, so it does not. Empty keeps
// its meaning (no such server; for the log server: no pings).
enum class Slash { Either, Ends, Never };
struct AddressSetting {
  const char* key;
  Slash slash;
};
constexpr AddressSetting kAddressSettings[] = {
    {"update.server", Slash::Never},         {"platform.accountServer", Slash::Ends},
    {"platform.logServer", Slash::Ends},     {"platform.cashierPrefix", Slash::Ends},
    {"platform.forumEntry", Slash::Either},  {"platform.forumRoot", Slash::Ends},
    {"platform.qqOAuth", Slash::Ends},       {"platform.weiboOAuth", Slash::Ends},
    {"kit.server", Slash::Ends},
};

std::string addressRefusal(const os::Settings& settings, const AddressSetting& a) {
  auto v = settings.get(a.key);
  if (!v || (v->is_string() && v->get<std::string>().empty())) return "";
  os::net::UrlParts parts;
  const std::string text = v->is_string() ? v->get<std::string>() : "";
  const bool ends = !text.empty() && text.back() == '/';
  if (v->is_string() && os::net::parseUrl(text, parts) &&
      (a.slash == Slash::Either || ends == (a.slash == Slash::Ends)))
    return "";
  const char* slash = a.slash == Slash::Ends    ? ", ending in \"/\""
                      : a.slash == Slash::Never ? ", not ending in \"/\""
                                                : "";
  return refusal(a.key, *v, std::string("an http or https address with a host") + slash);
}

// The trusted certificates: a file that cannot be read, or holds none, would fail every TLS load
// with a line that does not name it. Empty: the system's roots.
std::string caFileRefusal(const os::Settings& settings) {
  auto v = settings.get(os::net::kCaFileSetting);
  if (!v || (v->is_string() && v->get<std::string>().empty())) return "";
  const std::string takes = "a readable PEM file holding at least one certificate";
  if (!v->is_string()) return refusal(os::net::kCaFileSetting, *v, takes);
  const std::string path = v->get<std::string>();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    return refusal(os::net::kCaFileSetting, *v, takes) + " (" +
           (std::filesystem::exists(path, error) ? "it is not a file" : "there is no such file") + ")";
  std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(path.c_str(), "r"), BIO_free);
  if (!file)
    return refusal(os::net::kCaFileSetting, *v, takes) + " (it cannot be read: " + std::strerror(errno) + ")";
  std::unique_ptr<X509, decltype(&X509_free)> first(PEM_read_bio_X509(file.get(), nullptr, nullptr, nullptr),
                                                    X509_free);
  if (!first) return refusal(os::net::kCaFileSetting, *v, takes) + " (it holds no PEM certificate)";
  return "";
}

// Every line that refuses a setting read at start, in the order of the checks.
std::vector<std::string> startRefusals(const os::Settings& settings) {
  std::vector<std::string> lines;
  auto add = [&](std::string line) {
    if (!line.empty()) lines.push_back(std::move(line));
  };
  for (const NumericSetting& n : kStartSettings) add(rangeRefusal(settings, n));
  for (const char* key : kBooleanSettings) add(booleanRefusal(settings, key));
  add(idiomRefusal(settings));
  for (const AddressSetting& a : kAddressSettings) add(addressRefusal(settings, a));
  add(caFileRefusal(settings));
  return lines;
}

// The one application object, made before main runs and destroyed at exit (the script engine
// goes with it).
vorta::AppDelegate s_application;

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  std::string error;
  if (!parse(argc, argv, opt, error)) {
    std::fprintf(stderr, "VorTa: %s\n%s", error.c_str(), kUsage);
    return kUsageError;
  }
  if (opt.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  os::RunLoop& loop = os::RunLoop::main();
  loop.bindToCurrentThread();
  auto& settings = os::Settings::instance();
  settings.loadFile(VORTA_GAME_SETTINGS, os::Settings::Layer::GameFile);
  // A config file named in VORTA_CONFIG was read (and its failure logged) when the settings were
  // made; --config and VORTA_CONFIG refuse a bad file alike.
  if (!settings.configFileError().empty()) return kUsageError;
  if (!opt.config.empty() && !settings.loadFile(opt.config, os::Settings::Layer::ConfigFile, &error)) {
    os::log("settings: config file %s %s", opt.config.c_str(), error.c_str());
    return kUsageError;
  }
  warnUnknownKeys(settings);
  // A bad value would otherwise end in an abort deep in the GL, silently become a default or fail
  // each load later with a line that does not name the setting.
  const std::vector<std::string> refused = startRefusals(settings);
  for (const std::string& line : refused) os::log("%s", line.c_str());
  if (!refused.empty()) return kUsageError;

  // The platform view picks a window or the headless surface from this setting.
  if (opt.mode == 0) settings.set("gl.mode", "headless");
  if (opt.mode == 1) settings.set("gl.mode", "windowed");
  // The kit's pages: shown when there is a display, refused with one log line when there is none.
  os::web::install();
  vorta::AppController controller;
  tessera::CCEAGLView* view = os::ui::Application::shared().launch(&controller) ? controller.view() : nullptr;
  if (!view) {
    os::log("OpenGL ES 2.O is required.");
    return 1;
  }
  // The launch turns the statistics off; the flag brings them back on top of it.
  if (opt.stats) tessera::Director::getInstance()->setDisplayStats(true);
  bool windowed = view->context()->mode() == os::gl::Mode::Windowed;
  // The screenshot is the frame last shown, which a window drawn into directly gives up at its swap.
  if (!opt.screenshot.empty()) view->context()->keepShownFrames(true);
  // Headless runs stop by themselves; a window runs until it is closed.
  if (!windowed && opt.frames < 0) opt.frames = 60;
  // The test-only sample panel ends the run a few frames after both of its touches came.
  std::unique_ptr<vorta::SamplePanel> sample;
  if (settings.getBool(vorta::kSamplePanelSetting, false)) sample = std::make_unique<vorta::SamplePanel>(view);
  long framesAfterSample = 0;
  auto closed = [&] {
    if (sample && sample->done() && framesAfterSample++ >= 3) return true;
    return view->context()->closeRequested();
  };
  if (opt.frames >= 0) {
    for (long i = 0; i < opt.frames && !closed(); ++i) loop.runFrames(1);
  } else {
    while (!closed()) loop.runOnce(true);
  }
  long drawn = loop.frameCount();

  if (!opt.screenshot.empty()) {
    auto pixels = vorta::readLastFrame(view);
    int width = view->getWidth(), height = view->getHeight();
    if (!os::gfx::writePng(opt.screenshot, width, height, pixels.data())) {
      os::log("cannot write screenshot %s", opt.screenshot.c_str());
      return 1;
    }
    os::log("screenshot written to %s (%dx%d, %ld frames)", opt.screenshot.c_str(), width, height, drawn);
  }
  return 0;
}
