#pragma once
// The app's persisted defaults: typed values (property-list values) under string keys, kept in
// memory behind a lock and written as an XML property list with a temporary file and rename.
// Safe from any thread. Registered defaults answer for keys the store does not hold and are
// never written.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "os/foundation/PropertyList.h"

namespace os {

class UserDefaults {
 public:
  // The app's store, <app home>/Library/Preferences/<bundle id>.plist, loaded on first use and
  // written when the process exits.
  static UserDefaults& standard();
  // Writes and forgets the app's store, so the next standard() loads it again from the folders
  // configured then (a relaunch, for tests). No other thread may be using the store.
  static void resetStandard();
  // The file standard() uses for the current paths and settings.
  static std::string standardPath();

  // A store on its own file. A file that is not a property list dictionary is set aside
  // (renamed with ".corrupt") and the store starts empty.
  explicit UserDefaults(std::string path);
  // Writes pending changes.
  ~UserDefaults();

  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  std::optional<PlistValue> objectForKey(const std::string& key) const;
  void setObject(const std::string& key, PlistValue value);
  void removeObject(const std::string& key);

  // A string value, or the text of a number; empty for other kinds and missing keys.
  std::optional<std::string> stringForKey(const std::string& key) const;
  // Numbers and booleans as such; strings read like the platform's string readings
  // (leading digits for integers, "Y", "y", "T", "t" or "1"-"9" first for true). 0 / false otherwise.
  bool boolForKey(const std::string& key) const;
  long long integerForKey(const std::string& key) const;
  double doubleForKey(const std::string& key) const;
  std::optional<PlistValue::ArrayType> arrayForKey(const std::string& key) const;
  std::optional<PlistValue::DictionaryType> dictionaryForKey(const std::string& key) const;
  std::optional<std::string> dataForKey(const std::string& key) const;

  void setString(const std::string& key, std::string value);
  void setBool(const std::string& key, bool value);
  void setInteger(const std::string& key, long long value);
  void setDouble(const std::string& key, double value);

  // Adds registered defaults (a later registration of the same key wins).
  void registerDefaults(const PlistValue::DictionaryType& defaults);

  // Writes the store when it changed since the last write. False when the write failed.
  bool synchronize();

  const std::string& path() const { return path_; }

 private:
  std::optional<PlistValue> lookupLocked(const std::string& key) const;
  void load();

  const std::string path_;
  mutable std::mutex mutex_;
  PlistValue values_ = PlistValue::dictionary();
  PlistValue registered_ = PlistValue::dictionary();
  bool dirty_ = false;
};

}  // namespace os
