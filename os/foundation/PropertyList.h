#pragma once
// Property lists: an ordered value tree (strings, integers, reals, booleans, dates, data, arrays
// and dictionaries) read from XML or binary property lists and written back as XML.
// Dictionaries keep their keys in document (insertion) order. A tree of any depth is copied,
// compared and destroyed without recursion; the reader and the writer take at most
// kMaxJsonDepth nested arrays and dictionaries.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace os {

// The most arrays and dictionaries nested in one another that the readers of values take (JSON
// text, property lists) and their writers write: a document from outside can never make a reader,
// a writer or a release recurse without end, and what is written can always be read back.
inline constexpr std::size_t kMaxJsonDepth = 512;

class PlistValue {
 public:
  enum class Type { String, Integer, Real, Boolean, Date, Data, Array, Dictionary };

  using ArrayType = std::vector<PlistValue>;
  using Entry = std::pair<std::string, PlistValue>;
  using DictionaryType = std::vector<Entry>;

  // An empty string.
  PlistValue() = default;
  PlistValue(std::string text) : value_(std::move(text)) {}
  PlistValue(const char* text) : value_(std::string(text ? text : "")) {}
  PlistValue(const PlistValue& other);
  PlistValue(PlistValue&& other) noexcept = default;
  PlistValue& operator=(const PlistValue& other);
  PlistValue& operator=(PlistValue&& other) noexcept;
  ~PlistValue();

  static PlistValue string(std::string text) { return PlistValue(std::move(text)); }
  static PlistValue integer(std::int64_t n);
  static PlistValue real(double d);
  static PlistValue boolean(bool b);
  // Seconds since 2001-01-01 00:00:00 UTC, the property lists' own epoch.
  static PlistValue date(double secondsSince2001);
  static PlistValue data(std::string bytes);
  static PlistValue array(ArrayType items = {});
  static PlistValue dictionary(DictionaryType entries = {});

  Type type() const { return static_cast<Type>(value_.index()); }
  bool isString() const { return type() == Type::String; }
  bool isInteger() const { return type() == Type::Integer; }
  bool isReal() const { return type() == Type::Real; }
  bool isBoolean() const { return type() == Type::Boolean; }
  bool isNumber() const { return isInteger() || isReal() || isBoolean(); }
  bool isDate() const { return type() == Type::Date; }
  bool isData() const { return type() == Type::Data; }
  bool isArray() const { return type() == Type::Array; }
  bool isDictionary() const { return type() == Type::Dictionary; }
  // An array or a dictionary: what nests.
  bool holdsCollection() const { return isArray() || isDictionary(); }

  // Each accessor expects its own type (checked; the wrong type gives an empty or zero value).
  const std::string& stringValue() const;
  std::int64_t integerValue() const;
  double realValue() const;
  bool booleanValue() const;
  double dateValue() const;
  const std::string& dataValue() const;
  const ArrayType& arrayValue() const;
  ArrayType& arrayValue();
  const DictionaryType& dictionaryValue() const;
  DictionaryType& dictionaryValue();

  // The text form of a number: integers in signed decimal ("-30"), reals as the shortest text
  // that reads back to the same value ("0.5", "1"), booleans as "1" or "0". Empty for non-numbers.
  std::string numberText() const;

  // Dictionary helpers (no effect, or null, on other types).
  const PlistValue* find(std::string_view key) const;
  PlistValue* find(std::string_view key);
  // Replaces the value of an existing key in place, or appends the key at the end.
  void set(std::string key, PlistValue value);
  bool erase(std::string_view key);

  // Array helper (no effect on other types).
  void append(PlistValue value);

  bool operator==(const PlistValue& other) const;

  // The most arrays and dictionaries nested in one another in the tree (0 for a leaf).
  std::size_t depth() const;

 private:
  struct DateValue {
    double seconds = 0;
    bool operator==(const DateValue&) const = default;
  };
  struct DataValue {
    std::string bytes;
    bool operator==(const DataValue&) const = default;
  };
  // Order follows Type.
  using Variant = std::variant<std::string, std::int64_t, double, bool, DateValue, DataValue, ArrayType, DictionaryType>;
  // Puts `next` in place of the value held, releasing the old one without recursion.
  void replace(Variant next);
  Variant value_;
};

class PropertyList {
 public:
  // Reads an XML or binary property list. Empty when the bytes are not one, also when they nest
  // arrays and dictionaries deeper than kMaxJsonDepth, or when a binary list's shared objects
  // would make a tree many times the size of the file (each reference to one is read as a copy).
  static std::optional<PlistValue> parse(const void* bytes, std::size_t size);
  static std::optional<PlistValue> readFile(const std::string& path);

  // The XML form (with its declaration and DOCTYPE); empty for a tree nested deeper than
  // kMaxJsonDepth.
  static std::string toXml(const PlistValue& root);
  // Writes the XML form through a temporary file and rename. False when the write failed.
  static bool writeFile(const PlistValue& root, const std::string& path, unsigned mode = 0644);
};

}  // namespace os
