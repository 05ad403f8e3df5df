/*
 * Gathers the SDK's helpers for signing and sending requests, decoding replies, keeping small
 * files, describing the device and checking input. The synchronous loaders copy the caller's
 * parameters, add the signed set except for the login loader, send the request and, where JSON is
 * expected, pass the body to one parser. Signatures hash values joined with the time and the app
 * key, so the order of joining is part of the format. The lowest part keeps a process-wide table
 * of network interfaces behind a lock, which must be cleared and refilled before an address is
 * taken from it.
 */
#include "REZuzIravurev/Utility/KYUtil.h"

#include <sys/stat.h>

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/KYReplyVerdict.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/KYScreens.h"
#include "os/crypto/Aes.h"
#include "os/crypto/Base64.h"
#include "os/crypto/Md5.h"
#include "os/device/Identifiers.h"
#include "os/device/Interfaces.h"
#include "os/device/Profile.h"
#include "os/foundation/BundleInfo.h"
#include "os/foundation/Clock.h"
#include "os/foundation/Log.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/Paths.h"
#include "os/foundation/PropertyList.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "os/foundation/UserDefaults.h"
#include "os/net/CookieJar.h"
#include "os/net/UrlLoader.h"
#include "os/text/PercentEncoding.h"
#include "os/text/Regex.h"
#include "os/text/TextHelpers.h"
#include "os/ui/Image.h"
#include "os/values/Utf16.h"
#include "os/values/ValueConversion.h"

namespace {

constexpr const char kIvSeparatorSetting[] = "platform.ivSeparator";
// Fixed boundary of the upload's multipart body.
constexpr const char kUploadBoundary[] = "KYUtilUpload7c3F9aQ2mZ8xW4";
// In seconds. The loaders block the calling thread, so a slow server can hold it up for that long.
constexpr double kLoaderTimeout = 5;

// The loaders that must send no cookie take their cookies from a jar that accepts none.
os::net::CookieJar& cookielessJar() {
  static os::net::CookieJar jar(os::net::CookieJar::Policy::Never);
  return jar;
}

bool isFileValue(const os::Object* value) {
  // A null value is no file: dynamic_cast on a null pointer gives null.
  return dynamic_cast<const os::Data*>(value) || dynamic_cast<const os::ui::Image*>(value);
}

// The bytes of a file part: an image as PNG, data as it is.
std::string fileBytes(const os::Object* value) {
  if (auto* image = dynamic_cast<const os::ui::Image*>(value)) return image->pngData();
  if (auto* data = dynamic_cast<const os::Data*>(value)) return data->bytes();
  return {};
}

// The caller's parameters, with the signed common set over them when `signedSet`.
os::Ref<os::Dictionary> loaderParameters(const os::Dictionary* params, bool signedSet) {
  // Works on a copy, so the caller's dictionary never gains the signing fields.
  os::Ref<os::Dictionary> all = params ? params->copy() : os::Dictionary::make();
  if (signedSet) {
    os::Ref<os::Dictionary> common = KYUtil::getSign();
    // Set last, so a caller's entry named "t" or "sign", say, gives way to the signed one.
    for (const auto& [key, value] : *common) all->set(key, value);
  }
  return all;
}

// key=value pairs of the text and number entries joined by "&", values percent-encoded.
std::string loaderQuery(const os::Dictionary& params) {
  std::string query;
  for (const auto& [key, value] : params) {
    // Files cannot go into a query, so they are left out without an error.
    if (isFileValue(value.get())) continue;
    if (!query.empty()) query += '&';
    query += key + "=" + os::text::percentEncodeValue(os::textOf(value));
  }
  return query;
}

enum class LoaderKind { Data, Login, File };

// Sends one request for the three text loaders and gives none when the load fails. The kind
// decides three things: Login goes without the signed set, File without the "module" suffix, and
// Data alone carries the caller's cookie.
std::optional<os::net::LoadResult> runLoader(LoaderKind kind, const std::string& url, const std::string& method,
                                             const os::Dictionary* params, const std::optional<std::string>& cookie) {
  os::Ref<os::Dictionary> all = loaderParameters(params, kind != LoaderKind::Login);
  std::string query = loaderQuery(*all);
  os::net::Request request;
  request.timeout = kLoaderTimeout;
  if (method == "GET") {
    // The "?" is added without looking at the address, so `url` must come without a query of its
    // own.
    request.url = url + "?" + query;
  } else {
    request.method = "POST";
    request.url = url;
    // The module is repeated in the address of a Data or Login POST; it stays in the body as well.
    os::Ref<os::Object> module = all->object("module");
    if (kind != LoaderKind::File && module && !isFileValue(module.get()))
      request.url += "?module=" + os::text::percentEncodeValue(os::textOf(module));
    request.body = query;
  }
  if (kind == LoaderKind::Data)
    request.setHeader("Cookie", cookie.value_or(""));  // an empty value is sent as an empty header
  else
    request.cookies = &cookielessJar();
  return os::net::UrlLoader::load(request);
}

// Shapes a failed load like a server reply, so callers find the message under "error" in a
// dictionary either way.
os::Ref<os::Dictionary> failureReply(const char* text) {
  return os::Dictionary::make({{"error", os::String::make(text)}});
}

// --- The interface table.
struct InterfaceEntry {
  std::string name;
  std::string address;
  std::uint32_t addressValue = 0;
};
constexpr std::size_t kMaxInterfaces = 32;

// Guards interfaceTable(), which hands out a bare reference: hold this lock for as long as the
// reference is in use.
std::mutex& interfaceTableLock() {
  static std::mutex lock;
  return lock;
}
std::vector<InterfaceEntry>& interfaceTable() {
  static std::vector<InterfaceEntry> table;
  return table;
}

bool fullMatchOf(const std::optional<std::string>& text, const char* pattern) {
  // The empty text is refused here, so patterns that would accept it, such as "\d*", still need at
  // least one character.
  return text && !text->empty() && os::text::fullMatch(*text, pattern);
}

}  // namespace

