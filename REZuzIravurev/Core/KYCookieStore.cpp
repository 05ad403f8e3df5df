#include "REZuzIravurev/Core/KYCookieStore.h"

#include <mutex>

KYCookieStore& KYCookieStore::sharedCookieStore() {
  static std::mutex lock;
  static KYCookieStore* store = nullptr;
  std::lock_guard<std::mutex> guard(lock);
  if (!store) {
    store = new KYCookieStore();
    store->retain();  // lives as long as the process
  }
  return *store;
}

void KYCookieStore::cleanCookies() {
  cookies_ = nullptr;
  cookieString_.reset();
  cookiePre_.reset();
  personalData_ = nullptr;
  uid_.reset();
  formhash_.reset();
  fid_.reset();
}

void KYCookieStore::cleanPersonalStore() { personalData_ = nullptr; }
