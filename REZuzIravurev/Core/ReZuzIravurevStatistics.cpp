// The facade's pings to the log server and the crash file of an uncaught exception.
#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/KYRequest.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/crypto/Base64.h"
#include "os/crypto/Md5.h"
#include "os/device/Profile.h"
#include "os/foundation/Log.h"
#include "os/foundation/Paths.h"
#include "os/foundation/Settings.h"
#include "os/foundation/UncaughtException.h"
#include "os/text/PercentEncoding.h"
#include "os/text/TextHelpers.h"
#include "os/ui/Application.h"
#include "os/values/ValueConversion.h"

namespace {

constexpr const char kLogServerSetting[] = "platform.logServer";
constexpr const char kCrashFileName[] = "KYException.txt";
constexpr double kFirstStartDelay = 0.3;

std::string logServer() { return os::Settings::instance().getString(kLogServerSetting); }

std::string crashFilePath() { return os::Paths::instance().documents() + "/" + kCrashFileName; }

// A GET through the transport without a delegate; nothing while no log server is set.
void sendPing(const std::string& url, os::Ref<os::Dictionary> params = nullptr) {
  if (logServer().empty()) return;
  KYRequest::requestWithURL(url, "GET", std::move(params), nullptr)->connect();
}

// Gives an optional query field a visible value: an absent text and an empty one both become the
// word null.
std::string nullWhenEmpty(const std::optional<std::string>& text) {
  return text && !text->empty() ? *text : "null";
}

// gzip (deflate, default level, window 15 with the gzip wrapper, memory level 8), then Base64.
std::string gzipBase64(const std::string& bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // One deflate call has to finish the whole stream, so the buffer is sized up front; deflateBound
  // needs the initialised stream because the bound depends on its settings. Any result but
  // Z_STREAM_END gives an empty text instead of a cut-off stream.
  std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return result == Z_STREAM_END ? os::crypto::base64Encode(out) : std::string();
}

std::string asciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Null until appUncaughtException stores a handler. Atomic, since a crash may read it on another
// thread than the one that stored it.
std::atomic<os::UncaughtExceptionHandler> previousHandler{nullptr};

// On the throwing thread: keep the crash, then let the handler before ours do its part (a crash
// reporter installed earlier must not lose it).
void keepUncaughtException(const os::UncaughtException& exception) {
  std::string stack;
  for (std::size_t i = 0; i < exception.callStackSymbols.size(); ++i) {
    if (i) stack += '\n';
    stack += exception.callStackSymbols[i];
  }
  // errorInfoBase64 reads these same keys after a later start, so both sides must change together.
  // The time is stored as text.
  nlohmann::ordered_json crash = {{"error_name", exception.name},
                                  {"error_arr", stack},
                                  {"error_reason", exception.reason},
                                  {"error_times", std::to_string(KYUtil::getTimes())}};
  std::string path = crashFilePath();
  // Written beside the real file and renamed over it, so a process dying in mid-write does not
  // leave half a crash under the name appUncaughtException reads. The inner block closes the
  // stream, and so flushes it, before the rename.
  std::string temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    // The replace mode swaps invalid UTF-8 for a substitute character; the default mode would
    // throw from inside the exception handler.
    file << crash.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  std::rename(temporary.c_str(), path.c_str());
  if (os::UncaughtExceptionHandler previous = previousHandler.load()) previous(exception);
}

}  // namespace

// The address is set first because allinfo and tarvoAllInfo read it for the pings. clean() undoes
// the timer, the observers and the address, but leaves the exception handler in place.
void ReZuzIravurev::statisticsStart() {
  setDeviceAddress(KYUtil::getDeviceIPAdress());
  firstStart_ = os::RunLoop::main().after(kFirstStartDelay, [this] {
    // A fired timer is forgotten here, so clean() cancels only one that is still pending.
    firstStart_ = 0;
    applicationDidBecomeActive();
  });
  os::NotificationCenter& center = os::NotificationCenter::defaultCenter();
  appEvents_.add(center.observe(os::ui::kWillEnterForegroundNotification, nullptr,
                                [this](const os::Notification&) { applicationDidBecomeActive(); }));
  appEvents_.add(center.observe(os::ui::kWillResignActiveNotification, nullptr,
                                [this](const os::Notification&) { applicationDidResignActive(); }));
  appUncaughtException();
}

void ReZuzIravurev::clean() {
  appEvents_.clear();
  if (firstStart_) os::RunLoop::main().cancel(firstStart_);
  firstStart_ = 0;
  setDeviceAddress(std::string());
}

void ReZuzIravurev::applicationDidBecomeActive() {
  sendPing(getSDKUrlType("start", "0"));
  sendPing(getTarVoSDKUrlType("start", "0"), tarvoAllInfo());
}

void ReZuzIravurev::applicationDidResignActive() { sendPing(getSDKUrlType("exit", "0")); }

void ReZuzIravurev::addLogin(const std::string& userId) { sendPing(getSDKUrlType("login", userId)); }

void ReZuzIravurev::addRegister(const std::string& userId) { sendPing(getSDKUrlType("reg", userId)); }

// allinfo hands over raw values, and the joined text is escaped once at the end. The id passes
// through an integer, so "123" gives user_id=123.
std::string ReZuzIravurev::getSDKUrlType(const std::string& action, const std::string& userId) const {
  std::string text = logServer() + "start?" + allinfo() + "&user_id=" +
                     std::to_string(os::intValue(os::String::make(userId).get())) + "&action=" + action;
  return os::text::percentEscapeUrl(os::text::trimWhitespaceAndNewlines(text));
}

std::string ReZuzIravurev::getTarVoSDKUrlType(const std::string& action, const std::string&) const {
  return os::text::percentEscapeUrl(os::text::trimWhitespaceAndNewlines(logServer() + "a?action=" + action));
}

