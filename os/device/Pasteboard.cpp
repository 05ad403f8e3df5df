/*
 * Stores typed values in one property list per pasteboard name. The object holds just the name:
 * each call takes the file's lock and parses the whole dictionary, and a change writes it back
 * before the lock goes at the end of the call. setValue goes through update, so both follow the
 * same path.
 */
#include "os/device/Pasteboard.h"

#include "os/device/SharedFile.h"
#include "os/foundation/Log.h"
#include "os/foundation/PropertyList.h"
#include "os/values/ValueConversion.h"

namespace os::device {

namespace {

// The name becomes a file name, so a slash is refused, and refusing a leading dot rules out "..".
// The limit of 200 bytes leaves room for ".plist" and ".lock" after it.
bool plainName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name[0] == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == '_';
    if (!ok) return false;
  }
  return true;
}

// The file's types and values; an empty dictionary for a missing or damaged file.
Ref<Dictionary> readTypes(const SharedFile& file) {
  std::string bytes;
  if (file.read(bytes)) {
    if (auto types = cast<Dictionary>(parsePlist(bytes.data(), bytes.size()))) return types;
  }
  return Dictionary::make();
}

bool writeTypes(const SharedFile& file, const Ref<Dictionary>& types) {
  auto xml = plistXml(types.get());
  return xml && file.write(*xml);
}

}  // namespace

Pasteboard::Pasteboard(std::string name) : name_(std::move(name)) {}

std::string Pasteboard::folder() { return sharedFolder() + "/pasteboards"; }

std::string Pasteboard::path() const { return folder() + "/" + name_ + ".plist"; }

std::unique_ptr<Pasteboard> Pasteboard::named(const std::string& name, bool create) {
  if (!plainName(name)) {
    log("pasteboard: refused the name \"%s\"", name.c_str());
    return nullptr;
  }
  std::unique_ptr<Pasteboard> board(new Pasteboard(name));
  SharedFile file(board->path(), create ? SharedFile::Lock::Exclusive : SharedFile::Lock::Shared);
  if (!file.locked()) return nullptr;
  if (!file.exists()) {
    if (!create || !writeTypes(file, Dictionary::make())) return nullptr;
  }
  return board;
}

Ref<Object> Pasteboard::value(const std::string& type) const {
  SharedFile file(path(), SharedFile::Lock::Shared);
  return readTypes(file)->object(type);
}

bool Pasteboard::setValue(const std::string& type, const Ref<Object>& value) {
  return update(type, [&](const Ref<Object>&) { return value; });
}

bool Pasteboard::update(const std::string& type, const std::function<Ref<Object>(const Ref<Object>&)>& change) {
  SharedFile file(path(), SharedFile::Lock::Exclusive);
  if (!file.locked()) return false;
  Ref<Dictionary> types = readTypes(file);
  // change runs with the exclusive lock held. It must not use this pasteboard itself: a second
  // SharedFile has its own descriptor, and its flock would wait for this one.
  Ref<Object> next = change(types->object(type));
  // Checked before anything is written, so a refused value leaves the file as it was.
  if (next && !toPlist(next.get())) return false;
  types->set(type, next);
  return writeTypes(file, types);
}

}  // namespace os::device
