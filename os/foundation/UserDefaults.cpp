/*
 * Keeps saved values and registered fallbacks in two dictionaries and answers a read from the
 * first that holds the key. The typed getters share one locked lookup that hands out a copy, and
 * convert it outside the lock; the typed setters share one store call that marks the values as
 * changed. Saving copies the values under the lock and writes the copy after releasing it, so a
 * slow disk does not hold up readers. One process-wide store is created on first request and saved
 * by an exit hook.
 */
#include "os/foundation/UserDefaults.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "os/foundation/Log.h"
#include "os/foundation/Paths.h"
#include "os/foundation/Settings.h"

namespace os {

namespace {

std::mutex g_standardMutex;
UserDefaults* g_standard = nullptr;
// Outlives a reset of the store, so the hook is registered once however often the store is
// recreated.
bool g_exitHookInstalled = false;

// The shared store is not deleted at exit, so its destructor does not run then and this hook does
// the saving. It finds null when the store was reset and not asked for again.
void writeStandardAtExit() {
  std::lock_guard<std::mutex> lock(g_standardMutex);
  if (g_standard) g_standard->synchronize();
}

// The platform's integer reading of a text: leading blanks, an optional sign, the digits up to the
// first non-digit; 0 when there are none; clamped to the range.
long long textIntegerValue(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  unsigned long long n = 0;
  bool overflow = false;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
    unsigned digit = static_cast<unsigned>(s[i] - '0');
    // Tests before multiplying, since n * 10 + digit would wrap silently. Once overflow is set, n
    // stops growing while the loop runs over the remaining digits.
    if (n > (std::numeric_limits<unsigned long long>::max() - digit) / 10) overflow = true;
    if (!overflow) n = n * 10 + digit;
  }
  if (negative) {
    // The negative range reaches one further than the positive: with a minus sign
    // 9223372036854775808 is accepted and becomes exactly the minimum, while without one it clamps
    // to 9223372036854775807.
    if (overflow || n > static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + 1)
      return std::numeric_limits<long long>::min();
    return static_cast<long long>(0 - n);
  }
  if (overflow || n > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
    return std::numeric_limits<long long>::max();
  return static_cast<long long>(n);
}

// Skips blanks, one sign and leading zeros, then judges the single character that follows: "007"
// is true through the 7 and "0yes" through the y, while "no" and "000" are false.
bool textBoolValue(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  while (i < s.size() && s[i] == '0') ++i;
  if (i >= s.size()) return false;
  char c = s[i];
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}  // namespace

std::string UserDefaults::standardPath() {
  std::string id = Settings::instance().getString("app.bundleId", "com.vorta.game");
  return Paths::instance().library() + "/Preferences/" + id + ".plist";
}

UserDefaults& UserDefaults::standard() {
  std::lock_guard<std::mutex> lock(g_standardMutex);
  if (!g_standard) {
    g_standard = new UserDefaults(standardPath());
    if (!g_exitHookInstalled) {
      g_exitHookInstalled = true;
      std::atexit(writeStandardAtExit);
    }
  }
  return *g_standard;
}

void UserDefaults::resetStandard() {
  std::lock_guard<std::mutex> lock(g_standardMutex);
  // The destructor saves pending changes. References handed out earlier by standard() dangle from
  // here on.
  delete g_standard;
  g_standard = nullptr;
}

UserDefaults::UserDefaults(std::string path) : path_(std::move(path)) { load(); }

UserDefaults::~UserDefaults() { synchronize(); }

void UserDefaults::load() {
  std::string bytes;
  // A first launch has no file: the store then stays empty and nothing is set aside.
  if (!fileExists(path_) || !readFile(path_, bytes)) return;
  auto parsed = PropertyList::parse(bytes.data(), bytes.size());
  if (parsed && parsed->isDictionary()) {
    values_ = std::move(*parsed);
    return;
  }
  // The damaged file is kept for whoever wants to look at it; the line says where it went.
  std::string aside = path_ + ".corrupt";
  if (std::rename(path_.c_str(), aside.c_str()) == 0) {
    log("user defaults: %s is not a property list dictionary; set aside as %s, starting empty", path_.c_str(),
        aside.c_str());
  } else {
    log("user defaults: %s is not a property list dictionary; it could not be set aside as %s (%s), starting empty",
        path_.c_str(), aside.c_str(), std::strerror(errno));
  }
}

// The caller must hold mutex_, which is not recursive. The result is a copy, so it stays valid
// once the lock is released and the stored value changes.
std::optional<PlistValue> UserDefaults::lookupLocked(const std::string& key) const {
  if (const PlistValue* v = values_.find(key)) return *v;
  if (const PlistValue* v = registered_.find(key)) return *v;
  return std::nullopt;
}

std::optional<PlistValue> UserDefaults::objectForKey(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lookupLocked(key);
}

void UserDefaults::setObject(const std::string& key, PlistValue value) {
  std::lock_guard<std::mutex> lock(mutex_);
  values_.set(key, std::move(value));
  dirty_ = true;
}

void UserDefaults::removeObject(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only a removal from the saved values needs a write. A registered value for the same key shows
  // through again afterwards.
  if (values_.erase(key)) dirty_ = true;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (!v) return std::nullopt;
  if (v->isString()) return v->stringValue();
  if (v->isNumber()) return v->numberText();
  return std::nullopt;
}

bool UserDefaults::boolForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (!v) return false;
  switch (v->type()) {
    case PlistValue::Type::Boolean:
      return v->booleanValue();
    case PlistValue::Type::Integer:
      return v->integerValue() != 0;
    case PlistValue::Type::Real:
      return v->realValue() != 0;
    case PlistValue::Type::String:
      return textBoolValue(v->stringValue());
    default:
      return false;
  }
}

long long UserDefaults::integerForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (!v) return 0;
  switch (v->type()) {
    case PlistValue::Type::Boolean:
      return v->booleanValue() ? 1 : 0;
    case PlistValue::Type::Integer:
      return v->integerValue();
    case PlistValue::Type::Real: {
      double d = v->realValue();
      // Only NaN differs from itself. It and out-of-range values are caught first because
      // converting them to an integer is undefined. The bound is 2^63, as 2^63 - 1 has no exact
      // double. Within range the fraction is dropped: -2.7 gives -2.
      if (!(d == d)) return 0;
      if (d >= 9.2233720368547758e18) return std::numeric_limits<long long>::max();
      if (d <= -9.2233720368547758e18) return std::numeric_limits<long long>::min();
      return static_cast<long long>(d);
    }
    case PlistValue::Type::String:
      return textIntegerValue(v->stringValue());
    default:
      return 0;
  }
}

