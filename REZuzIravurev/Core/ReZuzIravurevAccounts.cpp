// The facade's remembered accounts: the shared list on the platform's pasteboard and the per-user
// records in the defaults, with their tokens in the keychain.
#include <charconv>

#include "REZuzIravurev/Core/KYAccountModels.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Utility/KYKeychain.h"
#include "os/device/Pasteboard.h"
#include "os/foundation/Log.h"
#include "os/foundation/PropertyList.h"
#include "os/foundation/UserDefaults.h"
#include "os/values/ValueConversion.h"

namespace {

constexpr const char kAccountPasteboard[] = "com.tarvo.pboard.private";
constexpr const char kAccountListType[] = "com.tarvo.sdk.userInfos";
constexpr const char kUserIdKey[] = "KR_Platform_UserID";
constexpr const char kUserTypeKey[] = "KR_Platform_UserType";
constexpr const char kUserNameKey[] = "KR_Platform_UserName";
constexpr const char kNickNameKey[] = "KR_Platform_NickName";
constexpr const char kTokenKey[] = "KR_Platform_Token";
constexpr const char kRecordPrefix[] = "KR_Platform_";
// Same text as kTokenKey but another role: this names the keychain service, kTokenKey the field
// inside a record.
constexpr const char kTokenService[] = "KR_Platform_Token";

// A user id as the stores take it: 1 to 19 decimal digits within a 64-bit integer, as the login
// writes every id it accepts.
std::optional<long long> decimalUserId(std::string_view text) {
  // The largest 64-bit value, 9223372036854775807, has 19 digits. A larger 19-digit text still
  // passes here and is refused by from_chars as out of range.
  if (text.empty() || text.size() > 19) return std::nullopt;
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so "7a" gives 7 with `end` before
  // the "a", and the end check refuses it. It would accept "-7", hence the test for a sign.
  if (error != std::errc() || end != text.data() + text.size() || text.front() == '-' || text.front() == '+')
    return std::nullopt;
  return value;
}

bool sameUser(const os::Object* entry, std::optional<long long> userId) {
  auto* dictionary = dynamic_cast<const os::Dictionary*>(entry);
  // Without the test of userId, two unreadable ids would match, since two empty optionals compare
  // equal, and removeFirstOf() could then delete an unrelated entry.
  if (!dictionary || !userId) return false;
  auto* id = os::as<os::String>(dictionary->object(kUserIdKey));
  return id && decimalUserId(id->utf8()) == userId;
}

// The stored list: the array itself or its serialised property list; anything else is empty.
os::Ref<os::Array> listOf(const os::Ref<os::Object>& stored) {
  os::Ref<os::Object> value = stored;
  if (auto* data = os::as<os::Data>(stored)) value = os::parsePlist(data->bytes().data(), data->size());
  os::Ref<os::Array> list = os::cast<os::Array>(value);
  // Hands out a copy, so callers can insert and remove without changing the stored array, and
  // never null: a missing value or one of another type becomes an empty list.
  return list ? list->copy() : os::Array::make();
}

std::unique_ptr<os::device::Pasteboard> accountPasteboard() {
  return os::device::Pasteboard::named(kAccountPasteboard, true);
}

// Changes the list in one read-modify-write under the pasteboard's lock.
void changeAccountList(const std::function<void(os::Array&)>& change) {
  std::unique_ptr<os::device::Pasteboard> board = accountPasteboard();
  if (!board) return;
  // The list goes back as a plain array even when it was read as a serialised property list.
  board->update(kAccountListType, [&](const os::Ref<os::Object>& current) -> os::Ref<os::Object> {
    os::Ref<os::Array> list = listOf(current);
    change(*list);
    return list;
  });
}

// Removes at most one entry. updateAccountList() calls it before each insert, which keeps an
// account with a decimal id from being listed twice.
void removeFirstOf(os::Array& list, std::optional<long long> userId) {
  for (std::size_t i = 0; i < list.count(); ++i) {
    if (sameUser(list.at(i).get(), userId)) {
      list.removeAt(i);
      return;
    }
  }
}

// Adds the values in order until the first missing one.
void addUntilMissing(os::Dictionary& out, std::initializer_list<std::pair<const char*, std::optional<std::string>>> values) {
  // The order of the values matters: with the user name missing, {id, type, user name, nick name}
  // ends after the type, even when a nick name is set.
  for (const auto& [key, value] : values) {
    if (!value) return;
    out.setText(key, *value);
  }
}

// User id "42" gives "KR_Platform_42", used both as the defaults key and as the keychain key.
// Callers check for decimal text first, so the result cannot equal a field name such as
// kUserIdKey.
std::string recordKey(const std::string& userId) { return kRecordPrefix + userId; }

}  // namespace

os::Ref<os::Array> ReZuzIravurev::readAccountList() {
  std::unique_ptr<os::device::Pasteboard> board = accountPasteboard();
  // With no pasteboard, listOf() receives null and returns an empty list, so callers need no null
  // check.
  return listOf(board ? board->value(kAccountListType) : nullptr);
}

void ReZuzIravurev::updateAccountList() {
  os::Ref<os::Dictionary> entry = os::Dictionary::make();
  addUntilMissing(*entry, {{kUserIdKey, loginUin()},
                           {kUserTypeKey, std::to_string(getCurrentLoginType())},
                           {kUserNameKey, userName()},
                           {kNickNameKey, nickName()}});
  std::optional<long long> userId = loginUin() ? decimalUserId(*loginUin()) : std::nullopt;
  changeAccountList([&](os::Array& list) {
    // The old entry goes before the new one is put in front: user 7 logging in turns [5, 7, 9]
    // into [7, 5, 9].
    removeFirstOf(list, userId);
    list.insert(0, entry);
  });
}