std::string URLEncodedString(std::string_view text) { return os::text::percentEncodeReserved(text); }

void clearInterfaceTable() {
  std::lock_guard<std::mutex> guard(interfaceTableLock());
  interfaceTable().clear();
}

// Appends the device's active IPv4 interfaces to the table, one entry per run of equal names. It
// does not empty the table first, so call clearInterfaceTable() before it. When the query fails
// the table stays as it was.
void fillInterfaceTable() {
  os::device::InterfaceList list = os::device::ipv4Interfaces();
  if (list.failure == os::device::InterfaceList::Failure::Socket) {
    std::fprintf(stderr, "socket failed\n");
    return;
  }
  if (list.failure == os::device::InterfaceList::Failure::Ioctl) {
    std::fprintf(stderr, "ioctl error\n");
    return;
  }
  std::lock_guard<std::mutex> guard(interfaceTableLock());
  std::vector<InterfaceEntry>& table = interfaceTable();
  std::string lastName;
  for (const os::device::Ipv4Interface& record : list.interfaces) {
    // The limit counts entries already in the table, not just those added by this call.
    if (table.size() >= kMaxInterfaces) break;
    // Cuts an alias suffix: "en0:1" becomes "en0", and a name without ":" stays whole.
    std::string name = record.name.substr(0, record.name.find(':'));
    // Names compare as the system's 16-byte name fields.
    if (name.substr(0, 16) == lastName.substr(0, 16)) continue;
    // Remembered before the test for being up, so the aliases that directly follow an inactive
    // interface are skipped with it.
    lastName = name;
    if (!record.up) continue;
    table.push_back({name, record.address, record.addressValue});
  }
}

// --- Server side.

