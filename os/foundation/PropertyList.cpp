#include "os/foundation/PropertyList.h"

#include <plist/plist.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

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
  if (!isArray()) replace(ArrayType{});
  return std::get<ArrayType>(value_);
}

const PlistValue::DictionaryType& PlistValue::dictionaryValue() const {
  if (auto* d = std::get_if<DictionaryType>(&value_)) return *d;
  return kEmptyDictionary;
}

PlistValue::DictionaryType& PlistValue::dictionaryValue() {
  if (!isDictionary()) replace(DictionaryType{});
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

// ---- walks of a tree without recursion ----

namespace {

// Takes the elements out of every collection in `pending`, so that each value is destroyed
// holding no collection and no destructor runs inside another.
void releaseAll(std::vector<PlistValue>& pending) {
  while (!pending.empty()) {
    PlistValue value = std::move(pending.back());
    pending.pop_back();
    if (value.isArray()) {
      for (PlistValue& item : value.arrayValue()) pending.push_back(std::move(item));
      value.arrayValue().clear();
    } else if (value.isDictionary()) {
      for (auto& entry : value.dictionaryValue()) pending.push_back(std::move(entry.second));
      value.dictionaryValue().clear();
    }
  }
}

}  // namespace

PlistValue::PlistValue(const PlistValue& other) {
  // Each pair is a value to copy and its place in the copy; a collection gets its elements'
  // places at once (the vectors never grow afterwards) and their copies wait in the list.
  std::vector<std::pair<const PlistValue*, PlistValue*>> work{{&other, this}};
  while (!work.empty()) {
    auto [from, to] = work.back();
    work.pop_back();
    if (const auto* items = std::get_if<ArrayType>(&from->value_)) {
      to->value_ = ArrayType(items->size());
      auto& copies = std::get<ArrayType>(to->value_);
      for (std::size_t i = 0; i < items->size(); ++i) work.emplace_back(&(*items)[i], &copies[i]);
    } else if (const auto* entries = std::get_if<DictionaryType>(&from->value_)) {
      DictionaryType copies;
      copies.reserve(entries->size());
      for (const auto& entry : *entries) copies.emplace_back(entry.first, PlistValue());
      to->value_ = std::move(copies);
      auto& placed = std::get<DictionaryType>(to->value_);
      for (std::size_t i = 0; i < entries->size(); ++i) work.emplace_back(&(*entries)[i].second, &placed[i].second);
    } else {
      to->value_ = from->value_;
    }
  }
}

PlistValue& PlistValue::operator=(const PlistValue& other) {
  if (this != &other) *this = PlistValue(other);
  return *this;
}

PlistValue& PlistValue::operator=(PlistValue&& other) noexcept {
  if (this != &other) replace(std::move(other.value_));
  return *this;
}

// A collection holding no collection releases its elements as any vector does.
PlistValue::~PlistValue() {
  if (!holdsCollection()) return;
  std::vector<PlistValue> pending;
  if (auto* items = std::get_if<ArrayType>(&value_)) {
    if (std::none_of(items->begin(), items->end(), [](const PlistValue& v) { return v.holdsCollection(); })) return;
    pending = std::move(*items);
  } else {
    auto& entries = std::get<DictionaryType>(value_);
    if (std::none_of(entries.begin(), entries.end(), [](const Entry& e) { return e.second.holdsCollection(); })) return;
    pending.reserve(entries.size());
    for (auto& entry : entries) pending.push_back(std::move(entry.second));
  }
  releaseAll(pending);
}

void PlistValue::replace(Variant next) {
  PlistValue old;
  old.value_ = std::move(value_);  // released by its own destructor, without recursion
  value_ = std::move(next);
}

bool PlistValue::operator==(const PlistValue& other) const {
  std::vector<std::pair<const PlistValue*, const PlistValue*>> work{{this, &other}};
  while (!work.empty()) {
    auto [a, b] = work.back();
    work.pop_back();
    if (a->value_.index() != b->value_.index()) return false;
    if (const auto* items = std::get_if<ArrayType>(&a->value_)) {
      const auto& others = std::get<ArrayType>(b->value_);
      if (items->size() != others.size()) return false;
      for (std::size_t i = 0; i < items->size(); ++i) work.emplace_back(&(*items)[i], &others[i]);
    } else if (const auto* entries = std::get_if<DictionaryType>(&a->value_)) {
      const auto& others = std::get<DictionaryType>(b->value_);
      if (entries->size() != others.size()) return false;
      for (std::size_t i = 0; i < entries->size(); ++i) {
        if ((*entries)[i].first != others[i].first) return false;
        work.emplace_back(&(*entries)[i].second, &others[i].second);
      }
    } else if (a->value_ != b->value_) {
      return false;
    }
  }
  return true;
}

std::size_t PlistValue::depth() const {
  std::size_t deepest = 0;
  std::vector<std::pair<const PlistValue*, std::size_t>> work{{this, 0}};
  while (!work.empty()) {
    auto [value, above] = work.back();
    work.pop_back();
    if (!value->holdsCollection()) continue;
    deepest = std::max(deepest, above + 1);
    for (const PlistValue& item : value->arrayValue()) work.emplace_back(&item, above + 1);
    for (const Entry& entry : value->dictionaryValue()) work.emplace_back(&entry.second, above + 1);
  }
  return deepest;
}

// ---- libplist conversion ----

namespace {

struct PlistFree {
  void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

struct CFree {
  void operator()(void* p) const { std::free(p); }
};

// ---- what libplist is given ----
//
// libplist recurses once per level where it builds a tree (its binary reader), frees and writes
// one, and its binary reader builds a shared object anew for every reference to it, so that a few
// hundred bytes can ask for millions of nodes. The bytes are therefore measured before libplist
// sees them: the nesting of arrays and dictionaries, and for the binary form the tree's size.

// A binary list's tree may hold at most this many nodes per byte of the file: without shared
// collections a tree has about one node per reference, and so fewer nodes than the file has bytes.
constexpr std::uint64_t kNodesPerByte = 8;

bool startsWith(std::string_view text, std::size_t pos, std::string_view prefix) {
  return text.compare(pos, prefix.size(), prefix) == 0;
}

// The end of markup that `terminator` closes, searched from `pos`: libplist passes over
// double-quoted stretches there, a plain search does not. Where the two would part (a quoted
// terminator, an unclosed quote) or a '<' comes first (libplist's and this walk's idea of the
// markup could part there too), npos: no property list of any writer has such markup.
std::size_t markupEnd(std::string_view text, std::size_t pos, std::string_view terminator, bool allowOpenings) {
  const std::size_t plain = text.find(terminator, pos);
  if (plain == std::string_view::npos) return plain;
  const std::string_view inside = text.substr(pos, plain - pos);
  if (inside.find('"') != std::string_view::npos) {
    // Quotes pair up before the terminator, or the quote-aware search would end elsewhere.
    if (std::count(inside.begin(), inside.end(), '"') % 2 != 0) return std::string_view::npos;
  }
  if (!allowOpenings && inside.find('<') != std::string_view::npos) return std::string_view::npos;
  return plain;
}

// The XML form, walked as libplist's reader walks it: markup from '<' to '>', comments, CDATA
// sections, processing instructions and a DOCTYPE with its internal subset passed over, text
// skipped. Each array and dict tag that is not empty ("<array/>") opens a level and its closing
// tag ends it. Past a point where libplist stops with an error this walk may count more than
// libplist builds, never less before it; markup the two could read apart is refused.
bool xmlNestingWithin(std::string_view xml, std::size_t limit) {
  constexpr auto npos = std::string_view::npos;
  auto isCollection = [](std::string_view name) { return name == "array" || name == "dict"; };
  std::size_t depth = 0;
  for (std::size_t pos = xml.find('<'); pos != npos; pos = xml.find('<', pos)) {
    if (startsWith(xml, pos, "<!--") || startsWith(xml, pos, "<![CDATA[")) {
      const bool comment = xml[pos + 2] == '-';
      const std::size_t end = xml.find(comment ? "-->" : "]]>", pos + (comment ? 4 : 9));
      if (end == npos) return true;  // libplist stops at the unfinished markup
      pos = end + 3;
    } else if (startsWith(xml, pos, "<?")) {
      const std::size_t end = markupEnd(xml, pos + 2, "?>", false);
      if (end == npos) return false;
      pos = end + 2;
    } else if (startsWith(xml, pos, "<!DOCTYPE")) {
      // An internal subset ("[...]") runs to "]>", else the declaration ends at its '>'.
      const std::size_t bracket = xml.find_first_of("[>", pos + 9);
      const bool subset = bracket != npos && xml[bracket] == '[';
      const std::size_t end = markupEnd(xml, pos + 9, subset ? "]>" : ">", subset);
      if (end == npos) return false;
      pos = end + (subset ? 2 : 1);
    } else if (startsWith(xml, pos, "<!")) {
      return false;  // no markup libplist reads
    } else {
      // The name ends where libplist ends it or at a '/', whichever comes first, so that a tag
      // that might open a level is always counted.
      const bool closing = startsWith(xml, pos, "</");
      const std::size_t nameStart = pos + (closing ? 2 : 1);
      const std::size_t nameEnd = std::min(xml.find_first_of(" \r\n\t<>/", nameStart), xml.size());
      const std::string_view name = xml.substr(nameStart, nameEnd - nameStart);
      const std::size_t end = markupEnd(xml, nameEnd, ">", false);
      if (end == npos) return false;
      if (isCollection(name)) {
        if (closing) {
          if (depth == 0) return false;
          --depth;
        } else if (xml[end - 1] != '/' && ++depth > limit) {
          return false;
        }
      }
      pos = end + 1;
    }
  }
  return true;
}

std::uint64_t bigEndian(const unsigned char* p, unsigned width) {
  std::uint64_t v = 0;
  for (unsigned i = 0; i < width; ++i) v = (v << 8) | p[i];
  return v;
}

// The binary form: its trailer, offset table and every object the top one reaches, as libplist
// reads them. False when the tree libplist would build nests deeper than `limit`, holds an
// object inside itself, or would have more than `maxNodes` nodes (a shared object counts once
// for each reference); also when the table is none that libplist reads.
bool binaryWithinBounds(const unsigned char* data, std::size_t size, std::size_t limit, std::uint64_t maxNodes) {
  constexpr std::uint64_t kHeader = 8, kTrailer = 32;
  if (size < kHeader + kTrailer) return false;
  const unsigned char* trailer = data + size - kTrailer;
  const unsigned offsetWidth = trailer[6], refWidth = trailer[7];
  auto usable = [](unsigned w) { return w == 1 || w == 2 || w == 4 || w == 8; };
  if (!usable(offsetWidth) || !usable(refWidth)) return false;
  const std::uint64_t count = bigEndian(trailer + 8, 8), top = bigEndian(trailer + 16, 8);
  const std::uint64_t table = bigEndian(trailer + 24, 8), tableEnd = size - kTrailer;
  if (count == 0 || top >= count || table < kHeader || table > tableEnd || count > (tableEnd - table) / offsetWidth)
    return false;

  // The references an object holds: an array's or set's elements, a dictionary's keys and values
  // (libplist reads a key as it reads any object); none for a leaf (`first` null).
  struct Refs {
    const unsigned char* first = nullptr;
    std::uint64_t count = 0;
  };
  auto refsOf = [&](std::uint64_t object, Refs& refs) {
    const std::uint64_t at = bigEndian(data + table + object * offsetWidth, offsetWidth);
    if (at < kHeader || at >= table) return false;
    const unsigned kind = data[at] >> 4;
    refs = Refs{};
    if (kind != 0xA && kind != 0xB && kind != 0xC && kind != 0xD) return true;
    std::uint64_t n = data[at] & 0xF, pos = at + 1;
    if (n == 0xF) {  // the count follows as an integer object
      if (pos >= table || (data[pos] >> 4) != 0x1 || (data[pos] & 0xF) > 3) return false;
      const unsigned width = 1u << (data[pos] & 0xF);
      if (pos + 1 + width > table) return false;
      n = bigEndian(data + pos + 1, width);
      pos += 1 + width;
    }
    const std::uint64_t perEntry = kind == 0xD ? 2 : 1;
    if (n > (table - pos) / refWidth / perEntry) return false;
    refs = Refs{data + pos, n * perEntry};
    return true;
  };

  enum : unsigned char { Unseen, Open, Measured };
  std::vector<unsigned char> state(count, Unseen);
  std::vector<std::uint32_t> height(count);  // the nesting at and below the object
  std::vector<std::uint64_t> nodes(count);   // the nodes libplist builds for it
  struct Frame {
    std::uint64_t object;
    Refs refs;
    std::uint64_t next;
    std::uint32_t height;
    std::uint64_t nodes;
  };
  std::vector<Frame> path;  // the open collections, the top one first
  // Measures a leaf or an object met before, or opens a collection; false to refuse.
  auto enter = [&](std::uint64_t object) {
    if (object >= count || state[object] == Open) return false;
    if (state[object] == Measured) return true;
    Refs refs;
    if (!refsOf(object, refs)) return false;
    if (!refs.first) {
      state[object] = Measured;
      height[object] = 0;
      nodes[object] = 1;
      return true;
    }
    if (path.size() >= limit) return false;
    state[object] = Open;
    path.push_back(Frame{object, refs, 0, 1, 1});
    return true;
  };
  // Adds a measured object to the collection open last.
  auto fold = [&](std::uint64_t object) {
    Frame& f = path.back();
    f.height = std::max(f.height, height[object] + 1);
    f.nodes += nodes[object];
    return path.size() - 1 + f.height <= limit && f.nodes <= maxNodes;
  };
  if (!enter(top)) return false;
  while (!path.empty()) {
    Frame& f = path.back();
    if (f.next < f.refs.count) {
      const std::uint64_t child = bigEndian(f.refs.first + f.next++ * refWidth, refWidth);
      if (!enter(child)) return false;
      if (state[child] == Measured && !fold(child)) return false;
      continue;
    }
    state[f.object] = Measured;
    height[f.object] = f.height;
    nodes[f.object] = f.nodes;
    const std::uint64_t done = f.object;
    path.pop_back();
    if (!path.empty() && !fold(done)) return false;
  }
  return true;
}

// Whether libplist may be given the bytes: an XML or binary list (libplist reads a binary one by
// its first eight bytes) within the bounds above.
bool withinBounds(const char* bytes, std::size_t size) {
  constexpr std::string_view kBinaryMagic = "bplist00";
  const std::string_view text(bytes, size);
  if (startsWith(text, 0, kBinaryMagic))
    return binaryWithinBounds(reinterpret_cast<const unsigned char*>(bytes), size, kMaxJsonDepth,
                              kNodesPerByte * size);
  return xmlNestingWithin(text, kMaxJsonDepth);
}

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
  if (!withinBounds(static_cast<const char*>(bytes), size)) return std::nullopt;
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
  if (root.depth() > kMaxJsonDepth) return std::string();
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
