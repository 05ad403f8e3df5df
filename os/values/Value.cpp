/*
 * Implements the text form, equality, release and numeric readings of the value objects. Arrays
 * and dictionaries are printed by helpers that call each other with a growing indent, which also
 * bounds their recursion. Release and comparison have no such bound on depth, so both keep a work
 * list instead of recursing. Dictionaries are vectors of entries searched from the front, and code
 * that fills one must keep its keys unique. The free functions at the end accept a missing value
 * and pick a reading by the object's real type.
 */
#include "os/values/Value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <typeinfo>

#include "os/values/NumericReading.h"

namespace os {

namespace {

// Out-of-range values are caught before the cast, since converting them to an integer type is
// undefined in C++. For 32 bits, -2.9 gives -2, 3e9 gives 2147483647 and NaN gives 0.
template <class Int>
Int truncateReal(double d) {
  if (std::isnan(d)) return 0;
  if (d <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  // The largest 64-bit integer has no exact double and rounds up to 2^63, which no longer fits, so
  // the test must be >= and not >.
  if (d >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  return static_cast<Int>(d);
}

// The text form of a value inside a collection's description: strings that are not plain
// words are quoted, as the platform's description does. Written into one string, so the time
// is that of the text; collections nested deeper than kDescribedDepth show as "(...)" and "{...}",
// so the text stays bounded whatever the depth.
constexpr int kDescribedDepth = 32;

// Declared ahead because arrays and dictionaries print their elements through it, and it prints
// collections through them.
void appendNested(std::string& out, const Object* value, int indent);

void appendIndent(std::string& out, int indent) { out.append(static_cast<std::size_t>(indent) * 4, ' '); }

// An empty string is quoted so that it stays visible. Bytes from 0x80 up count as plain, so
// accented UTF-8 words stay bare, while "a b" and "-5" get quotes. Only quotes and backslashes are
// escaped; a line break is copied as it is.
std::string quotedIfNeeded(const std::string& s) {
  bool plain = !s.empty();
  // The bytes are read as unsigned because isalnum is undefined for negative values other than
  // EOF.
  for (unsigned char c : s)
    if (!(std::isalnum(c) || c == '_' || c == '.' || c >= 0x80)) plain = false;
  if (plain) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The opening bracket goes where the text stands, as the caller has already indented the line. An
// array of 1 and 2 gives "(", then "1," and "2" on lines indented by four spaces, then ")".
void appendArray(std::string& out, const Array& a, int indent) {
  // The indent doubles as the nesting depth: levels 0 to 31 are written out and a collection at
  // level 32 is cut short.
  if (indent >= kDescribedDepth) {
    out += "(...)";
    return;
  }
  out += "(\n";
  for (std::size_t i = 0; i < a.count(); ++i) {
    appendIndent(out, indent + 1);
    appendNested(out, a.at(i).get(), indent + 1);
    out += i + 1 < a.count() ? ",\n" : "\n";
  }
  appendIndent(out, indent);
  out += ")";
}

void appendDictionary(std::string& out, const Dictionary& d, int indent) {
  if (indent >= kDescribedDepth) {
    out += "{...}";
    return;
  }
  out += "{\n";
  for (const auto& [key, value] : d) {
    appendIndent(out, indent + 1);
    out += quotedIfNeeded(key);
    out += " = ";
    appendNested(out, value.get(), indent + 1);
    // Every entry ends with a semicolon, the last one too, unlike the commas of an array, which
    // only separate.
    out += ";\n";
  }
  appendIndent(out, indent);
  out += "}";
}

void appendNested(std::string& out, const Object* value, int indent) {
  if (!value) {
    out += "(null)";
  } else if (auto* s = as<String>(const_cast<Object*>(value))) {
    out += quotedIfNeeded(s->utf8());
  } else if (auto* a = as<Array>(const_cast<Object*>(value))) {
    appendArray(out, *a, indent);
  } else if (auto* d = as<Dictionary>(const_cast<Object*>(value))) {
    appendDictionary(out, *d, indent);
  } else {
    // The other kinds pass through the same quoting, so the null value shows as "<null>" in quotes
    // and a negative number is quoted for its minus sign.
    out += quotedIfNeeded(value->description());
  }
}

}  // namespace

// Releases the elements of a collection being destroyed: a collection among them that nothing
// else holds gives up its own elements to the same list first, so its destructor finds nothing
// to release and no destructor runs inside another. Only collections wait in the list; leaves go
// as they are met.
class NestedRelease {
 public:
  static bool isCollection(const Object* value) { return value && value->nestsValues(); }

  // If A holds B and B holds C, with no other holders, A's destructor puts B in the list. B is
  // popped, hands over C, is emptied and dies at the end of the pass; C follows in the next one.
  static void run(std::vector<Ref<Object>>& pending) {
    while (!pending.empty()) {
      // The reference is moved into a local because take() may grow the list and move its storage
      // while this value is still in use.
      Ref<Object> value = std::move(pending.back());
      pending.pop_back();
      // Someone else still holds this collection, so its elements must stay; only the reference
      // from the list is dropped.
      if (!value->soleReference()) continue;
      if (value->shape() == Object::Shape::Array) {
        auto& items = static_cast<Array*>(value.get())->items_;
        take(pending, items);
        items.clear();
      } else {
        // Whatever is not an array is treated as a dictionary, so isCollection must hold for these
        // two shapes only.
        auto& entries = static_cast<Dictionary*>(value.get())->entries_;
        take(pending, entries);
        entries.clear();
      }
    }
  }

  // Moves the collections among the elements into `pending`; the rest stay to go with their
  // vector.
  static void take(std::vector<Ref<Object>>& pending, std::vector<Ref<Object>>& items) {
    for (auto& item : items)
      if (isCollection(item.get())) pending.push_back(std::move(item));
  }
  static void take(std::vector<Ref<Object>>& pending, std::vector<Dictionary::Entry>& entries) {
    for (auto& e : entries)
      if (isCollection(e.second.get())) pending.push_back(std::move(e.second));
  }
};

// A collection holding no collection releases its elements as any vector does (the list stays
// empty).
Array::~Array() {
  std::vector<Ref<Object>> pending;
  NestedRelease::take(pending, items_);
  NestedRelease::run(pending);
}

Dictionary::~Dictionary() {
  std::vector<Ref<Object>> pending;
  NestedRelease::take(pending, entries_);
  NestedRelease::run(pending);
}

// Compares UTF-8 bytes, so an accented letter stored as one character differs from the same letter
// built with a combining mark.
bool String::isEqual(const Object& other) const {
  auto* s = dynamic_cast<const String*>(&other);
  return s && s->text_ == text_;
}

Ref<Number> Number::integer(std::int64_t n) {
  Ref<Number> r(new Number());
  r->kind_ = Kind::Integer;
  r->integer_ = n;
  return r;
}

// The union holds either member, and kind_ tells which; the two must be set together, as every
// reading trusts kind_.
Ref<Number> Number::real(double d) {
  Ref<Number> r(new Number());
  r->kind_ = Kind::Real;
  r->real_ = d;
  return r;
}

// Kept as 1 or 0 in the integer member, so a boolean shares the integer paths in readings, text
// and equality.
Ref<Number> Number::boolean(bool b) {
  Ref<Number> r(new Number());
  r->kind_ = Kind::Boolean;
  r->integer_ = b ? 1 : 0;
  return r;
}

std::int32_t Number::intValue() const {
  if (kind_ == Kind::Real) return truncateReal<std::int32_t>(real_);
  if (integer_ < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (integer_ > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(integer_);
}

std::int64_t Number::integerValue() const {
  return kind_ == Kind::Real ? truncateReal<std::int64_t>(real_) : integer_;
}

double Number::doubleValue() const { return kind_ == Kind::Real ? real_ : static_cast<double>(integer_); }

// Any nonzero real is true: 0.5 reads true here although intValue() gives 0, and NaN reads true as
// well.
bool Number::boolValue() const { return kind_ == Kind::Real ? real_ != 0 : integer_ != 0; }

std::string Number::description() const {
  if (kind_ != Kind::Real) return std::to_string(integer_);
  if (std::isnan(real_)) return "nan";
  if (std::isinf(real_)) return real_ > 0 ? "inf" : "-inf";
  char buf[64];
  // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
  auto res = std::to_chars(buf, buf + sizeof buf, real_);
  return std::string(buf, res.ptr);
}

// Kinds mix: true equals 1 and 1.0. Two non-reals compare exactly as integers; once a real takes
// part both compare as doubles, so NaN equals no number.
bool Number::isEqual(const Object& other) const {
  auto* n = dynamic_cast<const Number*>(&other);
  if (!n) return false;
  if (kind_ != Kind::Real && n->kind_ != Kind::Real) return integer_ == n->integer_;
  return doubleValue() == n->doubleValue();
}

const Ref<Null>& Null::null() {
  // Never destroyed: it may be read during exit.
  static const Ref<Null>* value = new Ref<Null>(new Null());
  return *value;
}

bool Null::isEqual(const Object& other) const { return dynamic_cast<const Null*>(&other) != nullptr; }

std::string Data::description() const {
  std::string out = "<";
  char hex[3];
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    if (i && i % 4 == 0) out += ' ';
    // Without the unsigned cast a byte such as 0xff could be sign-extended and print more than the
    // two digits the buffer has room for.
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes_[i]));
    out += hex;
  }
  return out + ">";
}

bool Data::isEqual(const Object& other) const {
  auto* d = dynamic_cast<const Data*>(&other);
  return d && d->bytes_ == bytes_;
}

void Array::add(Ref<Object> value) { items_.push_back(value ? std::move(value) : Ref<Object>(Null::null())); }

// An index past the end appends: inserting at 10 into three elements stores at 3.
void Array::insert(std::size_t i, Ref<Object> value) {
  if (i > items_.size()) i = items_.size();
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), value ? std::move(value) : Ref<Object>(Null::null()));
}

void Array::removeAt(std::size_t i) {
  if (i < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
}

std::string Array::description() const {
  std::string out;
  appendArray(out, *this, 0);
  return out;
}

// Collections compared without recursion: the pairs of elements still to compare wait in a work
// list, and leaves compare by their own isEqual.
bool collectionsEqual(const Object& first, const Object& second) {
  // The list holds plain pointers into both collections, so neither may change while the
  // comparison runs.
  std::vector<std::pair<const Object*, const Object*>> work{{&first, &second}};
  while (!work.empty()) {
    auto [a, b] = work.back();
    work.pop_back();
    // The same object on both sides is equal without a look inside, even one holding NaN; shared
    // parts cost nothing.
    if (a == b) continue;
    if (!a || !b) return false;
    // The shapes must match before the static casts below, which rely on it.
    if (a->shape() != b->shape()) return false;
    if (a->shape() == Object::Shape::Array) {
      const auto& items = static_cast<const Array*>(a)->items();
      const auto* other = static_cast<const Array*>(b);
      if (other->count() != items.size()) return false;
      for (std::size_t i = 0; i < items.size(); ++i) work.emplace_back(items[i].get(), other->items()[i].get());
    } else if (a->shape() == Object::Shape::Dictionary) {
      const auto* d = static_cast<const Dictionary*>(a);
      const auto* other = static_cast<const Dictionary*>(b);
      // Keys are unique, so with equal counts finding each key of one in the other proves the key
      // sets equal, with no second pass.
      if (other->count() != d->count()) return false;
      // Equal dictionaries hold the same keys and values; order does not take part.
      for (const auto& [key, value] : *d) {
        const Dictionary::Entry* e = other->find(key);
        if (!e) return false;
        work.emplace_back(value.get(), e->second.get());
      }
    } else if (!a->isEqual(*b)) {
      return false;
    }
  }
  return true;
}

bool Array::isEqual(const Object& other) const { return collectionsEqual(*this, other); }

// Entries go through set(), so a repeated key keeps its first place and takes the last value: a=1,
// b=2, a=3 gives a=3, b=2. An entry with a missing value is left out.
Ref<Dictionary> Dictionary::make(std::initializer_list<Entry> entries) {
  auto d = make();
  for (const auto& e : entries) d->set(e.first, e.second);
  return d;
}

// The pointer leads into entries_ and holds only until the dictionary is next changed.
const Dictionary::Entry* Dictionary::find(std::string_view key) const {
  for (const auto& e : entries_)
    if (e.first == key) return &e;
  return nullptr;
}

Ref<Object> Dictionary::object(std::string_view key) const {
  const Entry* e = find(key);
  return e ? e->second : nullptr;
}

// The key is moved only when appended, since the search before it still needs it.
void Dictionary::set(std::string key, Ref<Object> value) {
  if (!value) {
    remove(key);
    return;
  }
  for (auto& e : entries_) {
    if (e.first == key) {
      e.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

bool Dictionary::remove(std::string_view key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->first == key) {
      entries_.erase(it);
      return true;
    }
  }
  return false;
}

std::vector<std::string> Dictionary::keys() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.first);
  return out;
}

// Copies the entries directly, without a search per key. The values are shared, so a change inside
// a nested collection shows in both dictionaries.
Ref<Dictionary> Dictionary::copy() const {
  auto d = make();
  d->entries_ = entries_;
  return d;
}

std::string Dictionary::description() const {
  std::string out;
  appendDictionary(out, *this, 0);
  return out;
}

bool Dictionary::isEqual(const Object& other) const { return collectionsEqual(*this, other); }

Error::Error(std::string domain, std::int64_t code, Ref<Dictionary> userInfo, std::string localizedDescription)
    : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo)), localized_(std::move(localizedDescription)) {}

