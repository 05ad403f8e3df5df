/*
 * Encrypts and decrypts whole buffers with OpenSSL's EVP interface. The four public ciphers only
 * pick an algorithm and a direction; `run` checks the sizes, sets up a context, feeds the input in
 * one update and finishes the padding. Sizing a key is a separate step for the caller, as `run`
 * rejects a key of another length instead of adjusting it.
 */
#include "os/crypto/Aes.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace os::crypto {

namespace {

struct CipherFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::optional<std::string> run(const EVP_CIPHER* cipher, bool encrypt, std::string_view input, std::string_view key,
                               std::string_view iv) {
  if (key.size() != static_cast<std::size_t>(EVP_CIPHER_get_key_length(cipher))) return std::nullopt;
  if (iv.size() != static_cast<std::size_t>(EVP_CIPHER_get_iv_length(cipher))) return std::nullopt;
  // EVP_CipherUpdate takes an int length; the margin of 32 keeps input plus padding within int.
  if (input.size() > static_cast<std::size_t>(INT_MAX) - 32) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, CipherFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  const auto* v = iv.empty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.data());
  if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, v, encrypt ? 1 : 0) != 1) return std::nullopt;
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
  // Padding adds 1 to 16 bytes: 5 bytes of input give 16, and 16 give 32. The resize at the end
  // trims what was not written.
  std::string out(input.size() + 16, '\0');
  int written = 0, last = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1)
    return std::nullopt;
  // When decrypting, an incomplete block or bad padding is reported here, so the bytes already in
  // `out` are dropped on failure.
  if (EVP_CipherFinal_ex(ctx.get(), o + written, &last) != 1) return std::nullopt;
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

// substr cuts a long key and resize fills a short one: a 3-byte key for size 16 gets 13 zero
// bytes.
std::string sizedKey(std::string_view key, std::size_t size) {
  std::string out(key.substr(0, size));
  out.resize(size, '\0');
  return out;
}

}  // namespace

std::string aes128Key(std::string_view keyTextOrBytes) { return sizedKey(keyTextOrBytes, 16); }
std::string aes256Key(std::string_view keyTextOrBytes) { return sizedKey(keyTextOrBytes, 32); }

std::optional<std::string> aes128EcbEncrypt(std::string_view plain, std::string_view key) {
  return run(EVP_aes_128_ecb(), true, plain, key, {});
}

std::optional<std::string> aes128EcbDecrypt(std::string_view cipher, std::string_view key) {
  return run(EVP_aes_128_ecb(), false, cipher, key, {});
}

std::optional<std::string> aes256CbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
  return run(EVP_aes_256_cbc(), true, plain, key, iv);
}

std::optional<std::string> aes256CbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
  return run(EVP_aes_256_cbc(), false, cipher, key, iv);
}

}  // namespace os::crypto
