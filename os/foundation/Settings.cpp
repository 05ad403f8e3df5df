/*
 * Keeps settings as flat dotted keys, one JSON object per layer, and answers a lookup from the
 * strongest layer that holds the key. Environment variables are not stored: each lookup reads them
 * afresh, between the overrides and the files. The typed getters fetch through get(key) and then
 * convert, with their fallback for what they cannot use. Files are parsed and flattened before the
 * lock is taken, then merged into their layer. Changes to a layer happen under mutex_ and raise a
 * process-wide count, so results computed from settings can be cached against it.
 */
#include "os/foundation/Settings.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>

#include "os/foundation/Log.h"
#include "os/foundation/PropertyList.h"
#include "os/foundation/SettingsRevision.h"

namespace os {

namespace {
std::atomic<std::uint64_t> g_settingsRevision{0};
// Relies on Override being the last enumerator: 4 + 1 gives five slots.
constexpr int kLayerCount = static_cast<int>(Settings::Layer::Override) + 1;
// As deep as the JSON readers read: a file nested deeper is refused while it is parsed, before any
// walk or copy of it recurses once per level.
constexpr int kMaxDepth = static_cast<int>(kMaxJsonDepth);
// Thrown by the parse callback to break off a parse; it is no JSON exception, so loadFile can
// report it apart from malformed text.
struct TooDeep {};
// {"device": {"width": 390}} becomes "device.width" = 390. Arrays are kept whole as values, and an
// empty object leaves no key.
void flatten(const nlohmann::json& j, const std::string& prefix, nlohmann::json& out) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    if (it->is_object())
      flatten(*it, key, out);
    else
      out[key] = *it;
  }
}

// Environment values are read as JSON when they parse (numbers, booleans), else as text.
nlohmann::json parseEnvValue(const char* text) {
  // With exceptions off, text that does not parse yields a discarded value. So 8080 becomes a
  // number, abc a string, and [1,2] stays the string "[1,2]".
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_discarded() && !parsed.is_object() && !parsed.is_array()) return parsed;
  return nlohmann::json(std::string(text));
}
}  // namespace

// A cache should read the count before the values: a change in between then leaves it with an old
// count and makes it compute again.
std::uint64_t settingsRevision() { return g_settingsRevision.load(std::memory_order_acquire); }

// Defined here because destroying the array needs the complete json type, which the header only
// forward-declares.
Settings::~Settings() = default;

bool Settings::has(const std::string& key) const { return get(key).has_value(); }

Settings& Settings::instance() {
  // Never deleted, so it can still be used while static objects are destroyed at exit.
  static Settings* s = new Settings();
  return *s;
}

Settings::Settings() : layers_(std::make_unique<nlohmann::json[]>(kLayerCount)) {
  // A default json is null, and erasing a key from null throws, so each slot starts as an empty
  // object.
  for (int l = 0; l < kLayerCount; ++l) layers_[l] = nlohmann::json::object();
  if (const char* cfg = std::getenv("VORTA_CONFIG")) {
    std::string why;
    // An empty variable counts as none. A refused file does not stop construction; the reason is
    // logged and kept.
    if (*cfg && !loadFile(cfg, Layer::ConfigFile, &why)) {
      configFileError_ = "settings: config file " + std::string(cfg) + " " + why;
      log("%s", configFileError_.c_str());
    }
  }
}

// "paths.bundle" gives "VORTA_PATHS_BUNDLE". Since '.' and '-' both map to '_', "a.b" and "a-b"
// share one variable.
std::string Settings::environmentName(const std::string& key) {
  std::string name = "VORTA_";
  for (char c : key) {
    if (c == '.' || c == '-')
      name += '_';
    else
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return name;
}

std::optional<nlohmann::json> Settings::get(const std::string& key, Layer layer) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (layer == Layer::Environment) {
    if (const char* env = std::getenv(environmentName(key).c_str())) return parseEnvValue(env);
    return std::nullopt;
  }
  const auto& values = layers_[static_cast<int>(layer)];
  if (auto it = values.find(key); it != values.end()) return *it;
  return std::nullopt;
}