// Takes the description before userInfo, the reverse of the constructor's order.
Ref<Error> Error::make(std::string domain, std::int64_t code, std::string localizedDescription, Ref<Dictionary> userInfo) {
  return os::make<Error>(std::move(domain), code, std::move(userInfo), std::move(localizedDescription));
}

// An empty text counts as none given. Domain "Net" with code 7 then reads "The operation couldn't
// be completed. (Net error 7.)".
std::string Error::localizedDescription() const {
  if (!localized_.empty()) return localized_;
  return "The operation couldn't be completed. (" + domain_ + " error " + std::to_string(code_) + ".)";
}

std::string Error::description() const {
  return "Error Domain=" + domain_ + " Code=" + std::to_string(code_) + " \"" + localizedDescription() + "\"";
}

// A dynamic_cast of a null pointer gives null, so a missing value falls through to 0 with no test
// of its own. The other readings below work the same way.
std::int32_t intValue(const Object* v) {
  if (auto* s = dynamic_cast<const String*>(v)) return os::intValue(std::string_view(s->utf8()));
  if (auto* n = dynamic_cast<const Number*>(v)) return n->intValue();
  return 0;
}

std::int64_t integerValue(const Object* v) {
  if (auto* s = dynamic_cast<const String*>(v)) return os::integerValue(std::string_view(s->utf8()));
  if (auto* n = dynamic_cast<const Number*>(v)) return n->integerValue();
  return 0;
}

