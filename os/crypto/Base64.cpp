/*
 * Converts bytes to Base64 text and back on OpenSSL's block functions, adding what those leave
 * out: line breaks, a strict alphabet check and the removal of padding bytes. The line encoder
 * builds on the plain one, and the fuzz entry checks both against the decoder.
 */
#include "os/crypto/Base64.h"

#include <openssl/evp.h>

#include <climits>

#include "os/foundation/Log.h"

namespace os::crypto {

namespace {

bool inAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
  if (bytes.empty()) return std::string();
  // The text is a third longer than the bytes and EVP_EncodeBlock returns its length as an int, so
  // the output size sets this limit.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX) / 4 * 3 - 3) fatal("crypto: Base64 input too large");
  // Four characters per started group of three bytes, plus one for the NUL that EVP_EncodeBlock
  // writes: 5 bytes need 8 + 1, and the resize drops the NUL.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string base64EncodeLines(std::string_view bytes) {
  std::string plain = base64Encode(bytes);
  std::string out;
  out.reserve(plain.size() + plain.size() / 32);
  for (std::size_t i = 0; i < plain.size(); i += 64) {
    if (i) out += "\r\n";
    out.append(plain, i, 64);
  }
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  // EVP_DecodeBlock refuses line breaks and counts padding as decoded bytes: both are
  // handled here.
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n') clean += c;
  if (clean.empty()) return std::string();
  if (clean.size() % 4 != 0 || clean.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  std::size_t padding = 0;
  // At most the last two characters count as padding; a third `=`, as in "A===", falls into the
  // alphabet check below and is refused.
  if (clean.back() == '=') padding = clean[clean.size() - 2] == '=' ? 2 : 1;
  for (std::size_t i = 0; i < clean.size() - padding; ++i)
    if (!inAlphabet(clean[i])) return std::nullopt;
  std::string out(clean.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  if (n < 0 || static_cast<std::size_t>(n) != out.size()) return std::nullopt;
  // "TQ==" decodes to 3 bytes with a padding of 2, which leaves the single byte "M".
  out.resize(out.size() - padding);
  return out;
}

void fuzzBase64(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (base64Decode(base64Encode(bytes)) != std::optional<std::string>(bytes))
    fatal("fuzzBase64: plain encoding does not round-trip");
  std::string lines = base64EncodeLines(bytes);
  if (base64Decode(lines) != std::optional<std::string>(bytes)) fatal("fuzzBase64: line encoding does not round-trip");
  // A full line takes 66 characters with its CR LF, so the breaks stand at 64, 130, 196 and so on.
  for (std::size_t i = 64; i < lines.size(); i += 66)
    if (lines.compare(i, 2, "\r\n") != 0) fatal("fuzzBase64: a line is not 64 characters");
  if (auto decoded = base64Decode(bytes)) {
    // Whatever decodes re-encodes to text that decodes to the same bytes.
    if (base64Decode(base64Encode(*decoded)) != decoded) fatal("fuzzBase64: decoded bytes do not re-encode");
  }
}

}  // namespace os::crypto