std::string KYUtil::timeText() {
  // Whole seconds, rounded down, as decimal text; it is both sent and hashed, so each signer below
  // takes it once and uses that same text for both.
  return std::to_string(static_cast<std::int64_t>(std::floor(os::clock().unixTime())));
}

std::string KYUtil::UtilMD5(std::string_view text) {
  // Upper-case digits matter: this text serves as the request signature and as the image cache's
  // file names, and both compare by exact text.
  return os::crypto::md5HexOfText(text, os::crypto::HexCase::Upper);
}

// Builds the common fields of a request from the current session. Without a user the set is empty;
// with a user but no token it holds "user_id" and "app_id" and is unsigned.
os::Ref<os::Dictionary> KYUtil::getSign() {
  os::Ref<os::Dictionary> set = os::Dictionary::make();
  // One copy of the session and the configuration: workers sign while the main thread logs in and
  // out and configures the facade again.
  const ReZuzIravurev::SigningValues values = ReZuzIravurev::defaultPlatform().signingValues();
  if (!values.userId) return set;
  set->setText("user_id", *values.userId);
  std::string appId = std::to_string(values.appId);
  set->setText("app_id", appId);
  if (!values.token) return set;
  set->setText("access_token", *values.token);
  std::string t = timeText();
  set->setText("t", t);
  // Joined without separators: user "7", app 12, token "ab", time "100" and key "k" give the text
  // "712ab100k". Changing the order changes the signature.
  set->setText("sign", UtilMD5(*values.userId + appId + *values.token + t + values.appKey));
  set->setText("channel_id", values.channelId);
  return set;
}

// Signs a list of one-entry dictionaries. An array is used because the signature depends on the
// order of the values, which the caller fixes by the order of the list.
os::Ref<os::Dictionary> KYUtil::signParameter(const os::Array& list) {
  const ReZuzIravurev::SigningValues values = ReZuzIravurev::defaultPlatform().signingValues();
  std::string t = timeText();
  os::Ref<os::Dictionary> result = os::Dictionary::make();
  std::string signing;
  for (const os::Ref<os::Object>& element : list) {
    auto* entry = os::as<os::Dictionary>(element);
    if (!entry || entry->count() == 0) continue;
    // Just the first entry of each dictionary counts; further ones are neither signed nor sent.
    const auto& [key, value] = entry->entries().front();
    // Values are joined without their keys: entries a=1 and b=2 contribute "12".
    signing += os::textOf(value);
    result->set(key, value);
  }
  signing += t + values.appKey;
  result->setText("t", t);
  // Lower-case digits here, unlike the upper-case signature of getSign().
  result->setText("sign", os::crypto::md5HexOfText(signing, os::crypto::HexCase::Lower));
  result->setText("channel_id", values.channelId);
  return result;
}

// Encrypts the text with AES-256 in CBC mode and returns the Base64 cipher text with the time that
// its initialisation vector was derived from. Gives null when the separator setting is empty or
// the encryption fails.
os::Ref<os::Dictionary> KYUtil::encryptData(const std::string& text, const std::string& key) {
  os::Settings& settings = os::Settings::instance();
  // Marked before the value is read or the log line below can mention the setting.
  settings.markSecret(kIvSeparatorSetting);
  std::string separator = settings.getString(kIvSeparatorSetting);
  if (separator.empty()) {
    os::log("KYUtil: encryptData needs the setting %s", kIvSeparatorSetting);
    return nullptr;
  }
  std::string t = timeText();
  std::string ivHex = os::crypto::md5HexOfText(t + separator + key, os::crypto::HexCase::Lower);
  // An MD5 in hex has 32 digits; the last 16, taken as characters, make up the 16 bytes of one AES
  // block.
  std::string iv = ivHex.substr(ivHex.size() - 16);
  std::optional<std::string> cipher = os::crypto::aes256CbcEncrypt(text, os::crypto::aes256Key(key), iv);
  if (!cipher) return nullptr;
  // "iv" carries the time, not the vector itself: the receiver repeats the hash above with the
  // same separator and key, so all three must match on both sides.
  return os::Dictionary::make({{"data", os::String::make(os::crypto::base64EncodeLines(*cipher))},
                               {"iv", os::String::make(t)}});
}

