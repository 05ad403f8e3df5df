/*
 * Computes MD5 digests through OpenSSL and writes bytes as hexadecimal text; md5Hex chains the two
 * steps, and the text variant cuts its input first.
 */
#include "os/crypto/Md5.h"

#include <openssl/evp.h>

#include "os/foundation/Log.h"

namespace os::crypto {

std::string md5(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
    fatal("crypto: the MD5 digest is not available");
  return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string md5Hex(std::string_view bytes, HexCase hexCase) { return toHex(md5(bytes), hexCase); }

std::string md5HexOfText(std::string_view text, HexCase hexCase) {
  // Without a zero byte `find` gives npos, and substr then keeps the whole text.
  return md5Hex(text.substr(0, text.find('\0')), hexCase);
}

std::string toHex(std::string_view bytes, HexCase hexCase) {
  const char* digits = hexCase == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // `unsigned char` keeps the shifted index within 0 to 15: 0xC3 gives 12 and 3, where a signed
  // char could go negative.
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 0x0F];
  }
  return out;
}

}  // namespace os::crypto
