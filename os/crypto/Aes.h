#pragma once
// AES with PKCS#7 padding: 128-bit ECB (the kit's encrypted channel and login credentials) and
// 256-bit CBC (the kit's encryption helper). Every failure (a wrong key or IV size, cipher text
// that is no whole number of blocks or whose padding is wrong) gives no result.
#include <optional>
#include <string>
#include <string_view>

namespace os::crypto {

// The kit's key rules: a key text's UTF-8 bytes, or key bytes, cut to the key size or filled up
// with zero bytes (16 bytes for AES-128, 32 for AES-256).
std::string aes128Key(std::string_view keyTextOrBytes);
std::string aes256Key(std::string_view keyTextOrBytes);

// `key` must be 16 bytes (see aes128Key); no initialisation vector.
std::optional<std::string> aes128EcbEncrypt(std::string_view plain, std::string_view key);
std::optional<std::string> aes128EcbDecrypt(std::string_view cipher, std::string_view key);
// `key` must be 32 bytes (see aes256Key), `iv` 16.
std::optional<std::string> aes256CbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv);
std::optional<std::string> aes256CbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv);

}  // namespace os::crypto
