#pragma once
// The kit's start-up configuration: the platform's application id and key, kept here, and the
// kit's own application id and key, handed to the kit's encryption object when it is made.
#include <string>

class KYUInitialConfigure {
 public:
  // Stores the first two and gives the last two to KYUEncryptionHelper.
  KYUInitialConfigure(std::string appId, std::string appKey, std::string kitAppId, std::string kitAppKey);
  virtual ~KYUInitialConfigure();

  const std::string& appId() const { return appId_; }
  const std::string& appKey() const { return appKey_; }

 private:
  std::string appId_;
  std::string appKey_;
};

// The platform adapter's configuration: adds the game's name ("塔沃游戏平台" at first) and whether a
// logout also forgets the account on the device (off at first).
class KYUInitialTRConfigure : public KYUInitialConfigure {
 public:
  KYUInitialTRConfigure(std::string appId, std::string appKey, std::string kitAppId, std::string kitAppKey);

  const std::string& appName() const { return appName_; }
  void setAppName(std::string appName) { appName_ = std::move(appName); }
  bool isClearAutoLoginAfterLogout() const { return isClearAutoLoginAfterLogout_; }
  void setIsClearAutoLoginAfterLogout(bool clear) { isClearAutoLoginAfterLogout_ = clear; }

 private:
  std::string appName_ = "塔沃游戏平台";
  bool isClearAutoLoginAfterLogout_ = false;
};
