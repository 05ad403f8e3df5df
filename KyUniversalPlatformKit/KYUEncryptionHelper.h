#pragma once
// The kit's application id and kit key, and the encryption of the kit server's channel: AES-128
// (ECB, PKCS#7) under a key made once per process, at first use, from the kit key's last 16
// characters, and Base64 on the wire. A kit key under 16 characters gives no key: nothing can be
// encrypted or decrypted for the rest of the process. Any thread.
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class KYUEncryptionHelper {
 public:
  static KYUEncryptionHelper& sharedInstance();

  std::string KYUAppId() const;
  void setKYUAppId(std::string appId);
  std::string KYUAppKey() const;
  void setKYUAppKey(std::string appKey);

  // The key text: the kit key's last 16 characters at first use, cached for the process; none
  // with a shorter or missing kit key (then one log line says so).
  std::optional<std::string> fetchAESKey();
  // AES-128 of the text's UTF-8 bytes; none without a key.
  std::optional<std::string> encryptStringToData(std::string_view text);
  // The reply bytes read as Base64 text, decoded and decrypted; none when any step fails.
  std::optional<std::string> decryptResponseData(std::string_view bytes);

 private:
  KYUEncryptionHelper() = default;

  mutable std::mutex mutex_;
  std::string appId_;
  std::string appKey_;
  std::once_flag keyOnce_;
  std::optional<std::string> aesKey_;
};
