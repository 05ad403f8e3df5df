/*
 * Holds the kit's id and key and turns text into the kit server's cipher and back. The AES key is
 * derived once, on the first encryption, decryption or fetchAESKey call, so setKYUAppKey has to
 * come before that. mutex_ guards the id and the kit key, while call_once orders the write of
 * aesKey_ before its readers.
 */
#include "KyUniversalPlatformKit/KYUEncryptionHelper.h"

#include "KyUniversalPlatformKit/KYUAES.h"
#include "os/crypto/Base64.h"
#include "os/foundation/Log.h"
#include "os/values/Utf16.h"

KYUEncryptionHelper& KYUEncryptionHelper::sharedInstance() {
  static KYUEncryptionHelper helper;
  return helper;
}

std::string KYUEncryptionHelper::KYUAppId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return appId_;
}

void KYUEncryptionHelper::setKYUAppId(std::string appId) {
  std::lock_guard<std::mutex> lock(mutex_);
  appId_ = std::move(appId);
}

std::string KYUEncryptionHelper::KYUAppKey() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return appKey_;
}

void KYUEncryptionHelper::setKYUAppKey(std::string appKey) {
  std::lock_guard<std::mutex> lock(mutex_);
  appKey_ = std::move(appKey);
}

std::optional<std::string> KYUEncryptionHelper::fetchAESKey() {
  // A key that is too short is settled here too: a longer one set later is not looked at.
  std::call_once(keyOnce_, [this] {
    std::u16string key = os::toUtf16(KYUAppKey());
    if (key.size() < 16) {
      os::log("KYUEncryptionHelper: the kit key is shorter than 16 characters; the kit server cannot be reached");
      return;
    }
    // Of a 20-character key, characters 4 to 19 counted from 0 remain. Characters are UTF-16
    // units, so with text outside ASCII the result can exceed 16 bytes, and KYUAES cuts it.
    aesKey_ = os::toUtf8(std::u16string_view(key).substr(key.size() - 16));
  });
  return aesKey_;
}

std::optional<std::string> KYUEncryptionHelper::encryptStringToData(std::string_view text) {
  std::optional<std::string> key = fetchAESKey();
  if (!key) return std::nullopt;
  return KYUAES::kyu_AES128EncryptWithKeyString(text, *key);
}

std::optional<std::string> KYUEncryptionHelper::decryptResponseData(std::string_view bytes) {
  std::optional<std::string> key = fetchAESKey();
  if (!key) return std::nullopt;
  // Undoes the sending order: Base64 first, then the cipher.
  std::optional<std::string> cipher = os::crypto::base64Decode(bytes);
  if (!cipher) return std::nullopt;
  return KYUAES::kyu_AES128DecryptStringWithKeyString(*cipher, *key);
}