double UserDefaults::doubleForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (!v) return 0;
  switch (v->type()) {
    case PlistValue::Type::Boolean:
      return v->booleanValue() ? 1 : 0;
    case PlistValue::Type::Integer:
      return static_cast<double>(v->integerValue());
    case PlistValue::Type::Real:
      return v->realValue();
    case PlistValue::Type::String:
      // strtod takes the longest numeric prefix and gives 0 when there is none: "1.5x" reads as
      // 1.5.
      return std::strtod(v->stringValue().c_str(), nullptr);
    default:
      return 0;
  }
}

std::optional<PlistValue::ArrayType> UserDefaults::arrayForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (!v || !v->isArray()) return std::nullopt;
  return v->arrayValue();
}

std::optional<PlistValue::DictionaryType> UserDefaults::dictionaryForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (!v || !v->isDictionary()) return std::nullopt;
  return v->dictionaryValue();
}

std::optional<std::string> UserDefaults::dataForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (!v || !v->isData()) return std::nullopt;
  return v->dataValue();
}

void UserDefaults::setString(const std::string& key, std::string value) {
  setObject(key, PlistValue::string(std::move(value)));
}
void UserDefaults::setBool(const std::string& key, bool value) { setObject(key, PlistValue::boolean(value)); }
void UserDefaults::setInteger(const std::string& key, long long value) {
  setObject(key, PlistValue::integer(value));
}
void UserDefaults::setDouble(const std::string& key, double value) { setObject(key, PlistValue::real(value)); }

void UserDefaults::registerDefaults(const PlistValue::DictionaryType& defaults) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [key, value] : defaults) registered_.set(key, value);
}

bool UserDefaults::synchronize() {
  // One writer at a time, so an older snapshot never lands after a newer one.
  static std::mutex writeMutex;
  // Taken before mutex_ and held through the write; being static, it serialises the writes of all
  // stores.
  std::lock_guard<std::mutex> writing(writeMutex);
  PlistValue snapshot;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!dirty_) return true;
    snapshot = values_;
    // Cleared in the same locked step as the copy, so a change made during the write sets it again
    // and the next call saves it.
    dirty_ = false;
  }
  if (PropertyList::writeFile(snapshot, path_, 0600)) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  // Marks the values as unsaved again, so a later call retries.
  dirty_ = true;
  log("user defaults: cannot write %s", path_.c_str());
  return false;
}

}  // namespace os
