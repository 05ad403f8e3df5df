/*
 * Keeps keychain items in one property list in the shared folder, with account and service
 * together as the key. Each operation on items is a small function handed to withItems, which
 * locks the file, loads the whole list, runs the function and writes the list back when it reports
 * a change. No items are cached between calls; the file is the only shared state apart from a
 * forced status for tests.
 */
#include "os/device/Keychain.h"

#include <atomic>
#include <functional>
#include <vector>

#include "os/device/SharedFile.h"
#include "os/values/ValueConversion.h"

namespace os::device {

namespace {

// The status the next operation returns instead of running; 0 means none is forced.
std::atomic<int> g_keychainFailNext{0};

// The file's form: an array of dictionaries {account, service, label[, data]}.
bool readItems(const SharedFile& file, std::vector<KeychainItem>& items) {
  items.clear();
  std::string bytes;
  // A missing file is an empty keychain, but one that exists and cannot be read is an error;
  // treating it as empty would let the next add overwrite it.
  if (!file.exists()) return true;
  if (!file.read(bytes)) return false;
  Ref<Array> list = cast<Array>(parsePlist(bytes.data(), bytes.size()));
  bool damaged = !list;
  if (list) {
    for (const auto& entry : *list) {
      auto* d = as<Dictionary>(entry);
      auto* account = d ? as<String>(d->object("account")) : nullptr;
      auto* service = d ? as<String>(d->object("service")) : nullptr;
      // One entry without account or service condemns the whole file, including the items already
      // read.
      if (!account || !service) {
        damaged = true;
        break;
      }
      KeychainItem item{account->utf8(), service->utf8(), {}, {}};
      if (auto* label = as<String>(d->object("label"))) item.label = label->utf8();
      // Without a data entry `item.data` stays unset, which differs from empty data; writeItems
      // keeps the difference by leaving the entry out.
      if (auto* data = as<Data>(d->object("data"))) item.data = data->bytes();
      items.push_back(std::move(item));
    }
  }
  if (damaged) {
    // Another program wrote it: keep it for inspection and go on with an empty keychain, as the
    // user defaults do, rather than refusing every operation for ever.
    items.clear();
    file.setAside("keychain");
  }
  return true;
}

bool writeItems(const SharedFile& file, const std::vector<KeychainItem>& items) {
  auto list = Array::make();
  for (const auto& item : items) {
    auto d = Dictionary::make();
    d->setText("account", item.account);
    d->setText("service", item.service);
    d->setText("label", item.label);
    if (item.data) d->set("data", Data::make(*item.data));
    list->add(d);
  }
  auto xml = plistXml(list.get());
  return xml && file.write(*xml);
}

// Runs `op` over the items under the file's lock; `op` returns the status and whether it changed
// the items (they are written back only then).
int withItems(const std::string& account, const std::string& service, bool writes,
              const std::function<int(std::vector<KeychainItem>&, bool& changed)>& op) {
  // exchange clears the forced status as it reads it, so it hits one call only, and even a call
  // whose arguments would be refused next uses it up.
  if (int status = g_keychainFailNext.exchange(0); status != 0) return status;
  if (account.empty() || service.empty()) return kKeychainParam;
  // `file` has to live until after the write-back: if the lock ended earlier, a change made by
  // another process between read and write would be lost.
  SharedFile file(Keychain::path(), writes ? SharedFile::Lock::Exclusive : SharedFile::Lock::Shared);
  std::vector<KeychainItem> items;
  if (!file.locked() || !readItems(file, items)) return kKeychainIo;
  bool changed = false;
  int status = op(items, changed);
  // A failed operation leaves the stored items as they were, and a failed write replaces the
  // status, so success means the change was written.
  if (status == kKeychainSuccess && changed && !writeItems(file, items)) return kKeychainIo;
  return status;
}

std::vector<KeychainItem>::iterator findItem(std::vector<KeychainItem>& items, const std::string& account,
                                         const std::string& service) {
  for (auto it = items.begin(); it != items.end(); ++it)
    if (it->account == account && it->service == service) return it;
  return items.end();
}

}  // namespace

std::string Keychain::path() { return sharedFolder() + "/keychain.plist"; }

int Keychain::add(const KeychainItem& item) {
  return withItems(item.account, item.service, true, [&](std::vector<KeychainItem>& items, bool& changed) {
    // Checked under the same lock as the insert, which keeps each pair of account and service
    // unique.
    if (findItem(items, item.account, item.service) != items.end()) return kKeychainDuplicateItem;
    items.push_back(item);
    changed = true;
    return kKeychainSuccess;
  });
}

int Keychain::findAttributes(const std::string& account, const std::string& service, KeychainItem* out) {
  return withItems(account, service, false, [&](std::vector<KeychainItem>& items, bool&) {
    auto it = findItem(items, account, service);
    if (it == items.end()) return kKeychainItemNotFound;
    // The copy leaves the data unset even when the item has some; findData is the call that
    // returns it.
    if (out) *out = KeychainItem{it->account, it->service, it->label, std::nullopt};
    return kKeychainSuccess;
  });
}

int Keychain::findData(const std::string& account, const std::string& service, std::optional<std::string>* out) {
  return withItems(account, service, false, [&](std::vector<KeychainItem>& items, bool&) {
    auto it = findItem(items, account, service);
    if (it == items.end()) return kKeychainItemNotFound;
    // An item without data still gives success, with `out` set to no value.
    if (out) *out = it->data;
    return kKeychainSuccess;
  });
}

int Keychain::update(const std::string& account, const std::string& service, const std::string& label,
                     std::optional<std::string> data) {
  return withItems(account, service, true, [&](std::vector<KeychainItem>& items, bool& changed) {
    auto it = findItem(items, account, service);
    if (it == items.end()) return kKeychainItemNotFound;
    // Label and data are both replaced, so passing no data removes what was stored.
    it->label = label;
    it->data = std::move(data);
    changed = true;
    return kKeychainSuccess;
  });
}

int Keychain::remove(const std::string& account, const std::string& service) {
  return withItems(account, service, true, [&](std::vector<KeychainItem>& items, bool& changed) {
    auto it = findItem(items, account, service);
    if (it == items.end()) return kKeychainItemNotFound;
    items.erase(it);
    changed = true;
    return kKeychainSuccess;
  });
}

// A second call before the next operation replaces the first status, and 0 cancels it.
void Keychain::failNext(int status) { g_keychainFailNext = status; }

}  // namespace os::device
