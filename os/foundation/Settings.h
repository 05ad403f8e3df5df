#pragma once
// Settings of the build and the run: string keys ("paths.bundle", "device.width") with JSON values,
// in layers: built-in defaults, the game's settings file, a config file named on the command line
// or in VORTA_CONFIG, environment variables (VORTA_ + key upper-cased with '.' as '_'), and
// overrides set by code (tests). A later layer wins. Secret keys are never printed.
// Reading a value through get() or setting one takes <nlohmann/json.hpp> in the caller.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace os {

class Settings {
 public:
  enum class Layer { Defaults = 0, GameFile = 1, ConfigFile = 2, Environment = 3, Override = 4 };

  static Settings& instance();
  ~Settings();

  std::optional<nlohmann::json> get(const std::string& key) const;
  // The value of one layer alone (environment: the variable's value).
  std::optional<nlohmann::json> get(const std::string& key, Layer layer) const;
  std::string getString(const std::string& key, const std::string& fallback = std::string()) const;
  long long getInt(const std::string& key, long long fallback = 0) const;
  double getDouble(const std::string& key, double fallback = 0) const;
  bool getBool(const std::string& key, bool fallback = false) const;
  bool has(const std::string& key) const;

  void set(const std::string& key, nlohmann::json value, Layer layer = Layer::Override);
  void unset(const std::string& key, Layer layer = Layer::Override);
  // Loads a JSON object file (nested objects flatten to dotted keys). False when missing or malformed;
  // `why` (when given) then says what is wrong: "not found", "cannot be read (reason)", "is not valid
  // JSON: <the parser's message with line and column>", "holds a number out of range: <the parser's
  // message>", "is nested deeper than 512 levels" (arrays and objects, the whole file counting as one)
  // or "does not hold a JSON object".
  bool loadFile(const std::string& path, Layer layer, std::string* why = nullptr);
  // Why the config file named by VORTA_CONFIG was refused, as logged ("" when it loaded or none is named).
  std::string configFileError() const;
  // The keys one layer holds (environment: none), sorted.
  std::vector<std::string> keys(Layer layer) const;
  // Clears the override layer (tests).
  void clearOverrides();

  // Secrets are never printed; dump() shows "set" or "unset" for them.
  void markSecret(const std::string& key);
  bool isSecret(const std::string& key) const;
  std::string dump() const;

  static std::string environmentName(const std::string& key);

 private:
  Settings();
  std::optional<nlohmann::json> lookupLocked(const std::string& key) const;

  mutable std::mutex mutex_;
  std::unique_ptr<nlohmann::json[]> layers_;  // one object per Layer
  std::set<std::string> secrets_;
  std::string configFileError_;
};

}  // namespace os
