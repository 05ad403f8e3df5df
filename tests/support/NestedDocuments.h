#pragma once
// Documents nested many levels deep (property lists in both forms, built byte by byte) and a
// small stack to read them on, for the tests of the readers that must neither recurse per level
// nor take a tree deeper than they allow.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorta::test {

// Runs `work` on a thread with a small stack (1 MB), so a recursion once per level of a deep
// value overflows it for certain instead of by luck of the main thread's stack size.
inline void onSmallStack(const std::function<void()>& work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 1024 * 1024);
  pthread_t thread;
  auto run = [](void* w) -> void* {
    (*static_cast<const std::function<void()>*>(w))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// `levels` arrays (or dictionaries, each holding the next under "k") around the integer 1, as an
// XML property list.
inline std::string nestedXmlPlist(std::size_t levels, bool dictionaries) {
  const std::string open = dictionaries ? "<dict><key>k</key>" : "<array>";
  const std::string close = dictionaries ? "</dict>" : "</array>";
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
  xml.reserve(xml.size() + levels * (open.size() + close.size()) + 40);
  for (std::size_t i = 0; i < levels; ++i) xml += open;
  xml += "<integer>1</integer>";
  for (std::size_t i = 0; i < levels; ++i) xml += close;
  return xml + "</plist>\n";
}

// One object of a binary property list: an array (kind 0xA) or a dictionary (0xD, its key
// references first, then its values) with the indexes of its elements, or a leaf given as its
// marker byte and the bytes after it.
struct BinaryObject {
  unsigned kind = 0;
  std::vector<std::uint64_t> refs;
  unsigned char marker = 0;
  std::string payload;

  static BinaryObject array(std::vector<std::uint64_t> items) { return {0xA, std::move(items), 0, {}}; }
  static BinaryObject dictionary(std::vector<std::uint64_t> keysThenValues) {
    return {0xD, std::move(keysThenValues), 0, {}};
  }
  static BinaryObject leaf(unsigned char marker, std::string payload = {}) { return {0, {}, marker, std::move(payload)}; }
};

inline void appendBigEndian(std::string& out, std::uint64_t v, unsigned width) {
  for (unsigned i = width; i-- > 0;) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline unsigned widthFor(std::uint64_t largest) {
  return largest <= 0xFF ? 1 : largest <= 0xFFFF ? 2 : largest <= 0xFFFFFFFFu ? 4 : 8;
}

// The binary form of `objects`, written with the narrowest widths that hold them.
inline std::string binaryPlist(const std::vector<BinaryObject>& objects, std::uint64_t top = 0) {
  std::string out = "bplist00";
  const unsigned refWidth = widthFor(objects.size());
  std::vector<std::uint64_t> offsets;
  for (const BinaryObject& o : objects) {
    offsets.push_back(out.size());
    if (o.kind == 0) {
      out.push_back(static_cast<char>(o.marker));
      out += o.payload;
      continue;
    }
    const std::uint64_t count = o.kind == 0xD ? o.refs.size() / 2 : o.refs.size();
    out.push_back(static_cast<char>((o.kind << 4) | (count < 15 ? count : 15)));
    if (count >= 15) {
      const unsigned width = widthFor(count);
      out.push_back(static_cast<char>(0x10 | (width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3)));
      appendBigEndian(out, count, width);
    }
    for (std::uint64_t ref : o.refs) appendBigEndian(out, ref, refWidth);
  }
  const std::uint64_t table = out.size();
  const unsigned offsetWidth = widthFor(table);
  for (std::uint64_t offset : offsets) appendBigEndian(out, offset, offsetWidth);
  out.append(6, '\0');
  out.push_back(static_cast<char>(offsetWidth));
  out.push_back(static_cast<char>(refWidth));
  appendBigEndian(out, objects.size(), 8);
  appendBigEndian(out, top, 8);
  appendBigEndian(out, table, 8);
  return out;
}

// `levels` arrays (or dictionaries) around the integer 1, as a binary property list.
inline std::string nestedBinaryPlist(std::size_t levels, bool dictionaries) {
  std::vector<BinaryObject> objects;
  const std::uint64_t first = dictionaries ? 1 : 0;  // a dictionary's key "k" comes first
  if (dictionaries) objects.push_back(BinaryObject::leaf(0x51, "k"));
  for (std::size_t i = 0; i < levels; ++i) {
    const std::uint64_t next = first + i + 1;
    objects.push_back(dictionaries ? BinaryObject::dictionary({0, next}) : BinaryObject::array({next}));
  }
  objects.push_back(BinaryObject::leaf(0x10, std::string(1, '\x01')));
  return binaryPlist(objects, first);
}

}  // namespace vorta::test
