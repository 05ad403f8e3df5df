#pragma once
// The user's forum profile, from the reply of the forum's "profile" module: created empty and
// filled by updateWithDictionary.
#include <optional>
#include <string>

#include "os/values/Value.h"

class KYDiscuzPersonalStore : public os::Object {
 public:
  static os::Ref<KYDiscuzPersonalStore> make() { return os::make<KYDiscuzPersonalStore>(); }

  // NO for no reply (nothing changes), YES otherwise: the credits and the user's details of
  // the reply's Variables; a reply without them leaves the credits and online time "0".
  bool updateWithDictionary(const os::Dictionary* reply);
  // NO for a missing value, null, empty text, "null", "(null)" and "<null>".
  static bool stringIsLegal(const os::Object* value);

  std::optional<std::string> stringUserName;
  std::optional<std::string> stringUserAvatar;
  std::optional<std::string> stringUserGroup;
  std::optional<std::string> stringReqDate;  // registration date
  std::optional<std::string> stringOnlineTime;
  std::optional<std::string> stringLastViDate;
  std::optional<std::string> stringLastPuDate;
  std::optional<std::string> stringCredits;
  std::optional<std::string> stringCoupon;  // the credit titled "沃券"
  std::optional<std::string> stringWoZhua;  // "沃爪"
  std::optional<std::string> stringCoin;    // "银币"
  // Every credit as {keyName: title, keyCredit: count}, the total credits ("积分") last.
  os::Ref<os::Array> arrayGolds;
};
