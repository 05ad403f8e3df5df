#pragma once
// The value objects of the platform kit: string, number (integer, real or boolean), the null
// value (distinct from a missing one), data, array, insertion-ordered dictionary and error.
// All are reference-counted objects (os/values/Object.h). A missing value is a null Ref; the
// null value is Null::null(). Strings and numbers never change; arrays and dictionaries are
// mutable and shared by reference, so every holder of one sees its changes (copy() when not).
// Values may be handed between threads; a collection is changed by one thread at a time.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "os/values/Object.h"
#include "os/values/Utf16.h"

namespace os {

class String final : public Object {
 public:
  explicit String(std::string utf8) : Object(Shape::String), text_(std::move(utf8)) {}
  static Ref<String> make(std::string utf8) { return os::make<String>(std::move(utf8)); }

  const std::string& utf8() const { return text_; }
  std::size_t length() const { return utf16Length(text_); }  // UTF-16 units
  bool empty() const { return text_.empty(); }

  std::string description() const override { return text_; }
  bool isEqual(const Object& other) const override;

 private:
  std::string text_;
};

class Number final : public Object {
 public:
  enum class Kind { Boolean, Integer, Real };
  static Ref<Number> integer(std::int64_t n);
  static Ref<Number> real(double d);
  static Ref<Number> boolean(bool b);

  Kind kind() const { return kind_; }
  bool isBoolean() const { return kind_ == Kind::Boolean; }
  bool isReal() const { return kind_ == Kind::Real; }
  // Readings of the number: reals are truncated towards zero and saturate.
  std::int32_t intValue() const;
  std::int64_t integerValue() const;
  double doubleValue() const;
  float floatValue() const { return static_cast<float>(doubleValue()); }
  bool boolValue() const;

  // Integers in decimal, reals as the shortest text that reads back the same ("0.5", "3"),
  // booleans as "1" or "0".
  std::string description() const override;
  bool isEqual(const Object& other) const override;

 private:
  Number() : Object(Shape::Number) {}
  Kind kind_ = Kind::Integer;
  union {
    std::int64_t integer_ = 0;  // a boolean's and an integer's
    double real_;
  };
};

class Null final : public Object {
 public:
  static const Ref<Null>& null();
  std::string description() const override { return "<null>"; }
  bool isEqual(const Object& other) const override;

 private:
  Null() : Object(Shape::Null) {}
};

class Data final : public Object {
 public:
  explicit Data(std::string bytes = {}) : Object(Shape::Data), bytes_(std::move(bytes)) {}
  static Ref<Data> make(std::string bytes) { return os::make<Data>(std::move(bytes)); }
  const std::string& bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }
  std::string description() const override;  // "<0a0b0c0d 0e>"
  bool isEqual(const Object& other) const override;

 private:
  std::string bytes_;
};

class Array final : public Object {
 public:
  Array() : Object(Shape::Array) {}
  explicit Array(std::vector<Ref<Object>> items) : Object(Shape::Array), items_(std::move(items)) {}
  // Nested collections are released one after another, not one inside the other's destructor:
  // a value nested any depth goes without using the stack per level.
  ~Array() override;
  static Ref<Array> make(std::vector<Ref<Object>> items = {}) { return os::make<Array>(std::move(items)); }

  std::size_t count() const { return items_.size(); }
  // Null past the end.
  Ref<Object> at(std::size_t i) const { return i < items_.size() ? items_[i] : nullptr; }
  // A missing value is stored as the null value (arrays hold no holes).
  void add(Ref<Object> value);
  void insert(std::size_t i, Ref<Object> value);
  void removeAt(std::size_t i);
  void clear() { items_.clear(); }
  const std::vector<Ref<Object>>& items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  // A new array with the same elements.
  Ref<Array> copy() const { return make(items_); }

  std::string description() const override;
  // Compares elements pairwise, a value nested any depth without recursion.
  bool isEqual(const Object& other) const override;

 private:
  friend class NestedRelease;
  std::vector<Ref<Object>> items_;
};

class Dictionary final : public Object {
 public:
  using Entry = std::pair<std::string, Ref<Object>>;
  Dictionary() : Object(Shape::Dictionary) {}
  ~Dictionary() override;  // as Array's
  static Ref<Dictionary> make() { return os::make<Dictionary>(); }
  static Ref<Dictionary> make(std::initializer_list<Entry> entries);

  std::size_t count() const { return entries_.size(); }
  // Null when the key is missing; the null value when the key holds null.
  Ref<Object> object(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // Replaces the value of an existing key in place or appends the key at the end;
  // a missing value removes the key.
  void set(std::string key, Ref<Object> value);
  void setText(std::string key, std::string text) { set(std::move(key), String::make(std::move(text))); }
  bool remove(std::string_view key);
  void clear() { entries_.clear(); }
  std::vector<std::string> keys() const;
  const std::vector<Entry>& entries() const { return entries_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  // A new dictionary with the same entries in the same order.
  Ref<Dictionary> copy() const;

  std::string description() const override;
  bool isEqual(const Object& other) const override;

 private:
  friend class NestedRelease;
  friend class ValueReader;
  friend bool collectionsEqual(const Object&, const Object&);
  const Entry* find(std::string_view key) const;
  std::vector<Entry> entries_;
};

class Error final : public Object {
 public:
  Error(std::string domain, std::int64_t code, Ref<Dictionary> userInfo = nullptr, std::string localizedDescription = {});
  static Ref<Error> make(std::string domain, std::int64_t code, std::string localizedDescription = {},
                         Ref<Dictionary> userInfo = nullptr);

  const std::string& domain() const { return domain_; }
  std::int64_t code() const { return code_; }
  const Ref<Dictionary>& userInfo() const { return userInfo_; }
  // The given description, else a generic text naming the domain and code.
  std::string localizedDescription() const;
  std::string description() const override;

 private:
  std::string domain_;
  std::int64_t code_;
  Ref<Dictionary> userInfo_;
  std::string localized_;
};

// Readings of a value that may be a string or a number ("read as an integer"): strings follow
// os/values/NumericReading.h, numbers their own readings; a missing value, the null value and
// every other object read 0 (or NO).
std::int32_t intValue(const Object* value);
std::int64_t integerValue(const Object* value);
double doubleValue(const Object* value);
float floatValue(const Object* value);
bool boolValue(const Object* value);
inline std::int32_t intValue(const Ref<Object>& v) { return intValue(v.get()); }
inline std::int64_t integerValue(const Ref<Object>& v) { return integerValue(v.get()); }
inline double doubleValue(const Ref<Object>& v) { return doubleValue(v.get()); }
inline float floatValue(const Ref<Object>& v) { return floatValue(v.get()); }
inline bool boolValue(const Ref<Object>& v) { return boolValue(v.get()); }

// The text of a string, or the text form of any other value ("<null>" for the null value);
// empty for a missing value.
std::string textOf(const Object* value);
inline std::string textOf(const Ref<Object>& v) { return textOf(v.get()); }
// The text of a string value only (empty for a missing value and for every other kind).
std::string stringOf(const Object* value);
inline std::string stringOf(const Ref<Object>& v) { return stringOf(v.get()); }

// Equality of two possibly missing values.
bool valuesEqual(const Object* a, const Object* b);

}  // namespace os