// The caller must hold mutex_. A stored null counts as found and hides the layers below it.
std::optional<nlohmann::json> Settings::lookupLocked(const std::string& key) const {
  const auto& ov = layers_[static_cast<int>(Layer::Override)];
  if (auto it = ov.find(key); it != ov.end()) return *it;
  if (const char* env = std::getenv(environmentName(key).c_str())) return parseEnvValue(env);
  for (int l = static_cast<int>(Layer::ConfigFile); l >= 0; --l) {
    const auto& layer = layers_[l];
    if (auto it = layer.find(key); it != layer.end()) return *it;
  }
  return std::nullopt;
}

std::optional<nlohmann::json> Settings::get(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lookupLocked(key);
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
  auto v = get(key);
  if (!v || v->is_null()) return fallback;
  if (v->is_string()) return v->get<std::string>();
  // Other values come back as their JSON text, so an environment value of 1e3 reads as "1000.0".
  return v->dump();
}

long long Settings::getInt(const std::string& key, long long fallback) const {
  auto v = get(key);
  if (!v) return fallback;
  // A value that is no integer of the 64-bit range (5e55, 2.5, 2^64 - 1) is refused, not
  // converted: the conversion would be undefined or silently wrong.
  auto refuse = [&] {
    log("settings: %s is not an integer in range; the default is used", key.c_str());
    return fallback;
  };
  // is_number_integer() is true for unsigned values too, and the parser stores non-negative
  // integers as unsigned; those need the range check below.
  if (v->is_number_integer() && !v->is_number_unsigned()) return v->get<long long>();
  if (v->is_number_unsigned()) {
    auto u = v->get<unsigned long long>();
    if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return refuse();
    return static_cast<long long>(u);
  }
  if (v->is_number_float()) {
    // NaN fails both comparisons and is refused as well; 3.0 gives 3.
    double d = v->get<double>();
    // [-2^63, 2^63): every integral double in it converts exactly.
    if (!(d >= -0x1p63 && d < 0x1p63) || std::trunc(d) != d) return refuse();
    return static_cast<long long>(d);
  }
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  if (v->is_string()) {
    const std::string s = v->get<std::string>();
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    long long n = std::strtoll(s.c_str(), &end, 10);
    // A leading number is enough: "12px" gives 12, while "abc" consumes nothing and falls through
    // to the fallback.
    if (end != s.c_str()) return errno == ERANGE ? refuse() : n;
  }
  return fallback;
}

double Settings::getDouble(const std::string& key, double fallback) const {
  auto v = get(key);
  if (!v) return fallback;
  if (v->is_number()) return v->get<double>();
  if (v->is_string()) {
    const std::string s = v->get<std::string>();
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // As in getInt, a leading number is enough: "1.5x" gives 1.5.
    if (end != s.c_str()) return d;
  }
  return fallback;
}

bool Settings::getBool(const std::string& key, bool fallback) const {
  auto v = get(key);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0;
  if (v->is_string()) {
    std::string s = v->get<std::string>();
    // The match is exact and case-sensitive; any other string is false, not the fallback.
    return s == "1" || s == "true" || s == "yes" || s == "on";
  }
  return fallback;
}

void Settings::set(const std::string& key, nlohmann::json value, Layer layer) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The key is taken literally and an object value is stored whole; only loadFile flattens.
  layers_[static_cast<int>(layer)][key] = std::move(value);
  g_settingsRevision.fetch_add(1, std::memory_order_acq_rel);
}

void Settings::unset(const std::string& key, Layer layer) {
  std::lock_guard<std::mutex> lock(mutex_);
  layers_[static_cast<int>(layer)].erase(key);
  // Counts as a change even when the key was absent.
  g_settingsRevision.fetch_add(1, std::memory_order_acq_rel);
}

