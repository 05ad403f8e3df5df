#include "os/values/ValueConversion.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <vector>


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

namespace {

// A value's arrays and dictionaries, depth first without recursion, told to a visitor as a
// reader of the text would tell them: beginArray / beginDictionary and end() around each
// collection, leaf() for every other value, each with its key in the dictionary around it (null
// elsewhere). False, with no further call, once a call answers false or a collection would lie
// deeper than kMaxJsonDepth.
template <class Visitor>
bool walkValue(const Object* root, Visitor& visitor) {
  struct Frame {
    const Array* array;
    const Dictionary* dictionary;
    std::size_t next;
  };
  std::vector<Frame> open;
  auto visit = [&](const Object* value, const std::string* key) {
    const std::type_info* type = value ? &typeid(*value) : nullptr;
    if (type && *type == typeid(Array)) {
      const auto* a = static_cast<const Array*>(value);
      if (open.size() >= kMaxJsonDepth || !visitor.beginArray(*a, key)) return false;
      open.push_back(Frame{a, nullptr, 0});
      return true;
    }
    if (type && *type == typeid(Dictionary)) {
      const auto* d = static_cast<const Dictionary*>(value);
      if (open.size() >= kMaxJsonDepth || !visitor.beginDictionary(*d, key)) return false;
      open.push_back(Frame{nullptr, d, 0});
      return true;
    }
    return visitor.leaf(value, key);
  };
  if (!visit(root, nullptr)) return false;
  while (!open.empty()) {
    Frame& f = open.back();  // not used past visit(), which may grow `open`
    if (f.array && f.next < f.array->count()) {
      if (!visit(f.array->items()[f.next++].get(), nullptr)) return false;
    } else if (f.dictionary && f.next < f.dictionary->count()) {
      const Dictionary::Entry& entry = f.dictionary->entries()[f.next++];
      if (!visit(entry.second.get(), &entry.first)) return false;
    } else {
      open.pop_back();
      visitor.end();
    }
  }
  return true;
}

// Builds a tree of another kind from a walk: each collection is made with room for all its
// elements (so the places handed out stay put while it fills), `place` gives the next element's
// place in the collection open last, `leaf` fills one.
template <class Tree, class Traits>
class TreeBuilder {
 public:
  Tree root;

  bool beginArray(const Array& a, const std::string* key) {
    Tree& slot = place(key);
    Traits::makeArray(slot, a.count());
    open_.push_back(&slot);
    return true;
  }
  bool beginDictionary(const Dictionary& d, const std::string* key) {
    Tree& slot = place(key);
    Traits::makeDictionary(slot, d.count());
    open_.push_back(&slot);
    return true;
  }
  bool leaf(const Object* value, const std::string* key) { return Traits::leaf(value, place(key)); }
  void end() { open_.pop_back(); }

