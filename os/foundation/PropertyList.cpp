#include "os/foundation/PropertyList.h"

#include <plist/plist.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "os/foundation/Paths.h"

namespace os {

// ---- PlistValue ----

PlistValue PlistValue::integer(std::int64_t n) {
  PlistValue v;
  v.value_ = n;
  return v;
}

PlistValue PlistValue::real(double d) {
  PlistValue v;
  v.value_ = d;
  return v;
}

PlistValue PlistValue::boolean(bool b) {
  PlistValue v;
  v.value_ = b;
  return v;
}

PlistValue PlistValue::date(double secondsSince2001) {
  PlistValue v;
  v.value_ = DateValue{secondsSince2001};
  return v;
}

PlistValue PlistValue::data(std::string bytes) {
  PlistValue v;
  v.value_ = DataValue{std::move(bytes)};
  return v;
}

PlistValue PlistValue::array(ArrayType items) {
  PlistValue v;
  v.value_ = std::move(items);
  return v;
}

PlistValue PlistValue::dictionary(DictionaryType entries) {
  PlistValue v;
  v.value_ = std::move(entries);
  return v;
}

namespace {
const std::string kEmptyString;
const PlistValue::ArrayType kEmptyArray;
const PlistValue::DictionaryType kEmptyDictionary;
}  // namespace

const std::string& PlistValue::stringValue() const {
  if (auto* s = std::get_if<std::string>(&value_)) return *s;
  return kEmptyString;
}

std::int64_t PlistValue::integerValue() const {
  if (auto* n = std::get_if<std::int64_t>(&value_)) return *n;
  return 0;
}

double PlistValue::realValue() const {
  if (auto* d = std::get_if<double>(&value_)) return *d;
  return 0;
}

bool PlistValue::booleanValue() const {
  if (auto* b = std::get_if<bool>(&value_)) return *b;
  return false;
}

double PlistValue::dateValue() const {
  if (auto* d = std::get_if<DateValue>(&value_)) return d->seconds;
  return 0;
}

const std::string& PlistValue::dataValue() const {
  if (auto* d = std::get_if<DataValue>(&value_)) return d->bytes;
  return kEmptyString;
}

const PlistValue::ArrayType& PlistValue::arrayValue() const {
  if (auto* a = std::get_if<ArrayType>(&value_)) return *a;
  return kEmptyArray;
}

PlistValue::ArrayType& PlistValue::arrayValue() {
  if (!isArray()) value_ = ArrayType{};
  return std::get<ArrayType>(value_);
}

const PlistValue::DictionaryType& PlistValue::dictionaryValue() const {
  if (auto* d = std::get_if<DictionaryType>(&value_)) return *d;
  return kEmptyDictionary;
}

PlistValue::DictionaryType& PlistValue::dictionaryValue() {
  if (!isDictionary()) value_ = DictionaryType{};
  return std::get<DictionaryType>(value_);
}

std::string PlistValue::numberText() const {
  switch (type()) {
    case Type::Integer:
      return std::to_string(integerValue());
    case Type::Boolean:
      return booleanValue() ? "1" : "0";
    case Type::Real: {
      double d = realValue();
      if (std::isnan(d)) return "nan";
      if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
      char buf[64];
      auto res = std::to_chars(buf, buf + sizeof buf, d);
      return std::string(buf, res.ptr);
    }
    default:
      return std::string();
  }
}

const PlistValue* PlistValue::find(std::string_view key) const {
  if (auto* d = std::get_if<DictionaryType>(&value_)) {
    for (const auto& e : *d)
      if (e.first == key) return &e.second;
  }
  return nullptr;
}

PlistValue* PlistValue::find(std::string_view key) {
  if (auto* d = std::get_if<DictionaryType>(&value_)) {
    for (auto& e : *d)
      if (e.first == key) return &e.second;
  }
  return nullptr;
}

void PlistValue::set(std::string key, PlistValue value) {
  auto* d = std::get_if<DictionaryType>(&value_);
  if (!d) return;
  for (auto& e : *d) {
    if (e.first == key) {
      e.second = std::move(value);
      return;
    }
  }
  d->emplace_back(std::move(key), std::move(value));
}

bool PlistValue::erase(std::string_view key) {
  auto* d = std::get_if<DictionaryType>(&value_);
  if (!d) return false;
  for (auto it = d->begin(); it != d->end(); ++it) {
    if (it->first == key) {
      d->erase(it);
      return true;
    }
  }
  return false;
}

void PlistValue::append(PlistValue value) {
  if (auto* a = std::get_if<ArrayType>(&value_)) a->push_back(std::move(value));
}

bool PlistValue::operator==(const PlistValue& other) const { return value_ == other.value_; }

// ---- libplist conversion ----

namespace {

struct PlistFree {
  void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

struct CFree {
  void operator()(void* p) const { std::free(p); }
};

// Values of kinds the tree has no place for (UIDs, stray keys) come back empty and are left out.
std::optional<PlistValue> fromNode(plist_t node) {
  if (!node) return std::nullopt;
  switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
      // libplist's copying getter asserts that the string holds no zero byte and would end the
      // process. A zero byte ends the text, as it ends a key: past it libplist keeps nothing
      // faithful (binary lists stop there, XML ones fill the rest with zeros).
      uint64_t length = 0;
      const char* s = plist_get_string_ptr(node, &length);
      return PlistValue::string(s ? std::string(s, strnlen(s, length)) : std::string());
    }
    case PLIST_UINT: {
      // libplist has no signed integer node: negative numbers arrive as their 64-bit pattern.
      uint64_t u = 0;
      plist_get_uint_val(node, &u);
      return PlistValue::integer(static_cast<std::int64_t>(u));
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      return PlistValue::real(d);
    }
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return PlistValue::boolean(b != 0);
    }
    case PLIST_DATE: {
      int32_t sec = 0, usec = 0;
      plist_get_date_val(node, &sec, &usec);
      return PlistValue::date(static_cast<double>(sec) + static_cast<double>(usec) / 1e6);
    }
    case PLIST_DATA: {
      char* bytes = nullptr;
      uint64_t length = 0;
      plist_get_data_val(node, &bytes, &length);
      std::unique_ptr<char, CFree> hold(bytes);
      return PlistValue::data(bytes ? std::string(bytes, length) : std::string());
    }
    case PLIST_ARRAY: {
      PlistValue::ArrayType items;
      uint32_t n = plist_array_get_size(node);
      items.reserve(n);
      for (uint32_t i = 0; i < n; ++i) {
        if (auto v = fromNode(plist_array_get_item(node, i))) items.push_back(std::move(*v));
      }
      return PlistValue::array(std::move(items));
    }
    case PLIST_DICT: {
      PlistValue dict = PlistValue::dictionary();
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      if (!it) return dict;
      for (;;) {
        char* key = nullptr;
        plist_t val = nullptr;
        plist_dict_next_item(node, it, &key, &val);
        std::unique_ptr<char, CFree> hold(key);
        if (!val) break;
        if (auto v = fromNode(val)) dict.set(key ? key : "", std::move(*v));
      }
      std::free(it);
      return dict;
    }
    default:
      return std::nullopt;
  }
}

