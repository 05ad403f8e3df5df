#include "os/values/ValueConversion.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <vector>

#include "os/foundation/PropertyList.h"

namespace os {

using Json = nlohmann::ordered_json;

namespace {

// fromJson of a value `depth` collections down; `tooDeep` set (and nothing more read) once a
// collection lies past the bound.
Ref<Object> fromJsonAt(const Json& json, std::size_t depth, bool& tooDeep) {
  switch (json.type()) {
    case Json::value_t::null:
      return Null::null();
    case Json::value_t::boolean:
      return Number::boolean(json.get<bool>());
    case Json::value_t::number_integer:
      return Number::integer(json.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
      auto u = json.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return Number::real(static_cast<double>(u));
      return Number::integer(static_cast<std::int64_t>(u));
    }
    case Json::value_t::number_float:
      return Number::real(json.get<double>());
    case Json::value_t::string:
      return String::make(json.get<std::string>());
    case Json::value_t::array: {
      if (depth >= kMaxJsonDepth) tooDeep = true;
      if (tooDeep) return nullptr;
      auto a = Array::make();
      for (const auto& item : json) {
        a->add(fromJsonAt(item, depth + 1, tooDeep));
        if (tooDeep) return nullptr;
      }
      return a;
    }
    case Json::value_t::object: {
      if (depth >= kMaxJsonDepth) tooDeep = true;
      if (tooDeep) return nullptr;
      auto d = Dictionary::make();
      for (auto it = json.begin(); it != json.end(); ++it) {
        d->set(it.key(), fromJsonAt(it.value(), depth + 1, tooDeep));
        if (tooDeep) return nullptr;
      }
      return d;
    }
    default:
      return nullptr;
  }
}

}  // namespace

Ref<Object> fromJson(const Json& json) {
  bool tooDeep = false;
  Ref<Object> value = fromJsonAt(json, 0, tooDeep);
  return tooDeep ? nullptr : value;
}

std::optional<Json> toJson(const Object* value) {
  if (!value) return std::nullopt;
  if (dynamic_cast<const Null*>(value)) return Json(nullptr);
  if (auto* s = dynamic_cast<const String*>(value)) return Json(s->utf8());
  if (auto* n = dynamic_cast<const Number*>(value)) {
    switch (n->kind()) {
      case Number::Kind::Boolean:
        return Json(n->boolValue());
      case Number::Kind::Integer:
        return Json(n->integerValue());
      case Number::Kind::Real:
        if (!std::isfinite(n->doubleValue())) return std::nullopt;
        return Json(n->doubleValue());
    }
  }
  if (auto* a = dynamic_cast<const Array*>(value)) {
    Json out = Json::array();
    for (const auto& item : *a) {
      auto j = toJson(item.get());
      if (!j) return std::nullopt;
      out.push_back(std::move(*j));
    }
    return out;
  }
  if (auto* d = dynamic_cast<const Dictionary*>(value)) {
    Json out = Json::object();
    for (const auto& [key, item] : *d) {
      auto j = toJson(item.get());
      if (!j) return std::nullopt;
      out[key] = std::move(*j);
    }
    return out;
  }
  return std::nullopt;
}

namespace {

// Builds the value objects straight from the parser's events: the same values fromJson makes of
// the parsed document (a repeated key keeps its first place and its last value), without the
// document in between.
class ValueBuilder {
 public:
  Ref<Object> result;

  bool null() { return put(Null::null()); }
  bool boolean(bool b) { return put(Number::boolean(b)); }
  bool number_integer(std::int64_t n) { return put(Number::integer(n)); }
  bool number_unsigned(std::uint64_t u) {
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return put(Number::real(static_cast<double>(u)));
    return put(Number::integer(static_cast<std::int64_t>(u)));
  }
  bool number_float(double d, const std::string&) { return put(Number::real(d)); }
  bool string(std::string& s) { return put(String::make(std::move(s))); }
  bool binary(Json::binary_t&) { return false; }  // JSON text has none
  bool start_object(std::size_t) {
    if (tooDeep()) return false;
    Ref<Dictionary> d = Dictionary::make();
    open_.push_back(Open{d.get(), nullptr, {}});
    return put(std::move(d), 1);
  }
  bool key(std::string& k) {
    open_.back().key = std::move(k);
    return true;
  }
  bool end_object() {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    if (tooDeep()) return false;
    Ref<Array> a = Array::make();
    open_.push_back(Open{nullptr, a.get(), {}});
    return put(std::move(a), 1);
  }
  bool end_array() {
    open_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    result = nullptr;
    return false;
  }

 private:
  // One more level would pass the bound: the text is refused as if it were invalid.
  bool tooDeep() {
    if (open_.size() < kMaxJsonDepth) return false;
    result = nullptr;
    return true;
  }
  struct Open {
    Dictionary* dictionary;
    Array* array;
    std::string key;
  };
  // Into the collection `depth` levels down from the innermost open one (1: a collection just
  // opened goes into the one around it), or the result at the top.
  bool put(Ref<Object> value, std::size_t depth = 0) {
    if (open_.size() <= depth) {
      result = std::move(value);
    } else if (Open& o = open_[open_.size() - 1 - depth]; o.array) {
      o.array->add(std::move(value));
    } else {
      o.dictionary->set(std::move(o.key), std::move(value));
    }
    return true;
  }
  std::vector<Open> open_;
};

// Writes values as compact JSON text, strings and reals through nlohmann's own writer (its
// escapes, its replacement of invalid UTF-8, its shortest reals), so the text is the one
// toJson(value)->dump() gives, without building that document.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out)
      : out_(out), leaf_(nlohmann::detail::output_adapter<char, std::string>(out), ' ', Json::error_handler_t::replace) {}

