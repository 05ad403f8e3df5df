#pragma once
// The kit's AES-128 and MD5 extensions of bytes and texts (both are std::string here, so the text
// forms of encryption are the byte forms): ECB mode, PKCS#7 padding, no initialisation vector. A
// key text is its UTF-8 bytes in 16 zero bytes (a longer one cut to 16); key bytes are their
// first 16 (fewer give no result). Every cipher failure gives no result.
#include <optional>
#include <string>
#include <string_view>

struct KYUAES {
  enum Operation { kEncrypt = 0, kDecrypt = 1 };

  // `key` must be 16 bytes.
  static std::optional<std::string> transformData(Operation operation, std::string_view data, std::string_view key);

  static std::optional<std::string> kyu_AES128EncryptWithKeyString(std::string_view data, std::string_view key);
  static std::optional<std::string> kyu_AES128DecryptWithKeyString(std::string_view data, std::string_view key);
  static std::optional<std::string> kyu_AES128EncryptWithKeyData(std::string_view data, std::string_view key);
  static std::optional<std::string> kyu_AES128DecryptWithKeyData(std::string_view data, std::string_view key);
  // The decrypted bytes, read as UTF-8 text by their caller (the JSON reader refuses bad UTF-8);
  // the key as a text, or as bytes (their first 16).
  static std::optional<std::string> kyu_AES128DecryptStringWithKeyString(std::string_view data, std::string_view key);
  static std::optional<std::string> kyu_AES128DecryptStringWithKeyData(std::string_view data, std::string_view key);

  // Lower-case hexadecimal MD5, 32 characters, of a text's UTF-8 bytes up to the first zero byte.
  static std::string kyu_md5(std::string_view text);
};
