/*
 * Keeps text values in the keychain under a key and a service, and builds the SDK's device
 * identifier on top of them. The identifier's two methods go through a read and a write helper
 * that fix the service name and print errors to stderr instead of returning them. Those helpers
 * rest on fetch, write and delete, which report through an optional error object. A write begins
 * with a fetch, whose outcome decides between leaving the item, updating it, adding it, or
 * deleting it first.
 */
#include "REZuzIravurev/Utility/KYKeychain.h"

#include <cstdio>

#include "os/device/Identifiers.h"
#include "os/device/Keychain.h"
#include "os/device/Profile.h"

namespace {

// Gives false for each code, so a bool method can fail and report in one return statement; a null
// `error` means the caller wants no details.
bool failWith(os::Ref<os::Error>* error, std::int64_t code) {
  if (error) *error = os::Error::make(KYKeychainErrorDomain, code);
  return false;
}

}  // namespace

std::string KYKeychain::fetchDeviceID() {
  // A read that ended in an error also yields no value here, so it leads to a new identifier just
  // as a missing item does.
  if (std::optional<std::string> stored = objectForKey(kKYKeychainDeviceID)) return *stored;
  return resetDeviceID();
}

std::string KYKeychain::resetDeviceID() {
  std::optional<std::string> vendor;
  if (os::device::current().systemVersionNumber() >= 6.0) vendor = os::device::vendorIdentifier();
  std::string id = vendor ? *vendor : os::device::sharedDeviceIdentifier();
  // The identifier is returned whether or not this store succeeds; a failure shows up in the log
  // alone.
  storeObject(id, kKYKeychainDeviceID);
  return id;
}

void KYKeychain::storeObject(const std::string& value, const std::string& key) {
  os::Ref<os::Error> error;
  // `error` stays null after success, and also when a value is left as it was, so nothing is
  // printed then.
  if (!writeValueToKeychain(value, key, std::string(kKYKeychainServiceName), true, &error) && error)
    std::fprintf(stderr, "%s\n", error->localizedDescription().c_str());
}

std::optional<std::string> KYKeychain::objectForKey(const std::string& key) {
  os::Ref<os::Error> error;
  std::optional<std::string> value = fetchValueInKeychainForKey(key, std::string(kKYKeychainServiceName), &error);
  if (error) std::fprintf(stderr, "%s\n", error->localizedDescription().c_str());
  return value;
}

std::optional<std::string> KYKeychain::fetchValueInKeychainForKey(const std::optional<std::string>& key,
                                                                 const std::optional<std::string>& service,
                                                                 os::Ref<os::Error>* error) {
  if (!key || !service) {
    failWith(error, -2000);
    return std::nullopt;
  }
  os::device::KeychainItem attributes;
  int status = os::device::Keychain::findAttributes(*key, *service, &attributes);
  // A key without an item is a normal outcome, so `error` stays untouched; callers tell it from a
  // failure by that.
  if (status == os::device::kKeychainItemNotFound) return std::nullopt;
  if (status != os::device::kKeychainSuccess) {
    failWith(error, status);
    return std::nullopt;
  }
  std::optional<std::string> data;
  // The item is known to exist by now, so "not found" from this second lookup means an item
  // without data and becomes -1999, not the quiet none above.
  status = os::device::Keychain::findData(*key, *service, &data);
  if (status == os::device::kKeychainItemNotFound) {
    failWith(error, -1999);
    return std::nullopt;
  }
  if (status != os::device::kKeychainSuccess) {
    failWith(error, status);
    return std::nullopt;
  }
  if (!data) {
    failWith(error, -1999);
    return std::nullopt;
  }
  return data;
}

bool KYKeychain::writeValueToKeychain(const std::optional<std::string>& value, const std::optional<std::string>& key,
                                      const std::optional<std::string>& service, bool updateExisting,
                                      os::Ref<os::Error>* error) {
  if (!value || !key || !service) return failWith(error, -2000);
  os::Ref<os::Error> readError;
  std::optional<std::string> current = fetchValueInKeychainForKey(key, service, &readError);
  if (readError && readError->code() == -1999) {
    // An item without a value: it goes, and the deletion's outcome stands for the read's.
    readError = nullptr;
    deleteItemInKeychainForKey(key, service, &readError);
  }
  // Set by a failed read or by a failed deletion of the valueless item; either way nothing is
  // written. After a successful deletion `current` is empty, so the value is added as a new item.
  if (readError) {
    if (error) *error = readError;
    return false;
  }
  int status;
  if (current) {
    // An equal value needs no keychain write, and a different one counts as success too when
    // updating is off.
    if (*current == *value || !updateExisting) return true;
    status = os::device::Keychain::update(*key, *service, *service, *value);
  } else {
    status = os::device::Keychain::add({*key, *service, *service, *value});
  }
  if (status == os::device::kKeychainSuccess) return true;
  return failWith(error, status);
}

bool KYKeychain::deleteItemInKeychainForKey(const std::optional<std::string>& key,
                                            const std::optional<std::string>& service, os::Ref<os::Error>* error) {
  if (!key || !service) return failWith(error, -2000);
  // Removing a key that has no item is a failure carrying the keychain's status, unlike reading
  // one.
  int status = os::device::Keychain::remove(*key, *service);
  if (status == os::device::kKeychainSuccess) return true;
  return failWith(error, status);
}