  // False (with the text unfinished) for what JSON cannot hold.
  bool write(const Object* value) {
    if (!value) return false;
    const std::type_info& type = typeid(*value);
    if (type == typeid(String)) {
      writeString(static_cast<const String*>(value)->utf8());
      return true;
    }
    if (type == typeid(Number)) {
      const auto* n = static_cast<const Number*>(value);
      switch (n->kind()) {
        case Number::Kind::Boolean:
          out_.append(n->boolValue() ? "true" : "false");
          return true;
        case Number::Kind::Integer: {
          char digits[24];
          auto end = std::to_chars(digits, digits + sizeof digits, n->integerValue()).ptr;
          out_.append(digits, static_cast<std::size_t>(end - digits));
          return true;
        }
        case Number::Kind::Real: {
          double d = n->doubleValue();
          if (!std::isfinite(d)) return false;
          real_.get_ref<double&>() = d;
          leaf_.dump(real_, false, false, 0);
          return true;
        }
      }
      return false;
    }
    if (type == typeid(Null)) {
      out_.append("null");
      return true;
    }
    if (type == typeid(Array)) {
      out_.push_back('[');
      bool first = true;
      for (const auto& item : *static_cast<const Array*>(value)) {
        if (!first) out_.push_back(',');
        first = false;
        if (!write(item.get())) return false;
      }
      out_.push_back(']');
      return true;
    }
    if (type == typeid(Dictionary)) {
      out_.push_back('{');
      bool first = true;
      for (const auto& [key, item] : *static_cast<const Dictionary*>(value)) {
        if (!first) out_.push_back(',');
        first = false;
        writeString(key);
        out_.push_back(':');
        if (!write(item.get())) return false;
      }
      out_.push_back('}');
      return true;
    }
    return false;
  }

 private:
  // Plain ASCII without quotes, backslashes or control characters is written as it stands;
  // anything else goes through the library's writer.
  void writeString(const std::string& text) {
    bool plain = true;
    for (unsigned char c : text) plain &= c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
    if (plain) {
      out_.push_back('"');
      out_.append(text);
      out_.push_back('"');
      return;
    }
    scratch_.get_ref<std::string&>() = text;
    leaf_.dump(scratch_, false, false, 0);
  }

  std::string& out_;
  nlohmann::detail::serializer<Json> leaf_;
  // The leaf being written: the writer takes a document, so a string or real is copied into one
  // kept across the whole text (its storage reused).
  Json scratch_ = Json(std::string());
  Json real_ = Json(0.0);
};

}  // namespace

Ref<Object> parseJson(std::string_view text) {
  if (text.empty()) return nullptr;
  ValueBuilder builder;
  if (!Json::sax_parse(text.begin(), text.end(), &builder)) return nullptr;
  return std::move(builder.result);
}

std::optional<std::string> serializeJson(const Object* value) {
  std::string out;
  JsonWriter writer(out);
  if (!writer.write(value)) return std::nullopt;
  return out;
}

Ref<Object> fromPlist(const PlistValue& plist) {
  using T = PlistValue::Type;
  switch (plist.type()) {
    case T::String:
      return String::make(plist.stringValue());
    case T::Integer:
      return Number::integer(plist.integerValue());
    case T::Real:
      return Number::real(plist.realValue());
    case T::Boolean:
      return Number::boolean(plist.booleanValue());
    case T::Date:
      return nullptr;
    case T::Data:
      return Data::make(plist.dataValue());
    case T::Array: {
      auto a = Array::make();
      for (const auto& item : plist.arrayValue())
        if (auto v = fromPlist(item)) a->add(std::move(v));
      return a;
    }
    case T::Dictionary: {
      auto d = Dictionary::make();
      for (const auto& [key, item] : plist.dictionaryValue()) d->set(key, fromPlist(item));
      return d;
    }
  }
  return nullptr;
}

std::optional<PlistValue> toPlist(const Object* value) {
  if (!value) return std::nullopt;
  if (auto* s = dynamic_cast<const String*>(value)) return PlistValue::string(s->utf8());
  if (auto* n = dynamic_cast<const Number*>(value)) {
    switch (n->kind()) {
      case Number::Kind::Boolean:
        return PlistValue::boolean(n->boolValue());
      case Number::Kind::Integer:
        return PlistValue::integer(n->integerValue());
      case Number::Kind::Real:
        return PlistValue::real(n->doubleValue());
    }
  }
  if (auto* d = dynamic_cast<const Data*>(value)) return PlistValue::data(d->bytes());
  if (auto* a = dynamic_cast<const Array*>(value)) {
    PlistValue out = PlistValue::array();
    for (const auto& item : *a) {
      auto p = toPlist(item.get());
      if (!p) return std::nullopt;
      out.append(std::move(*p));
    }
    return out;
  }
  if (auto* d = dynamic_cast<const Dictionary*>(value)) {
    PlistValue out = PlistValue::dictionary();
    for (const auto& [key, item] : *d) {
      auto p = toPlist(item.get());
      if (!p) return std::nullopt;
      out.dictionaryValue().emplace_back(key, std::move(*p));
    }
    return out;
  }
  return std::nullopt;
}

Ref<Object> parsePlist(const void* bytes, std::size_t size) {
  auto plist = PropertyList::parse(bytes, size);
  if (!plist) return nullptr;
  return fromPlist(*plist);
}

std::optional<std::string> plistXml(const Object* value) {
  auto plist = toPlist(value);
  if (!plist) return std::nullopt;
  std::string xml = PropertyList::toXml(*plist);
  if (xml.empty()) return std::nullopt;
  return xml;
}

}  // namespace os