// Reacts to a reply code that means the login is no longer valid: it tells the player, closes the
// settings view by a notification and opens the login. Any other code does nothing.
void KYUtil::checkErrorCode(const os::Object* code) {
  if (KYReplyVerdict::ofCode(code) != 10004) return;
  // The toast is merely scheduled here and comes from the main run loop 0.3 seconds later, while
  // the notification and the login call below run at once.
  os::RunLoop::main().after(0.3, [] { KYScreens::current().toast("本次登录失效，请重新登录"); });
  os::NotificationCenter::defaultCenter().post(KYCloseSettingViewNotice);
  ReZuzIravurev::defaultPlatform().KyLoginEx(0);
}

// True when the URL has the same scheme, host, port and path as the configured account server
// followed by `path`. All four must agree, so another port or a longer path is enough for false.
bool KYUtil::isAccountServerAddress(const std::string& url, const std::string& path) {
  const std::size_t start = url.find("://");
  if (start == std::string::npos) return false;
  const std::size_t end = url.find_first_of("/?#", start + 3);
  // When nothing ends the authority, `end` is npos and the computed length is huge; substr cuts it
  // to the rest of the URL.
  const std::string_view authority = std::string_view(url).substr(start + 3, end - (start + 3));
  // Text before an "@" is user information and not the host, and URL readers differ on a
  // backslash, so both are refused before parsing.
  if (authority.find_first_of("\\@") != std::string_view::npos) return false;
  os::net::UrlParts target, wanted;
  if (!os::net::parseUrl(url, target) ||
      !os::net::parseUrl(os::Settings::instance().getString("platform.accountServer") + path, wanted))
    return false;
  return target.scheme == wanted.scheme && target.host == wanted.host && target.port == wanted.port &&
         target.path == wanted.path;
}

void KYUtil::appendUTF8Body(std::string& body, std::string_view text) { body.append(text); }

// Blocks until the reply is there or the load has failed. The result is the parsed JSON, a
// dictionary with "error" when the load failed, or null for an empty body.
os::Ref<os::Object> KYUtil::loadDataFromUrl(const std::string& url, const std::string& method,
                                            const os::Dictionary* params, const std::optional<std::string>& cookie) {
  std::optional<os::net::LoadResult> result = runLoader(LoaderKind::Data, url, method, params, cookie);
  if (!result) return failureReply("加载失败,请重试");
  os::Ref<os::Data> bytes = os::Data::make(std::move(result->body));
  return ParseJSONData(bytes.get(), false, {});
}

// The last parameter is ignored: a login request goes out with neither the caller's cookie nor the
// signed set.
os::Ref<os::Object> KYUtil::loadLoginDataFromUrl(const std::string& url, const std::string& method,
                                                 const os::Dictionary* params, const std::optional<std::string>&) {
  std::optional<os::net::LoadResult> result = runLoader(LoaderKind::Login, url, method, params, std::nullopt);
  if (!result) return failureReply("网络连接错误");
  os::Ref<os::Data> bytes = os::Data::make(std::move(result->body));
  return ParseJSONData(bytes.get(), false, {});
}

std::optional<std::string> KYUtil::loadFileContentFromUrl(const std::string& url, const std::string& method,
                                                          const os::Dictionary* params) {
  std::optional<os::net::LoadResult> result = runLoader(LoaderKind::File, url, method, params, std::nullopt);
  // An empty body counts as a failure, so a returned text has at least one byte.
  if (!result || result->body.empty()) return std::nullopt;
  return std::move(result->body);
}