 private:
  Tree& place(const std::string* key) {
    if (open_.empty()) return root;
    return key ? Traits::addEntry(*open_.back(), *key) : Traits::addItem(*open_.back());
  }
  std::vector<Tree*> open_;
};

struct JsonTraits {
  static void makeArray(Json& slot, std::size_t n) {
    slot = Json::array();
    slot.get_ref<Json::array_t&>().reserve(n);
  }
  static void makeDictionary(Json& slot, std::size_t n) {
    slot = Json::object();
    slot.get_ref<Json::object_t&>().reserve(n);
  }
  static Json& addItem(Json& array) { return array.get_ref<Json::array_t&>().emplace_back(); }
  // The keys of a dictionary differ, so the entry is appended without a search.
  static Json& addEntry(Json& object, const std::string& key) {
    return object.get_ref<Json::object_t&>().emplace_back(key, Json()).second;
  }
  static bool leaf(const Object* value, Json& slot) {
    if (!value) return false;
    const std::type_info& type = typeid(*value);
    if (type == typeid(Null)) {
      slot = nullptr;
      return true;
    }
    if (type == typeid(String)) {
      slot = static_cast<const String*>(value)->utf8();
      return true;
    }
    if (type == typeid(Number)) {
      const auto* n = static_cast<const Number*>(value);
      switch (n->kind()) {
        case Number::Kind::Boolean:
          slot = n->boolValue();
          return true;
        case Number::Kind::Integer:
          slot = n->integerValue();
          return true;
        case Number::Kind::Real:
          if (!std::isfinite(n->doubleValue())) return false;
          slot = n->doubleValue();
          return true;
      }
    }
    return false;
  }
};

struct PlistTraits {
  static void makeArray(PlistValue& slot, std::size_t n) {
    slot = PlistValue::array();
    slot.arrayValue().reserve(n);
  }
  static void makeDictionary(PlistValue& slot, std::size_t n) {
    slot = PlistValue::dictionary();
    slot.dictionaryValue().reserve(n);
  }
  static PlistValue& addItem(PlistValue& array) { return array.arrayValue().emplace_back(); }
  static PlistValue& addEntry(PlistValue& dictionary, const std::string& key) {
    return dictionary.dictionaryValue().emplace_back(key, PlistValue()).second;
  }
  static bool leaf(const Object* value, PlistValue& slot) {
    if (!value) return false;
    const std::type_info& type = typeid(*value);
    if (type == typeid(String)) {
      slot = PlistValue::string(static_cast<const String*>(value)->utf8());
      return true;
    }
    if (type == typeid(Data)) {
      slot = PlistValue::data(static_cast<const Data*>(value)->bytes());
      return true;
    }
    if (type == typeid(Number)) {
      const auto* n = static_cast<const Number*>(value);
      switch (n->kind()) {
        case Number::Kind::Boolean:
          slot = PlistValue::boolean(n->boolValue());
          return true;
        case Number::Kind::Integer:
          slot = PlistValue::integer(n->integerValue());
          return true;
        case Number::Kind::Real:
          slot = PlistValue::real(n->doubleValue());
          return true;
      }
    }
    return false;
  }
};

}  // namespace

std::optional<Json> toJson(const Object* value) {
  TreeBuilder<Json, JsonTraits> builder;
  if (!walkValue(value, builder)) return std::nullopt;
  return std::move(builder.root);
}

namespace {

// Builds the value objects straight from the parser's events: the same values fromJson makes of
// the parsed document (a repeated key keeps its first place and its last value), without the
// document in between.
class ValueBuilder {
 public:
  explicit ValueBuilder(std::string& error) : error_(error) {}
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
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    result = nullptr;
    error_ = e.what();
    return false;
  }

 private:
  // One more level would pass the bound: the text is refused as if it were invalid.
  bool tooDeep() {
    if (open_.size() < kMaxJsonDepth) return false;
    result = nullptr;
    error_ = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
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
  std::string& error_;
};

// Writes values as compact JSON text, strings and reals through nlohmann's own writer (its
// escapes, its replacement of invalid UTF-8, its shortest reals), so the text is the one
// toJson(value)->dump() gives, without building that document. A visitor of walkValue.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out)
      : out_(out), leaf_(nlohmann::detail::output_adapter<char, std::string>(out), ' ', Json::error_handler_t::replace) {}

  bool beginArray(const Array&, const std::string* key) {
    startElement(key);
    out_.push_back('[');
    closers_.push_back(']');
    return true;
  }
  bool beginDictionary(const Dictionary&, const std::string* key) {
    startElement(key);
    out_.push_back('{');
    closers_.push_back('}');
    return true;
  }
  void end() {
    out_.push_back(closers_.back());
    closers_.pop_back();
  }
  // False (with the text unfinished) for what JSON cannot hold.
  bool leaf(const Object* value, const std::string* key) {
    if (!value) return false;
    const std::type_info& type = typeid(*value);
    if (type == typeid(String)) {
      startElement(key);
      writeString(static_cast<const String*>(value)->utf8());
      return true;
    }
    if (type == typeid(Number)) {
      const auto* n = static_cast<const Number*>(value);
      switch (n->kind()) {
        case Number::Kind::Boolean:
          startElement(key);
          out_.append(n->boolValue() ? "true" : "false");
          return true;
        case Number::Kind::Integer: {
          startElement(key);
          char digits[24];
          auto end = std::to_chars(digits, digits + sizeof digits, n->integerValue()).ptr;
          out_.append(digits, static_cast<std::size_t>(end - digits));
          return true;
        }
        case Number::Kind::Real: {
          double d = n->doubleValue();
          if (!std::isfinite(d)) return false;
          startElement(key);
          real_.get_ref<double&>() = d;
          leaf_.dump(real_, false, false, 0);
          return true;
        }
      }
      return false;
    }
    if (type == typeid(Null)) {
      startElement(key);
      out_.append("null");
      return true;
    }
    return false;
  }