void ReZuzIravurev::deleteAccount(const std::string& userId) {
  // An id that is not decimal text matches nothing, and the list is written back with the same
  // entries.
  changeAccountList([&](os::Array& list) { removeFirstOf(list, decimalUserId(userId)); });
}

void ReZuzIravurev::clearAccount() {
  // Empties only the shared list; the per-user records and their tokens stay until delUserInfo().
  changeAccountList([](os::Array& list) { list.clear(); });
}

os::Ref<os::Dictionary> ReZuzIravurev::getUserInfoByUid(const std::string& userId) {
  std::optional<long long> id = decimalUserId(userId);
  os::Ref<os::Array> list = readAccountList();
  for (const os::Ref<os::Object>& entry : *list)
    if (sameUser(entry.get(), id)) return os::cast<os::Dictionary>(entry);
  return nullptr;
}

os::Ref<KyLastLoginUserInfo> ReZuzIravurev::KyGetLastLoginUserInfo() {
  os::Ref<os::Array> list = readAccountList();
  auto* first = os::as<os::Dictionary>(list->at(0));
  if (!first) return nullptr;
  // Keeps a missing key apart from an empty text, because addUntilMissing() below stops at the
  // former and not at the latter.
  auto text = [&](const char* key) -> std::optional<std::string> {
    os::Ref<os::Object> value = first->object(key);
    if (!value) return std::nullopt;
    return os::textOf(value);
  };
  os::Ref<os::Dictionary> info = os::Dictionary::make();
  // Not the order of the stored entry: the nick name comes second here, so an entry without one
  // passes on only its user type.
  addUntilMissing(*info, {{"userType", text(kUserTypeKey)},
                          {"nickName", text(kNickNameKey)},
                          {"userName", text(kUserNameKey)},
                          {"userId", text(kUserIdKey)}});
  return KyLastLoginUserInfo::initWithDictionary(info.get());
}

void ReZuzIravurev::saveUserInfo(const std::string& userId) {
  if (!decimalUserId(userId)) return;
  const std::string key = recordKey(userId);
  os::Ref<os::Dictionary> record = os::Dictionary::make();
  // The token stands second, so a session without one leaves a record holding just the user id,
  // with no names.
  addUntilMissing(*record, {{kUserIdKey, loginUin()}, {kTokenKey, sessionId()}, {kUserNameKey, userName()},
                            {kNickNameKey, nickName()}});
  // The token goes to the keychain; the defaults keep the rest.
  if (os::Ref<os::Object> token = record->object(kTokenKey)) {
    KYKeychain::writeValueToKeychain(os::textOf(token), key, std::string(kTokenService), true, nullptr);
    record->remove(kTokenKey);
  } else {
    // No token reached the record, so one kept from an earlier session has to go; readUserInfo()
    // would otherwise return it with this record.
    KYKeychain::deleteItemInKeychainForKey(key, std::string(kTokenService), nullptr);
  }
  std::optional<os::PlistValue> plist = os::toPlist(record.get());
  if (!plist) return;
  os::UserDefaults& defaults = os::UserDefaults::standard();
  defaults.setObject(key, *plist);
  defaults.synchronize();
}

os::Ref<os::Dictionary> ReZuzIravurev::readUserInfo(const std::string& userId) {
  if (!decimalUserId(userId)) return nullptr;
  const std::string key = recordKey(userId);
  os::UserDefaults& defaults = os::UserDefaults::standard();
  std::optional<os::PlistValue> stored = defaults.objectForKey(key);
  if (!stored || !stored->isDictionary()) return nullptr;
  os::Ref<os::Dictionary> record = os::cast<os::Dictionary>(os::fromPlist(*stored));
  if (!record) return nullptr;

  // A record of an older version still holds its token: it moves to the keychain.
  if (os::Ref<os::Object> legacy = record->object(kTokenKey)) {
    // The defaults lose their copy only after the keychain has accepted the token. When the write
    // fails, the stored record stays as it was and the next read tries again.
    if (KYKeychain::writeValueToKeychain(os::textOf(legacy), key, std::string(kTokenService), true, nullptr)) {
      record->remove(kTokenKey);
      if (std::optional<os::PlistValue> plist = os::toPlist(record.get())) {
        defaults.setObject(key, *plist);
        defaults.synchronize();
      }
    }
    // Goes back into the copy in memory only, as the fallback when the keychain fetch below
    // returns nothing.
    record->set(kTokenKey, legacy);
  }

  // The token takes its place after the user id.
  std::optional<std::string> token =
      KYKeychain::fetchValueInKeychainForKey(key, std::string(kTokenService), nullptr);
  if (!token && !record->contains(kTokenKey)) return record;
  os::Ref<os::Dictionary> ordered = os::Dictionary::make();
  for (const auto& [name, value] : *record) {
    if (name == kTokenKey) continue;
    ordered->set(name, value);
    // The keychain's token wins over the record's own. A stored {id, user name, nick name} comes
    // back as {id, token, user name, nick name}; a record without a user id comes back without a
    // token.
    if (name == kUserIdKey) ordered->set(kTokenKey, token ? os::Ref<os::Object>(os::String::make(*token)) : record->object(kTokenKey));
  }
  return ordered;
}

// Removes the defaults record and the keychain token together. The account's entry in the shared
// list is separate and needs deleteAccount().
void ReZuzIravurev::delUserInfo(const std::string& userId) {
  if (!decimalUserId(userId)) return;
  const std::string key = recordKey(userId);
  os::UserDefaults& defaults = os::UserDefaults::standard();
  defaults.removeObject(key);
  defaults.synchronize();
  KYKeychain::deleteItemInKeychainForKey(key, std::string(kTokenService), nullptr);
}
