#pragma once
// The keychain: generic-password items identified by account and service, with a label and
// value bytes (an item may have no value). It is one private file outside every app's home,
// <device root>/Shared/keychain.plist (0600, in a 0700 folder), so it survives reinstalling the
// app; each operation reads, changes and replaces it whole under the file's lock, so threads and
// apps may call at once. Results are the phone's status numbers. Nothing here logs an item's
// account, service or value. Any thread.
#include <cstdint>
#include <optional>
#include <string>

namespace os::device {

inline constexpr int kKeychainSuccess = 0;
inline constexpr int kKeychainParam = -50;            // an account or service is missing
inline constexpr int kKeychainIo = -36;               // the store could not be read or written
inline constexpr int kKeychainDuplicateItem = -25299;
inline constexpr int kKeychainItemNotFound = -25300;

struct KeychainItem {
  std::string account;
  std::string service;
  std::string label;
  std::optional<std::string> data;

  bool operator==(const KeychainItem&) const = default;
};

class Keychain {
 public:
  // A new item; kKeychainDuplicateItem when one with its account and service exists.
  static int add(const KeychainItem& item);
  // The item's attributes (its data left out).
  static int findAttributes(const std::string& account, const std::string& service, KeychainItem* out);
  // The item's value; success with no value for an item without one.
  static int findData(const std::string& account, const std::string& service, std::optional<std::string>* out);
  // Sets the label and the value of an existing item.
  static int update(const std::string& account, const std::string& service, const std::string& label,
                    std::optional<std::string> data);
  static int remove(const std::string& account, const std::string& service);

  static std::string path();

  // Test control: the next operation fails with `status` without touching the store.
  static void failNext(int status);
};

}  // namespace os::device