 private:
  // The comma before every element but a collection's first, and a dictionary entry's key.
  void startElement(const std::string* key) {
    if (!closers_.empty() && out_.back() != '[' && out_.back() != '{') out_.push_back(',');
    if (key) {
      writeString(*key);
      out_.push_back(':');
    }
  }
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
  std::string closers_;  // of the collections open, the innermost last
  nlohmann::detail::serializer<Json> leaf_;
  // The leaf being written: the writer takes a document, so a string or real is copied into one
  // kept across the whole text (its storage reused).
  Json scratch_ = Json(std::string());
  Json real_ = Json(0.0);
};

}  // namespace

Ref<Object> parseJson(std::string_view text, std::string& error) {
  ValueBuilder builder(error);
  if (!Json::sax_parse(text.begin(), text.end(), &builder)) return nullptr;
  return std::move(builder.result);
}

Ref<Object> parseJson(std::string_view text) {
  if (text.empty()) return nullptr;
  std::string error;
  return parseJson(text, error);
}

std::optional<std::string> serializeJson(const Object* value) {
  std::string out;
  JsonWriter writer(out);
  if (!walkValue(value, writer)) return std::nullopt;
  return out;
}

Ref<Object> fromPlist(const PlistValue& plist) {
  // A leaf's value; a new, empty collection for a collection (filled from the work list).
  auto convert = [](const PlistValue& v) -> Ref<Object> {
    using T = PlistValue::Type;
    switch (v.type()) {
      case T::String:
        return String::make(v.stringValue());
      case T::Integer:
        return Number::integer(v.integerValue());
      case T::Real:
        return Number::real(v.realValue());
      case T::Boolean:
        return Number::boolean(v.booleanValue());
      case T::Date:
        return nullptr;
      case T::Data:
        return Data::make(v.dataValue());
      case T::Array:
        return Array::make();
      case T::Dictionary:
        return Dictionary::make();
    }
    return nullptr;
  };
  struct Fill {
    const PlistValue* from;
    Object* into;  // the Array or Dictionary made for `from`, held by the tree
  };
  Ref<Object> root = convert(plist);
  std::vector<Fill> work;
  if (plist.isArray() || plist.isDictionary()) work.push_back(Fill{&plist, root.get()});
  while (!work.empty()) {
    Fill fill = work.back();
    work.pop_back();
    auto add = [&](const PlistValue& item, auto&& store) {
      Ref<Object> value = convert(item);
      if (item.isArray() || item.isDictionary()) work.push_back(Fill{&item, value.get()});
      store(std::move(value));
    };
    if (fill.from->isArray()) {
      auto* a = static_cast<Array*>(fill.into);
      for (const PlistValue& item : fill.from->arrayValue())
        add(item, [&](Ref<Object> v) {
          if (v) a->add(std::move(v));
        });
    } else {
      auto* d = static_cast<Dictionary*>(fill.into);
      for (const auto& [key, item] : fill.from->dictionaryValue())
        add(item, [&, &key = key](Ref<Object> v) { d->set(key, std::move(v)); });
    }
  }
  return root;
}

std::optional<PlistValue> toPlist(const Object* value) {
  TreeBuilder<PlistValue, PlistTraits> builder;
  if (!walkValue(value, builder)) return std::nullopt;
  return std::move(builder.root);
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
