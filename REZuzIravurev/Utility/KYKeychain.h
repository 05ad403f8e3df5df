#pragma once
// The SDK's device identifier in the keychain, where it survives reinstalling the app, and the
// small store of text values it rests on (generic-password items by key and service). Errors are
// of KYKeychainErrorDomain: -2000 a key, service or value is missing, -1999 an item has no value,
// otherwise the keychain's own status. Any thread.
#include <optional>
#include <string>

#include "os/values/Value.h"

inline constexpr const char KYKeychainErrorDomain[] = "KYKeychainErrorDomain";
inline constexpr const char kKYKeychainDeviceID[] = "kKYKeychainDeviceID";
inline constexpr const char kKYKeychainServiceName[] = "kKYKeychainServiceName";

class KYKeychain {
 public:
  KYKeychain() = delete;

  // The stored identifier, made and stored first when there is none.
  static std::string fetchDeviceID();
  // A new identifier (the vendor identifier from system 6 on, else the shared device identifier),
  // stored.
  static std::string resetDeviceID();

  // Under the service kKYKeychainServiceName, updating an existing item; errors are logged.
  static void storeObject(const std::string& value, const std::string& key);
  static std::optional<std::string> objectForKey(const std::string& key);

  // None without an error for a key that was never written.
  static std::optional<std::string> fetchValueInKeychainForKey(const std::optional<std::string>& key,
                                                              const std::optional<std::string>& service,
                                                              os::Ref<os::Error>* error);
  // With `updateExisting` off an existing different value stays (and the result is true).
  static bool writeValueToKeychain(const std::optional<std::string>& value, const std::optional<std::string>& key,
                                   const std::optional<std::string>& service, bool updateExisting,
                                   os::Ref<os::Error>* error);
  static bool deleteItemInKeychainForKey(const std::optional<std::string>& key,
                                         const std::optional<std::string>& service, os::Ref<os::Error>* error);
};
