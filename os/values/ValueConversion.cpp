#include "os/values/ValueConversion.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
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
    const Object::Shape shape = value ? value->shape() : Object::Shape::Other;
    if (shape == Object::Shape::Array) {
      const auto* a = static_cast<const Array*>(value);
      if (open.size() >= kMaxJsonDepth || !visitor.beginArray(*a, key)) return false;
      open.push_back(Frame{a, nullptr, 0});
      return true;
    }
    if (shape == Object::Shape::Dictionary) {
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
    switch (value ? value->shape() : Object::Shape::Other) {
      case Object::Shape::Null:
        slot = nullptr;
        return true;
      case Object::Shape::String:
        slot = static_cast<const String*>(value)->utf8();
        return true;
      case Object::Shape::Number: {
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
        return false;
      }
      default:
        return false;
    }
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
    switch (value ? value->shape() : Object::Shape::Other) {
      case Object::Shape::String:
        slot = PlistValue::string(static_cast<const String*>(value)->utf8());
        return true;
      case Object::Shape::Data:
        slot = PlistValue::data(static_cast<const Data*>(value)->bytes());
        return true;
      case Object::Shape::Number: {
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
        return false;
      }
      default:
        return false;
    }
  }
};

}  // namespace

std::optional<Json> toJson(const Object* value) {
  TreeBuilder<Json, JsonTraits> builder;
  if (!walkValue(value, builder)) return std::nullopt;
  return std::move(builder.root);
}

// Builds the value objects straight from the parser's events: the same values fromJson makes of
// the parsed document (a repeated key keeps its first place and its last value), without the
// document in between. The elements of each open collection gather in a list kept for its
// level and reused by the next collection there, and the collection is made at its end with
// room for exactly its elements: one allocation of each collection's storage.
class ValueReader {
 public:
  explicit ValueReader(std::string& error) : error_(error) {}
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
  bool start_object(std::size_t) { return open(true); }
  bool key(std::string& k) {
    levels_[depth_ - 1].key = std::move(k);
    return true;
  }
  bool end_object() {
    Level& level = levels_[--depth_];
    Ref<Dictionary> d = Dictionary::make();
    d->entries_.assign(std::make_move_iterator(level.entries.begin()), std::make_move_iterator(level.entries.end()));
    level.entries.clear();
    return put(std::move(d));
  }
  bool start_array(std::size_t) { return open(false); }
  bool end_array() {
    Level& level = levels_[--depth_];
    Ref<Array> a = Array::make(
        std::vector<Ref<Object>>(std::make_move_iterator(level.items.begin()), std::make_move_iterator(level.items.end())));
    level.items.clear();
    return put(std::move(a));
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    result = nullptr;
    error_ = e.what();
    return false;
  }

 private:
  struct Level {
    bool dictionary = false;
    std::string key;  // of the value read next, in a dictionary
    std::vector<Ref<Object>> items;
    std::vector<Dictionary::Entry> entries;
  };

  // One more level past the bound refuses the text as if it were invalid.
  bool open(bool dictionary) {
    if (depth_ >= kMaxJsonDepth) {
      result = nullptr;
      error_ = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      return false;
    }
    if (depth_ == levels_.size()) levels_.emplace_back();
    levels_[depth_++].dictionary = dictionary;
    return true;
  }
  // Into the collection open last, or the result at the top.
  bool put(Ref<Object> value) {
    if (depth_ == 0) {
      result = std::move(value);
      return true;
    }
    Level& level = levels_[depth_ - 1];
    if (!level.dictionary) {
      level.items.push_back(std::move(value));
      return true;
    }
    for (Dictionary::Entry& entry : level.entries) {
      if (entry.first == level.key) {
        entry.second = std::move(value);
        return true;
      }
    }
    level.entries.emplace_back(std::move(level.key), std::move(value));
    return true;
  }

  std::vector<Level> levels_;  // the open ones first; the rest keep their lists for reuse
  std::size_t depth_ = 0;
  std::string& error_;
};

