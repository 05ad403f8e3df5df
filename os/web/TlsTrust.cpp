/*
 * Rebuilds a PEM chain as OpenSSL objects and verifies it against a store filled from the
 * configured CA file. Missing input, an unreadable leaf or a failed OpenSSL setup gives false.
 */
#include "os/web/TlsTrust.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

#include "os/foundation/Settings.h"
#include "os/net/Trust.h"

namespace os::web {

namespace {

X509* certificateOf(const std::string& pem) {
  // The BIO reads the string's memory in place, so it is freed before the string can go; the
  // caller owns the returned certificate.
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (!bio) return nullptr;
  X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return x;
}

}  // namespace

bool trustedByCaFile(const std::vector<std::string>& chain, const std::string& host) {
  const std::string caFile = Settings::instance().getString(net::kCaFileSetting);
  if (caFile.empty() || chain.empty() || host.empty()) return false;
  std::unique_ptr<X509, decltype(&X509_free)> leaf(certificateOf(chain.front()), X509_free);
  if (!leaf) return false;
  auto freeChain = [](STACK_OF(X509)* s) { sk_X509_pop_free(s, X509_free); };
  std::unique_ptr<STACK_OF(X509), decltype(freeChain)> untrusted(sk_X509_new_null(), freeChain);
  if (!untrusted) return false;
  // The rest only help build a path and are not trust anchors; an entry that does not parse is
  // skipped.
  for (std::size_t i = 1; i < chain.size(); ++i)
    if (X509* x = certificateOf(chain[i])) {
      // The stack takes ownership only when the push succeeds.
      if (!sk_X509_push(untrusted.get(), x)) X509_free(x);
    }
  std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), X509_STORE_free);
  if (!store || X509_STORE_load_file(store.get(), caFile.c_str()) != 1) return false;
  // Declared last, so it is destroyed before the store, leaf and stack it borrows.
  std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> context(X509_STORE_CTX_new(), X509_STORE_CTX_free);
  if (!context || X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), untrusted.get()) != 1) return false;
  X509_STORE_CTX_set_purpose(context.get(), X509_PURPOSE_SSL_SERVER);
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context.get());
  // The name the page was asked from: an address names an IP entry, anything else a DNS one.
  if (X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) != 1 &&
      X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) != 1)
    return false;
  // Errors can be negative, so only exactly 1 counts as verified.
  return X509_verify_cert(context.get()) == 1;
}

}  // namespace os::web