// Uploads the parameters as a multipart form, text parts first and files after them, and returns
// the raw reply, or null when the load fails. All file parts are given the same `fileName` with
// ".png" added.
os::Ref<os::Data> KYUtil::loadImageDataFormUrl(const std::string& url, const os::Dictionary* params,
                                               const std::optional<std::string>& cookie, const std::string& fileName) {
  os::Ref<os::Dictionary> all = loaderParameters(params, true);
  const std::string boundary = kUploadBoundary;
  std::string body = "--" + boundary + "\r\n";
  // Points into the entries of `all`, which must stay unchanged until the files have been written.
  std::vector<const os::Dictionary::Entry*> files;
  for (const os::Dictionary::Entry& entry : *all) {
    if (isFileValue(entry.second.get())) {
      files.push_back(&entry);
      continue;
    }
    appendUTF8Body(body, "Content-Disposition: form-data; name=\"" + entry.first + "\"\r\n\r\n");
    appendUTF8Body(body, os::textOf(entry.second) + "\r\n");
    // Each text part ends by opening the next one, which is why a part starts directly with its
    // header.
    appendUTF8Body(body, "--" + boundary + "\r\n");
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto& [key, value] = *files[i];
    bool image = dynamic_cast<const os::ui::Image*>(value.get()) != nullptr;
    appendUTF8Body(body, "Content-Disposition: form-data; name=\"" + key + "\"; filename=\"" + fileName + ".png\"\r\n");
    appendUTF8Body(body, image ? "Content-Type: image/png\r\n" : "Content-Type: content/unknown\r\n");
    appendUTF8Body(body, "Content-Transfer-Encoding: binary\r\n\r\n");
    body += fileBytes(value.get());
    // The last file gets the closing boundary, with "--" at its end: of two files, the first (1 <
    // 2) opens another part and the second (2 < 2 fails) closes the form.
    appendUTF8Body(body, i + 1 < files.size() ? "\r\n--" + boundary + "\r\n" : "\r\n--" + boundary + "--\r\n");
  }
  os::net::Request request(url);
  request.method = "POST";
  request.timeout = kLoaderTimeout;
  request.body = std::move(body);
  // Must name the same boundary as the body, or the server cannot split the parts.
  request.setHeader("Content-type", "multipart/form-data; boundary=" + boundary);
  // The forum's uploads go in its session: the caller's cookie and no other (the jar stays out).
  if (cookie && !cookie->empty()) request.setHeader("Cookie", *cookie);
  request.cookies = &cookielessJar();
  std::optional<os::net::LoadResult> result = os::net::UrlLoader::load(request);
  if (!result) return nullptr;
  return os::Data::make(std::move(result->body));
}

// Parses bytes as JSON. Despite its name, `decrypt` just selects UTF-16 input instead of UTF-8,
// and the last parameter is unused. Null or empty input gives null.
os::Ref<os::Object> KYUtil::ParseJSONData(const os::Data* bytes, bool decrypt, const std::string&) {
  if (!bytes) return nullptr;
  std::string text;
  if (!decrypt) {
    text = bytes->bytes();
  } else {
    // UTF-16 with an optional byte-order mark; without one, little-endian (the device's order).
    const std::string& raw = bytes->bytes();
    std::size_t start = 0;
    bool bigEndian = false;
    if (raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFE && static_cast<unsigned char>(raw[1]) == 0xFF) {
      bigEndian = true;
      start = 2;
    } else if (raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFF &&
               static_cast<unsigned char>(raw[1]) == 0xFE) {
      start = 2;
    }
    std::u16string units;
    // Takes whole pairs, so an odd last byte is dropped.
    for (std::size_t i = start; i + 1 < raw.size(); i += 2) {
      auto a = static_cast<unsigned char>(raw[i]), b = static_cast<unsigned char>(raw[i + 1]);
      // The bytes 7B 00 give 0x007B, "{", in little-endian order; big-endian text has them as 00
      // 7B.
      units.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
    }
    text = os::toUtf8(units);
  }
  if (text.empty()) return nullptr;
  return os::parseJson(text);
}

