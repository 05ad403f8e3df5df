#pragma once
// A named persistent pasteboard that every app of the device may read and write: one property
// list file per name, <device root>/Shared/pasteboards/<name>.plist, holding a value per type.
// Readers and writers take the file's lock, a write replaces the file whole, and the last writer
// wins; update() is a read-modify-write under one lock, so two writers that both change a list
// lose nothing. A file another program damaged reads as empty. Named pasteboards here are always
// persistent (they are files). Any thread.
#include <functional>
#include <memory>
#include <string>

#include "os/values/Value.h"

namespace os::device {

class Pasteboard {
 public:
  // Null when `name` is no plain name (letters, digits, ".", "-" and "_", not starting with "."),
  // or when the pasteboard does not exist and `create` is false.
  static std::unique_ptr<Pasteboard> named(const std::string& name, bool create);

  const std::string& name() const { return name_; }
  // The value of `type`; missing when there is none or the file cannot be read.
  Ref<Object> value(const std::string& type) const;
  // Sets (a missing value removes) the value of `type`. False when the value is no property list
  // or the file cannot be written.
  bool setValue(const std::string& type, const Ref<Object>& value);
  // Replaces the value of `type` with `change(current)` under one exclusive lock.
  bool update(const std::string& type, const std::function<Ref<Object>(const Ref<Object>& current)>& change);

  static std::string folder();

 private:
  explicit Pasteboard(std::string name);
  std::string path() const;

  std::string name_;
};

}  // namespace os::device
