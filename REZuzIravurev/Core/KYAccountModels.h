#pragma once
// The account data of the account server's replies and of the remembered-account list, each built
// from a string-keyed dictionary: KYLoginInfo (a login reply), KYUser (the same profile as the
// account centre shows it), KYUserGame (one game of a user) and KyLastLoginUserInfo (the last
// account that logged in on this device). A missing text reads empty, a missing number 0.
#include <cstdint>
#include <string>
#include <vector>

#include "os/values/Value.h"

// A read-write property: `name()` and `setSetter(value)`.
#define KY_MODEL_PROPERTY(Type, name, Setter)          \
 public:                                               \
  const Type& name() const { return name##_; }         \
  void set##Setter(Type value) { name##_ = std::move(value); } \
                                                       \
 private:                                              \
  Type name##_{};

class KYUserGame : public os::Object {
 public:
  explicit KYUserGame(const os::Dictionary* dictionary);
  // "-[KYUserGame description] : {appID : %d, descriptionInfo : %@, icon : %@, userID : %d}".
  std::string description() const override;

  KY_MODEL_PROPERTY(std::int32_t, appID, AppID)
  KY_MODEL_PROPERTY(std::string, descriptionInfo, DescriptionInfo)
  KY_MODEL_PROPERTY(std::string, icon, Icon)
  KY_MODEL_PROPERTY(std::int32_t, userID, UserID)
};

class KYLoginInfo : public os::Object {
 public:
  explicit KYLoginInfo(const os::Dictionary* dictionary);

  const std::vector<os::Ref<KYUserGame>>& userGameArray() const { return userGameArray_; }
  // One KYUserGame per dictionary of `games`, in order (a missing list gives an empty one).
  void setUserGameArray(const os::Array* games);

  KY_MODEL_PROPERTY(std::string, accessToken, AccessToken)
  KY_MODEL_PROPERTY(std::string, email, Email)
  KY_MODEL_PROPERTY(std::string, mobileNumber, MobileNumber)
  KY_MODEL_PROPERTY(std::int32_t, source, Source)
  KY_MODEL_PROPERTY(std::string, tempAccount, TempAccount)
  KY_MODEL_PROPERTY(std::string, userAccount, UserAccount)
  KY_MODEL_PROPERTY(std::int32_t, userCredit, UserCredit)
  KY_MODEL_PROPERTY(std::int32_t, userID, UserID)
  KY_MODEL_PROPERTY(std::string, userImageURL, UserImageURL)
  KY_MODEL_PROPERTY(std::string, userName, UserName)
  KY_MODEL_PROPERTY(std::string, recoveryCode, RecoveryCode)

 private:
  os::Ref<os::Array> heldGames_;  // the list the games were made from
  std::vector<os::Ref<KYUserGame>> userGameArray_;
};

class KYUser : public os::Object {
 public:
  explicit KYUser(const os::Dictionary* dictionary);

  // The reply's "user_games" as it came (none without one).
  KY_MODEL_PROPERTY(os::Ref<os::Array>, userGameArray, UserGameArray)
  KY_MODEL_PROPERTY(std::string, accessToken, AccessToken)
  KY_MODEL_PROPERTY(std::string, email, Email)
  KY_MODEL_PROPERTY(std::string, mobileNumber, MobileNumber)
  KY_MODEL_PROPERTY(std::int32_t, source, Source)
  KY_MODEL_PROPERTY(std::string, tempAccount, TempAccount)
  KY_MODEL_PROPERTY(std::string, userAccount, UserAccount)
  KY_MODEL_PROPERTY(std::int32_t, userCredit, UserCredit)
  KY_MODEL_PROPERTY(std::int32_t, userID, UserID)
  KY_MODEL_PROPERTY(std::string, userImageURL, UserImageURL)
  KY_MODEL_PROPERTY(std::string, userName, UserName)
};

class KyLastLoginUserInfo : public os::Object {
 public:
  // None without a dictionary.
  static os::Ref<KyLastLoginUserInfo> initWithDictionary(const os::Dictionary* dictionary);

  KY_MODEL_PROPERTY(std::string, uid, Uid)
  KY_MODEL_PROPERTY(std::string, userType, UserType)
  KY_MODEL_PROPERTY(std::string, userName, UserName)
  KY_MODEL_PROPERTY(std::string, nickName, NickName)

 private:
  KyLastLoginUserInfo() = default;
};

#undef KY_MODEL_PROPERTY
