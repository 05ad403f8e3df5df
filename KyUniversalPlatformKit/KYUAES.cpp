/*
 * Wraps the system's AES-128 ECB cipher and MD5 for the kit. Each cipher call brings its key to
 * exactly 16 bytes, by padding or cutting a text or by taking the front of raw bytes, and then
 * goes through transformData.
 */
#include "KyUniversalPlatformKit/KYUAES.h"

#include "os/crypto/Aes.h"
#include "os/crypto/Md5.h"

// Padding adds at least one byte, so 16 bytes of text encrypt to 32.
std::optional<std::string> KYUAES::transformData(Operation operation, std::string_view data, std::string_view key) {
  if (key.size() != 16) return std::nullopt;
  return operation == kEncrypt ? os::crypto::aes128EcbEncrypt(data, key) : os::crypto::aes128EcbDecrypt(data, key);
}

// The key text "abc" becomes those 3 bytes followed by 13 zero bytes, so a short text still gives
// a key of the right length.
std::optional<std::string> KYUAES::kyu_AES128EncryptWithKeyString(std::string_view data, std::string_view key) {
  return transformData(kEncrypt, data, os::crypto::aes128Key(key));
}

std::optional<std::string> KYUAES::kyu_AES128DecryptWithKeyString(std::string_view data, std::string_view key) {
  return transformData(kDecrypt, data, os::crypto::aes128Key(key));
}

std::optional<std::string> KYUAES::kyu_AES128EncryptWithKeyData(std::string_view data, std::string_view key) {
  // Raw key bytes are not padded: 15 bytes give no result, and of 20 the first 16 are used.
  if (key.size() < 16) return std::nullopt;
  return transformData(kEncrypt, data, key.substr(0, 16));
}

std::optional<std::string> KYUAES::kyu_AES128DecryptWithKeyData(std::string_view data, std::string_view key) {
  if (key.size() < 16) return std::nullopt;
  return transformData(kDecrypt, data, key.substr(0, 16));
}

std::optional<std::string> KYUAES::kyu_AES128DecryptStringWithKeyString(std::string_view data, std::string_view key) {
  return kyu_AES128DecryptWithKeyString(data, key);
}

std::optional<std::string> KYUAES::kyu_AES128DecryptStringWithKeyData(std::string_view data, std::string_view key) {
  return kyu_AES128DecryptWithKeyData(data, key);
}

std::string KYUAES::kyu_md5(std::string_view text) { return os::crypto::md5HexOfText(text); }
