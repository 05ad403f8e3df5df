/*
 * Builds the account models from key-value dictionaries. The constructors read their fields
 * through two helpers that turn a null dictionary into empty text or 0, so those models can be
 * built from null, while the last-login record refuses it. KYLoginInfo also turns its list of
 * games into KYUserGame objects.
 */
#include "REZuzIravurev/Core/KYAccountModels.h"

#include "os/foundation/Log.h"

namespace {

std::string modelText(const os::Dictionary* dictionary, std::string_view key) {
  return dictionary ? os::textOf(dictionary->object(key)) : std::string();
}

// A null dictionary gives the same 0 as a stored 0, so callers cannot tell the two apart.
std::int32_t modelInt(const os::Dictionary* dictionary, std::string_view key) {
  return dictionary ? os::intValue(dictionary->object(key)) : 0;
}

}  // namespace

KYUserGame::KYUserGame(const os::Dictionary* d) {
  setAppID(modelInt(d, "appId"));
  setDescriptionInfo(modelText(d, "description"));
  setIcon(modelText(d, "icon"));
  setUserID(modelInt(d, "userId"));
}

// With appID 7, userID 9 and empty texts the result is "-[KYUserGame description] : {appID : 7,
// descriptionInfo : , icon : , userID : 9}".
std::string KYUserGame::description() const {
  return os::format("%s : {appID : %d, descriptionInfo : %s, icon : %s, userID : %d}", "-[KYUserGame description]",
                    appID(), descriptionInfo().c_str(), icon().c_str(), userID());
}

KYLoginInfo::KYLoginInfo(const os::Dictionary* d) {
  setAccessToken(modelText(d, "access_token"));
  setEmail(modelText(d, "email"));
  setMobileNumber(modelText(d, "mobile_number"));
  setSource(modelInt(d, "source"));
  setTempAccount(modelText(d, "temp_account"));
  setUserAccount(modelText(d, "user_account"));
  setUserCredit(modelInt(d, "user_credit"));
  setUserGameArray(d ? os::as<os::Array>(d->object("user_games")) : nullptr);
  setUserID(modelInt(d, "user_id"));
  setUserImageURL(modelText(d, "user_imageUrl"));
  setUserName(modelText(d, "user_name"));
  setRecoveryCode(modelText(d, "recovery_code"));
}

void KYLoginInfo::setUserGameArray(const os::Array* games) {
  // An array equal to the held one changes nothing, so the game objects already built are kept.
  if (games && heldGames_ && games->isEqual(*heldGames_)) return;
  userGameArray_.clear();
  // Holds a copy, so later changes to the caller's array do not alter what the next call compares
  // with. Null empties both the list and the copy.
  heldGames_ = games ? games->copy() : nullptr;
  if (!games) return;
  for (const os::Ref<os::Object>& game : *games)
    userGameArray_.push_back(os::make<KYUserGame>(os::as<os::Dictionary>(game)));
}

// Reads the same keys as KYLoginInfo except "recovery_code", so a key renamed in one has to be
// renamed in the other.
KYUser::KYUser(const os::Dictionary* d) {
  setUserGameArray(d ? os::cast<os::Array>(d->object("user_games")) : nullptr);
  setAccessToken(modelText(d, "access_token"));
  setEmail(modelText(d, "email"));
  setMobileNumber(modelText(d, "mobile_number"));
  setSource(modelInt(d, "source"));
  setTempAccount(modelText(d, "temp_account"));
  setUserAccount(modelText(d, "user_account"));
  setUserCredit(modelInt(d, "user_credit"));
  setUserID(modelInt(d, "user_id"));
  setUserImageURL(modelText(d, "user_imageUrl"));
  setUserName(modelText(d, "user_name"));
}

os::Ref<KyLastLoginUserInfo> KyLastLoginUserInfo::initWithDictionary(const os::Dictionary* d) {
  // Null instead of an empty record lets a caller tell a missing dictionary from one with empty
  // fields.
  if (!d) return nullptr;
  os::Ref<KyLastLoginUserInfo> info(new KyLastLoginUserInfo());
  // The uid is stored under "userId" and kept as text, unlike the integer user ids of the models
  // above.
  info->setUid(modelText(d, "userId"));
  info->setUserType(modelText(d, "userType"));
  info->setUserName(modelText(d, "userName"));
  info->setNickName(modelText(d, "nickName"));
  return info;
}