// Inflates a complete zlib or gzip stream in memory. Gives null for no input, for damaged data and
// for a stream that stops before its end; partial output is never returned.
os::Ref<os::Data> KYUtil::uncompressData(const os::Data* bytes) {
  if (!bytes || bytes->size() == 0) return nullptr;
  const std::string& input = bytes->bytes();
  std::size_t fullLength = input.size();
  std::size_t halfLength = input.size() / 2;
  // A one-byte input would give a step of 0, and the buffer could then never grow.
  if (halfLength == 0) halfLength = 1;
  // Starts at one and a half times the input and grows by half the input: 100 bytes in means 150,
  // then 200, then 250.
  std::string output(fullLength + halfLength, '\0');

  z_stream stream{};
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream.avail_in = static_cast<uInt>(input.size());
  // 15 allows the largest window, and adding 32 makes zlib detect a zlib or gzip header by itself.
  if (inflateInit2(&stream, 15 + 32) != Z_OK) return nullptr;
  bool done = false;
  while (!done) {
    if (stream.total_out >= output.size()) output.resize(output.size() + halfLength);
    // Worked out anew in each round, because resize() may have moved the buffer.
    stream.next_out = reinterpret_cast<Bytef*>(output.data() + stream.total_out);
    stream.avail_out = static_cast<uInt>(output.size() - stream.total_out);
    int status = inflate(&stream, Z_SYNC_FLUSH);
    if (status == Z_STREAM_END) {
      done = true;
    } else if (status != Z_OK) {
      // Z_BUF_ERROR with input left means the stream stopped short: an error as well.
      inflateEnd(&stream);
      return nullptr;
    }
  }
  // Cuts off the unused tail, which would otherwise follow the data as zero bytes.
  output.resize(stream.total_out);
  if (inflateEnd(&stream) != Z_OK) return nullptr;
  return os::Data::make(std::move(output));
}

namespace {

// A plain file name: no folder part, not "." or "..", nothing hidden.
bool isPlainFileName(const std::string& name) {
  // The test for empty comes first because front() needs a character. The leading dot covers ".",
  // ".." and hidden names at once.
  return !name.empty() && name.find('/') == std::string::npos && name.find('\0') == std::string::npos &&
         name.front() != '.';
}

}  // namespace

// Makes sure the folder exists and sets its mode to owner-only, also when it was there before.
// Parents made on the way do not get that mode here. The result tells whether the folder exists,
// not whether the mode was set.
bool KYUtil::makePrivateFolder(const std::string& path) {
  if (!os::isDirectory(path) && !os::createDirectories(path)) return false;
  ::chmod(path.c_str(), 0700);
  return true;
}

// Saves a value as JSON text inside a property list, in a file of the documents folder. `name` is
// both the file name and the key inside, so RemoveInfoFrom() must be given the same one. Failures
// return without a result, leaving no new file.
void KYUtil::StorageInfo(const os::Object* object, const std::string& name) {
  if (!isPlainFileName(name)) {
    os::log("KYUtil: StorageInfo refuses a name that is no plain file name");
    return;
  }
  std::optional<std::string> json = os::serializeJson(object);
  if (!json) return;
  os::PlistValue archive = os::PlistValue::dictionary();
  archive.set(name, os::PlistValue::string(*json));
  os::Ref<os::Object> value = os::fromPlist(archive);
  std::optional<std::string> xml = os::plistXml(value.get());
  if (!xml) return;
  std::string folder = os::Paths::instance().documents();
  if (!makePrivateFolder(folder)) return;
  os::writeFileAtomically(folder + "/" + name, xml->data(), xml->size(), 0600);
}