// The layer is touched only after every check has passed, so a refused file leaves it as it was.
bool Settings::loadFile(const std::string& path, Layer layer, std::string* why) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  std::error_code error;
  // The error_code overload keeps a failing file system query from throwing; it ends as "not
  // found".
  if (!std::filesystem::exists(path, error)) return fail("not found");
  std::ifstream in(path);
  if (!in) return fail("cannot be read (" + std::string(std::strerror(errno)) + ")");
  nlohmann::json j;
  try {
    // The callback hears each collection open with the number of those around it.
    auto bounded = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
      // The outermost collection has depth 0, so a limit of 512 lets the 512th level through at
      // depth 511 and refuses the 513th.
      if ((event == nlohmann::json::parse_event_t::object_start ||
           event == nlohmann::json::parse_event_t::array_start) &&
          depth >= kMaxDepth)
        throw TooDeep{};
      // Returning false would drop the element from the result.
      return true;
    };
    j = nlohmann::json::parse(in, bounded);
  } catch (const TooDeep&) {
    return fail("is nested deeper than " + std::to_string(kMaxDepth) + " levels");
  } catch (const nlohmann::json::exception& e) {
    // The parser's text starts with its own exception id; the position and the cause follow it.
    std::string message = e.what();
    if (size_t id = message.find("] "); message.rfind("[json.exception.", 0) == 0 && id != std::string::npos)
      message.erase(0, id + 2);
    // Well-formed text can still hold a number no double holds (1e400).
    if (dynamic_cast<const nlohmann::json::out_of_range*>(&e)) return fail("holds a number out of range: " + message);
    return fail("is not valid JSON: " + message);
  }
  if (!j.is_object()) return fail("does not hold a JSON object");
  nlohmann::json flat = nlohmann::json::object();
  flatten(j, "", flat);
  std::lock_guard<std::mutex> lock(mutex_);
  // Merges key by key: keys already in the layer that the file does not name keep their values.
  for (auto it = flat.begin(); it != flat.end(); ++it) layers_[static_cast<int>(layer)][it.key()] = *it;
  g_settingsRevision.fetch_add(1, std::memory_order_acq_rel);
  return true;
}

std::string Settings::configFileError() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return configFileError_;
}

std::vector<std::string> Settings::keys(Layer layer) const {
  std::vector<std::string> out;
  if (layer == Layer::Environment) return out;
  std::lock_guard<std::mutex> lock(mutex_);
  const auto& values = layers_[static_cast<int>(layer)];
  for (auto it = values.begin(); it != values.end(); ++it) out.push_back(it.key());
  return out;
}

void Settings::clearOverrides() {
  std::lock_guard<std::mutex> lock(mutex_);
  layers_[static_cast<int>(Layer::Override)] = nlohmann::json::object();
  g_settingsRevision.fetch_add(1, std::memory_order_acq_rel);
}

// Affects what dump() prints; the getters still return the value. The key need not have one yet.
void Settings::markSecret(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  secrets_.insert(key);
}

bool Settings::isSecret(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return secrets_.count(key) != 0;
}

std::string Settings::dump() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The set lists a key once however many layers hold it, in sorted order. Secrets are added so
  // that unset ones show up too.
  std::set<std::string> keys;
  for (const auto& layer : std::span(layers_.get(), kLayerCount))
    for (auto it = layer.begin(); it != layer.end(); ++it) keys.insert(it.key());
  for (const auto& k : secrets_) keys.insert(k);
  std::string out;
  for (const auto& k : keys) {
    // mutex_ is already held and is not recursive, so get() cannot be called here. The value shown
    // is the winning one across the layers and the environment.
    auto v = lookupLocked(k);
    out += k + " = ";
    if (secrets_.count(k))
      out += v ? "set" : "unset";
    else
      out += v ? v->dump() : "unset";
    out += "\n";
  }
  return out;
}

}  // namespace os
