#pragma once
// The SDK's toolbox, class operations only: the two signing recipes of account-server requests
// and the MD5 text they rest on, an encryption helper, the expired-login handling, the
// synchronous loaders (worker threads), JSON parsing, zlib inflation, a small JSON file store, the
// network check every request passes first, what the SDK knows about the device, the input
// validators and small text helpers.
//
// Values are the kit's value objects: parameter dictionaries hold strings, numbers, data and
// images (os::ui::Image), in their own order; replies are what os::fromJson makes of the JSON.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "os/net/Reachability.h"
#include "os/values/Value.h"

namespace os::ui {
class Image;
}

// The string extension: percent-encodes every character that may not stand in an address and
// also U+FFFC = , ! $ & ' ( ) * + ; @ ? LF " < > # TAB space : and /, over the UTF-8 bytes.
std::string URLEncodedString(std::string_view text);

// The process-wide table of up IPv4 interfaces behind getDeviceIPAdress.
void clearInterfaceTable();
void fillInterfaceTable();

class KYUtil {
 public:
  KYUtil() = delete;

  // --- Server side.
  // {user_id, app_id, access_token, t, sign (upper-case MD5), channel_id}, cut at the first
  // missing value: empty while nobody is logged in.
  static os::Ref<os::Dictionary> getSign();
  // `list` holds one-entry dictionaries in signing order; the result holds every entry plus t,
  // sign (lower-case MD5 of the values, t and the key) and channel_id.
  static os::Ref<os::Dictionary> signParameter(const os::Array& list);
  // Upper-case MD5 of the text's UTF-8 bytes up to its first zero byte.
  static std::string UtilMD5(std::string_view text);
  // {data: Base64 in lines of 64, iv: the time text} of AES-256-CBC over the text; none while the
  // setting "platform.ivSeparator" is not given.
  static os::Ref<os::Dictionary> encryptData(const std::string& text, const std::string& key);
  // 10004 (as text or number): closes the open SDK page now, toasts after 0.3 s and starts a
  // new login. Every other code does nothing.
  static void checkErrorCode(const os::Object* code);
  // Whether `url` is the account server's base + `path`: scheme, host, port and path compared
  // exactly, and read as the web engine reads it, so an authority holding a backslash (where the
  // engine ends the host) or user info ("name@") names no address of the server.
  static bool isAccountServerAddress(const std::string& url, const std::string& path);
  static void appendUTF8Body(std::string& body, std::string_view text);

  // Synchronous loaders (any thread but the main one, which they would block for up to 5 s).
  // The signed common set joins the parameters; a transport failure gives {error: "加载失败,请重试"}.
  static os::Ref<os::Object> loadDataFromUrl(const std::string& url, const std::string& method,
                                             const os::Dictionary* params,
                                             const std::optional<std::string>& cookie);
  // The parameters as given, no cookie; a transport failure gives {error: "网络连接错误"}.
  static os::Ref<os::Object> loadLoginDataFromUrl(const std::string& url, const std::string& method,
                                                  const os::Dictionary* params,
                                                  const std::optional<std::string>& cookie);
  // The reply body as text (none on a transport failure or an empty body).
  static std::optional<std::string> loadFileContentFromUrl(const std::string& url, const std::string& method,
                                                           const os::Dictionary* params);
  // A multipart POST of the parameters and the signed set, the image or data entry as the file
  // `fileName`.png; the reply bytes, none on a transport failure. The Cookie header is `cookie`
  // (the forum's session) and nothing of any jar.
  static os::Ref<os::Data> loadImageDataFormUrl(const std::string& url, const os::Dictionary* params,
                                                const std::optional<std::string>& cookie,
                                                const std::string& fileName);
  // The bytes as UTF-8 (`decrypt` off) or UTF-16 text parsed as JSON; none for empty text or
  // invalid JSON (also JSON nested deeper than os::kMaxJsonDepth). `key` plays no part.
  static os::Ref<os::Object> ParseJSONData(const os::Data* bytes, bool decrypt, const std::string& key);
  // zlib or gzip; none for empty input or any inflater error.
  static os::Ref<os::Data> uncompressData(const os::Data* bytes);
  // Makes the folder (and missing parents) when it is missing and keeps it private to the user
  // (0700): the kit's caches and stores hold pictures and data of the player. False when it is
  // no folder afterwards.
  static bool makePrivateFolder(const std::string& path);
  // The object's JSON kept in Documents/`name` (0600 in a 0700 folder); `name` must be a plain
  // file name.
  static void StorageInfo(const os::Object* object, const std::string& name);
  // What StorageInfo kept under `name` (nothing is removed); none when absent.
  static os::Ref<os::Object> RemoveInfoFrom(const std::string& name);

  static os::net::Reachability::Status netWorkCheck();
  // The same; with no network it first toasts "网络连接错误".
  static os::net::Reachability::Status currentNetworkStatus();

  // --- Device information.
  // The address of the interface table's second entry; "(null)" when there is none.
  static std::string getDeviceIPAdress();
  static bool isJailbroken();
  // The primary interface's hardware address as 12 upper-case hex digits; none on failure.
  static std::optional<std::string> getMacAddress();
  static os::Ref<os::Dictionary> getAPPInfo();
  static std::int64_t getTimes();
  static std::string getOSVersion();
  static std::string getDevice();
  static std::optional<std::string> getTelephonyOperators();
  static std::optional<std::string> getIdfa();
  static std::string uuid();
  static std::string sharedDeviceId();

  // --- Validators and checks (no text: false).
  static bool validateEmail(const std::optional<std::string>& text);
  static bool validateTel(const std::optional<std::string>& text);
  static bool validateSecurityCode(const std::optional<std::string>& text);
  static bool validateNickname(const std::optional<std::string>& text);
  // Image-picker source types: 0 photo library, 1 camera, 2 saved photos. The camera on a device
  // without one toasts and gives false.
  static bool checkDeviceValid(int sourceType);
  static bool checkUploadImageIsValidSize(const os::ui::Image& image);

  // --- Text, date and UI helpers.
  static bool isEmptyOrNull(const std::optional<std::string>& text);
  static bool isPureInt(const std::optional<std::string>& text);
  static std::optional<std::string> trimText(const std::optional<std::string>& text);
  // Display length: each UTF-16 unit counts its non-zero bytes (ASCII 1, most ideographs 2).
  static int convertToInt(const std::optional<std::string>& text);
  static std::string getDateFromtimes(std::int64_t unixSeconds);
  static std::string getDateStringNoYear(std::int64_t unixSeconds);
  // Posts kKyKeyboardNeedDismissNotification with `view` as sender when the facade asks for it.
  static void postKeyboardNeedHideNofificationWithFirstResponder(const void* view);

  // The time text: whole Unix seconds of the process clock, rounded down.
  static std::string timeText();
};