// Reads back what StorageInfo() saved; despite its name it deletes nothing. A missing file,
// another format or a missing key gives null.
os::Ref<os::Object> KYUtil::RemoveInfoFrom(const std::string& name) {
  if (!isPlainFileName(name)) return nullptr;
  std::string bytes;
  if (!os::readFile(os::Paths::instance().documents() + "/" + name, bytes)) return nullptr;
  os::Ref<os::Object> archive = os::parsePlist(bytes.data(), bytes.size());
  auto* dictionary = os::as<os::Dictionary>(archive);
  if (!dictionary) return nullptr;
  auto* text = os::as<os::String>(dictionary->object(name));
  if (!text) return nullptr;
  return os::parseJson(text->utf8());
}

os::net::Reachability::Status KYUtil::netWorkCheck() {
  // The watcher is made on first use and lives as long as the process.
  return os::net::Reachability::shared().refresh();
}

// Like netWorkCheck(), but also shows a toast when there is no connection, so it suits calls made
// for the player rather than background checks.
os::net::Reachability::Status KYUtil::currentNetworkStatus() {
  os::net::Reachability::Status status = netWorkCheck();
  if (status == os::net::Reachability::Status::NotReachable) KYScreens::current().toast("网络连接错误");
  return status;
}

// --- Device information.

std::string KYUtil::getDeviceIPAdress() {
  // Emptied first because the fill appends; old addresses would otherwise stay in front.
  clearInterfaceTable();
  fillInterfaceTable();
  std::lock_guard<std::mutex> guard(interfaceTableLock());
  const std::vector<InterfaceEntry>& table = interfaceTable();
  // Takes the second entry, so at least two active interfaces are needed; otherwise, or after a
  // failed query, the result is the text "(null)" and not an empty one.
  return table.size() > 1 ? table[1].address : "(null)";
}

// The stand-in phone is never jailbroken: there is nothing to probe.
bool KYUtil::isJailbroken() { return false; }

std::optional<std::string> KYUtil::getMacAddress() {
  std::string name = os::device::primaryInterface();
  // Falls back to "en0" when the system names no primary interface.
  os::device::HardwareAddress address = os::device::hardwareAddress(name.empty() ? "en0" : name);
  switch (address.failure) {
    case os::device::HardwareAddress::Failure::None:
      return address.text();
    case os::device::HardwareAddress::Failure::NoSuchInterface:
      std::fprintf(stderr, "Error: if_nametoindex error/n");
      return std::nullopt;
    case os::device::HardwareAddress::Failure::Query:
      std::fprintf(stderr, "Error: sysctl, take 1/n");
      return std::nullopt;
  }
  // Reached just for a failure value outside the cases above.
  return std::nullopt;
}

os::Ref<os::Dictionary> KYUtil::getAPPInfo() {
  os::Ref<os::Dictionary> info = os::cast<os::Dictionary>(os::fromJson(os::mainBundleInfo()));
  // Never null, so callers can look up keys without a test.
  return info ? info : os::Dictionary::make();
}

std::int64_t KYUtil::getTimes() { return static_cast<std::int64_t>(std::floor(os::clock().unixTime())); }

std::string KYUtil::getOSVersion() { return os::device::current().systemVersion; }

std::string KYUtil::getDevice() { return os::device::current().machine; }

std::optional<std::string> KYUtil::getTelephonyOperators() { return os::device::current().carrier; }

std::optional<std::string> KYUtil::getIdfa() {
  // Systems before 6.0 get none without the identifier being asked for.
  if (os::device::current().systemVersionNumber() < 6.0) return std::nullopt;
  return os::device::advertisingIdentifier();
}