// errorQuery must arrive encoded: it is appended after the escaping so that its percent signs are
// not escaped a second time.
std::string ReZuzIravurev::getErrorInfo(const std::string& errorQuery) const {
  return os::text::percentEscapeUrl(logServer() + "error?" + allinfo()) + errorQuery;
}

// Each value is encoded by itself, since a + or = from the Base64 text, or an & in a reason, would
// otherwise be read as query syntax. Only the stack is compressed.
std::string ReZuzIravurev::errorInfoBase64(const os::Dictionary& crash) {
  auto text = [&crash](const char* key) { return os::text::percentEncodeValue(os::textOf(crash.object(key))); };
  return "&times=" + text("error_times") + "&name=" + text("error_name") + "&reason=" + text("error_reason") +
         "&info=" + os::text::percentEncodeValue(gzipBase64(os::textOf(crash.object("error_arr"))));
}

// Reads a crash left behind earlier before installing the handler that writes new ones. The report
// carries the device address, so statisticsStart calls this after setting it.
void ReZuzIravurev::appUncaughtException() {
  std::string path = crashFilePath();
  std::ifstream file(path, std::ios::binary);
  if (file) {
    std::stringstream content;
    content << file.rdbuf();
    file.close();
    // The file goes whether or not the report can be sent or the file be read.
    std::remove(path.c_str());
    // With exceptions off, broken JSON comes back as discarded; that, or JSON that is not an
    // object, ends without a ping.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(content.str(), nullptr, false);
    if (auto crash = parsed.is_discarded() ? nullptr : os::cast<os::Dictionary>(os::fromJson(parsed)))
      sendPing(getErrorInfo(errorInfoBase64(*crash)));
  }
  // On a repeated call the handler returned is our own. Storing it would make
  // keepUncaughtException call itself without end, so the one remembered before stays.
  os::UncaughtExceptionHandler before = os::setUncaughtExceptionHandler(keepUncaughtException);
  if (before != keepUncaughtException) previousHandler.store(before);
}

std::string ReZuzIravurev::allinfo() const {
  const std::string& address = deviceAddress();
  os::device::Profile device = os::device::current();
  std::string info = "ip=" + (address.empty() || address == "(null)" ? std::string("null") : address);
  info += "&app_id=" + std::to_string(appId_);
  info += "&app_version=" + os::textOf(KYUtil::getAPPInfo()->object("CFBundleVersion"));
  info += "&device_id=" + KYUtil::sharedDeviceId();
  info += "&device_type=" + device.model();
  info += "&device_model=" + KYUtil::getDevice();
  info += "&device_sys=" + device.systemVersion;
  info += "&device_carrier=" + nullWhenEmpty(KYUtil::getTelephonyOperators());
  std::optional<std::string> mac;
  // iOS 7 and later give apps no real MAC address, so from 7.0 on mac stays empty and goes out as
  // null.
  if (device.systemVersionNumber() < 7.0) mac = KYUtil::getMacAddress();
  info += "&mac=" + nullWhenEmpty(mac);
  info += "&extid=" + KYUtil::uuid();
  info += "&breakout=" + std::to_string(KYUtil::isJailbroken() ? 1 : 0);
  info += "&idfa=" + nullWhenEmpty(KYUtil::getIdfa());
  info += "&public=" + channelId_;
  info += "&sdk=3.0.0";
  return info;
}

os::Ref<os::Dictionary> ReZuzIravurev::tarvoAllInfo() const {
  os::device::Profile device = os::device::current();
  auto [width, height] = kyScreenSize();
  std::string ltime = std::to_string(KYUtil::getTimes());
  std::string udid = KYUtil::sharedDeviceId();
  os::Ref<os::Dictionary> info = os::Dictionary::make();
  info->setText("platform", "ios");
  info->setText("appid", std::to_string(appId_));
  info->setText("channel", channelId_);
  info->setText("dt", asciiLower(device.model()));
  info->setText("ppi", std::to_string(width) + "X" + std::to_string(height));
  info->setText("system", device.systemVersion);
  info->setText("isp", kyCarrierName());
  info->setText("net", kyNetWorkStatus());
  info->setText("ip", deviceAddress());
  info->setText("ltime", ltime);
  info->setText("udid", udid);
  // The text hashed is the time followed by the id, so "100" and "abc" give the MD5 of "100abc".
  // Both are the locals sent above; a second reading of the clock could leave ltime and sign
  // disagreeing.
  info->setText("sign", os::crypto::md5HexOfText(ltime + udid, os::crypto::HexCase::Lower));
  return info;
}

// A missing carrier equals none of the names and falls through to other.
std::string ReZuzIravurev::kyCarrierName() {
  std::optional<std::string> carrier = KYUtil::getTelephonyOperators();
  if (carrier == "中国电信") return "ct";
  if (carrier == "中国联通") return "cu";
  if (carrier == "中国移动") return "cm";
  return "other";
}

std::string ReZuzIravurev::kyNetWorkStatus() {
  switch (KYUtil::netWorkCheck()) {
    case os::net::Reachability::Status::ViaWWAN:
      return "cell";
    case os::net::Reachability::Status::ViaWiFi:
      return "wifi";
    default:
      return "null";
  }
}

// The device's own width and height are swapped in landscape, so 320 by 480 at orientation 3 gives
// 480 and 320, which tarvoAllInfo sends as 480X320.
std::pair<int, int> ReZuzIravurev::kyScreenSize() {
  os::device::Profile device = os::device::current();
  int orientation = os::ui::Application::shared().statusBarOrientation();
  bool landscape = orientation == 3 || orientation == 4;
  return landscape ? std::pair{device.height, device.width} : std::pair{device.width, device.height};
}