double doubleValue(const Object* v) {
  if (auto* s = dynamic_cast<const String*>(v)) return os::doubleValue(std::string_view(s->utf8()));
  if (auto* n = dynamic_cast<const Number*>(v)) return n->doubleValue();
  return 0;
}

float floatValue(const Object* v) {
  if (auto* s = dynamic_cast<const String*>(v)) return os::floatValue(std::string_view(s->utf8()));
  if (auto* n = dynamic_cast<const Number*>(v)) return n->floatValue();
  return 0;
}

bool boolValue(const Object* v) {
  if (auto* s = dynamic_cast<const String*>(v)) return os::boolValue(std::string_view(s->utf8()));
  if (auto* n = dynamic_cast<const Number*>(v)) return n->boolValue();
  return false;
}

std::string textOf(const Object* v) { return v ? v->description() : std::string(); }

// For the number 5 this gives an empty string, where textOf() gives "5".
std::string stringOf(const Object* v) {
  auto* s = dynamic_cast<const String*>(v);
  return s ? s->utf8() : std::string();
}

// Two missing values are equal, but a missing value and the null value are not. The pointer test
// also makes a NaN number equal to itself, which isEqual() alone would deny.
bool valuesEqual(const Object* a, const Object* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return a->isEqual(*b);
}

}  // namespace os