namespace {

// Writes values as compact JSON text, escaped strings and reals as nlohmann's writer writes them
// (its escapes, its replacement of invalid UTF-8, its shortest reals), so the text is the one
// toJson(value)->dump() gives, without building that document. A visitor of walkValue. The text
// grows in a buffer of its own (the string's bytes past `size_` are room, not text) that
// finish() cuts to the text.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out)
      : out_(out),
        escaper_(nlohmann::detail::output_adapter<char, std::string>(escaped_), ' ', Json::error_handler_t::replace) {}

  bool beginArray(const Array&, const std::string* key) {
    startElement(key);
    put('[');
    closers_.push_back(']');
    return true;
  }
  bool beginDictionary(const Dictionary&, const std::string* key) {
    startElement(key);
    put('{');
    closers_.push_back('}');
    return true;
  }
  void end() {
    put(closers_.back());
    closers_.pop_back();
  }
  // False (with the text unfinished) for what JSON cannot hold.
  bool leaf(const Object* value, const std::string* key) {
    switch (value ? value->shape() : Object::Shape::Other) {
      case Object::Shape::String:
        startElement(key);
        writeString(static_cast<const String*>(value)->utf8());
        return true;
      case Object::Shape::Number: {
        const auto* n = static_cast<const Number*>(value);
        char digits[64];
        char* end = digits;
        switch (n->kind()) {
          case Number::Kind::Boolean:
            end = std::copy_n(n->boolValue() ? "true" : "false", n->boolValue() ? 4 : 5, digits);
            break;
          case Number::Kind::Integer:
            end = std::to_chars(digits, digits + sizeof digits, n->integerValue()).ptr;
            break;
          case Number::Kind::Real:
            if (!std::isfinite(n->doubleValue())) return false;
            end = nlohmann::detail::to_chars(digits, digits + sizeof digits, n->doubleValue());
            break;
        }
        startElement(key);
        put(digits, static_cast<std::size_t>(end - digits));
        return true;
      }
      case Object::Shape::Null:
        startElement(key);
        put("null", 4);
        return true;
      default:
        return false;
    }
  }
  void finish() { out_.resize(size_); }

 private:
  // The comma before every element but a collection's first, and a dictionary entry's key.
  void startElement(const std::string* key) {
    if (!closers_.empty() && out_[size_ - 1] != '[' && out_[size_ - 1] != '{') put(',');
    if (key) {
      writeString(*key);
      put(':');
    }
  }
  char* room(std::size_t n) {
    if (size_ + n > out_.size()) out_.resize(std::max(2 * out_.size(), size_ + n + 256));
    char* at = out_.data() + size_;
    size_ += n;
    return at;
  }
  void put(char c) { *room(1) = c; }
  void put(const char* text, std::size_t n) { std::memcpy(room(n), text, n); }

  // Plain ASCII without quotes, backslashes or control characters is written as it stands;
  // anything else goes through the library's writer.
  void writeString(const std::string& text) {
    bool plain = true;
    for (unsigned char c : text) plain &= c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
    if (plain) {
      char* at = room(text.size() + 2);
      at[0] = '"';
      std::memcpy(at + 1, text.data(), text.size());
      at[text.size() + 1] = '"';
      return;
    }
    escaped_.clear();
    scratch_.get_ref<std::string&>() = text;
    escaper_.dump(scratch_, false, false, 0);
    put(escaped_.data(), escaped_.size());
  }

  std::string& out_;
  std::size_t size_ = 0;
  std::string closers_;  // of the collections open, the innermost last
  // A string to escape is copied into a document kept across the whole text (its storage
  // reused), as the library's writer takes one, and written into `escaped_`.
  std::string escaped_;
  nlohmann::detail::serializer<Json> escaper_;
  Json scratch_ = Json(std::string());
};

}  // namespace

Ref<Object> parseJson(std::string_view text, std::string& error) {
  ValueReader reader(error);
  if (!Json::sax_parse(text.begin(), text.end(), &reader)) return nullptr;
  return std::move(reader.result);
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
  writer.finish();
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
  if (plist.holdsCollection()) work.push_back(Fill{&plist, root.get()});
  while (!work.empty()) {
    Fill fill = work.back();
    work.pop_back();
    auto add = [&](const PlistValue& item, auto&& store) {
      Ref<Object> value = convert(item);
      if (item.holdsCollection()) work.push_back(Fill{&item, value.get()});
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