plist_t toNode(const PlistValue& v) {
  using T = PlistValue::Type;
  switch (v.type()) {
    case T::String:
      return plist_new_string(v.stringValue().c_str());
    case T::Integer:
      return plist_new_uint(static_cast<uint64_t>(v.integerValue()));
    case T::Real:
      return plist_new_real(v.realValue());
    case T::Boolean:
      return plist_new_bool(v.booleanValue() ? 1 : 0);
    case T::Date: {
      double s = v.dateValue();
      double whole = std::floor(s);
      double clamped = std::fmax(std::fmin(whole, 2147483647.0), -2147483648.0);
      return plist_new_date(static_cast<int32_t>(clamped), static_cast<int32_t>((s - whole) * 1e6));
    }
    case T::Data:
      return plist_new_data(v.dataValue().data(), v.dataValue().size());
    case T::Array: {
      plist_t a = plist_new_array();
      for (const auto& item : v.arrayValue()) plist_array_append_item(a, toNode(item));
      return a;
    }
    case T::Dictionary: {
      plist_t d = plist_new_dict();
      for (const auto& [key, item] : v.dictionaryValue()) plist_dict_set_item(d, key.c_str(), toNode(item));
      return d;
    }
  }
  return plist_new_string("");
}

}  // namespace

std::optional<PlistValue> PropertyList::parse(const void* bytes, std::size_t size) {
  if (!bytes || size == 0 || size > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  // libplist leaves the out-pointer untouched on malformed input.
  plist_t root = nullptr;
  plist_from_memory(static_cast<const char*>(bytes), static_cast<uint32_t>(size), &root);
  if (!root) return std::nullopt;
  PlistPtr hold(root);
  return fromNode(root);
}

std::optional<PlistValue> PropertyList::readFile(const std::string& path) {
  std::string bytes;
  if (!os::readFile(path, bytes)) return std::nullopt;
  return parse(bytes.data(), bytes.size());
}

std::string PropertyList::toXml(const PlistValue& root) {
  PlistPtr node(toNode(root));
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(static_cast<plist_t>(node.get()), &xml, &length);
  if (!xml) return std::string();
  std::string out(xml, length);
  plist_to_xml_free(xml);
  return out;
}

bool PropertyList::writeFile(const PlistValue& root, const std::string& path, unsigned mode) {
  std::string xml = toXml(root);
  if (xml.empty()) return false;
  return writeFileAtomically(path, xml.data(), xml.size(), mode);
}

}  // namespace os