// Gives the vendor identifier when there is one, else a made-up one kept in the user defaults, so
// later calls return the same text.
std::string KYUtil::uuid() {
  if (std::optional<std::string> vendor = os::device::vendorIdentifier()) return *vendor;
  os::UserDefaults& defaults = os::UserDefaults::standard();
  if (std::optional<std::string> kept = defaults.stringForKey("SELFUUID"); kept && !kept->empty()) return *kept;
  std::string made = os::device::makeUuid();
  defaults.setString("SELFUUID", made);
  // Written out at once, so that the identifier is not lost if the process ends soon after.
  defaults.synchronize();
  return made;
}

std::string KYUtil::sharedDeviceId() { return os::device::sharedDeviceIdentifier(); }

// --- Validators and checks.

bool KYUtil::validateEmail(const std::optional<std::string>& text) {
  if (!text) return false;
  // Counted in UTF-16 units, so a character outside the basic plane takes two of the 50.
  std::size_t length = os::utf16Length(*text);
  return length >= 1 && length <= 50 && fullMatchOf(text, "\\w+([-+.]\\w+)*@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*");
}

// Accepts eleven digits: a three-digit prefix from the list and eight more. In the 15x branch 154
// is excluded.
bool KYUtil::validateTel(const std::optional<std::string>& text) {
  // The 18x branch takes 180 and 185-189 only (a comma is no digit).
  return fullMatchOf(text, "^((13[0-9])|(147)|(15[^4,\\D])|(18[05-9]))\\d{8}$");
}

// Digits alone, of any length from one up.
bool KYUtil::validateSecurityCode(const std::optional<std::string>& text) { return fullMatchOf(text, "^\\d*$"); }

bool KYUtil::validateNickname(const std::optional<std::string>& text) {
  // Allows word characters and the Chinese characters of the given range; spaces and punctuation
  // fail.
  return fullMatchOf(text, "^[\\u4e00-\\u9fa5\\w]+$");
}

// Source type 1 needs a camera; without one the player is told to choose another way. Other types
// pass unchecked.
bool KYUtil::checkDeviceValid(int sourceType) {
  if (sourceType == 1 && !os::device::current().camera) {
    KYScreens::current().toast("您的设备没有照相机功能，请选择其它方式");
    return false;
  }
  return true;
}

// Measures the image as PNG, the form in which uploads send it, so each call encodes it once.
// Exactly 2000000 bytes is already too large.
bool KYUtil::checkUploadImageIsValidSize(const os::ui::Image& image) { return image.pngData().size() < 2000000; }

// --- Text, date and UI helpers.

bool KYUtil::isEmptyOrNull(const std::optional<std::string>& text) {
  // Text of nothing but spaces and line breaks counts as empty.
  return !text || os::text::trimWhitespaceAndNewlines(*text).empty();
}

bool KYUtil::isPureInt(const std::optional<std::string>& text) { return text && os::text::isPureInt(*text); }

std::optional<std::string> KYUtil::trimText(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return os::text::trimWhitespaceAndNewlines(*text);
}

// Measures text by the non-zero bytes of its UTF-16 units and, despite its name, parses no number.
// "a中" gives 3: 0x0061 has one such byte and 0x4E2D has two.
int KYUtil::convertToInt(const std::optional<std::string>& text) {
  if (!text) return 0;
  int length = 0;
  for (char16_t unit : os::toUtf16(*text)) length += ((unit & 0xFF) != 0) + ((unit >> 8) != 0);
  return length;
}

std::string KYUtil::getDateFromtimes(std::int64_t unixSeconds) { return os::text::localDateTime(unixSeconds); }

std::string KYUtil::getDateStringNoYear(std::int64_t unixSeconds) {
  return os::text::localDateTimeNoYear(unixSeconds);
}

void KYUtil::postKeyboardNeedHideNofificationWithFirstResponder(const void* view) {
  // Posts when the platform asks for it; `view` goes along as the notification's object.
  if (ReZuzIravurev::defaultPlatform().KYShouldPostKeyboardDismissNotification())
    os::NotificationCenter::defaultCenter().post(kKyKeyboardNeedDismissNotification, view);
}
