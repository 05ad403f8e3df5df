#pragma once
// One post of the older thread page, read from an entry of a page reply's "postlist": its body
// rewritten for the page (relative image sources made absolute against the forum's root, the
// "[attach]id[/attach]" marks of held attachments turned into images, marks of missing ones
// dropped, every attachment listed at the end with its name and thumbnail, line breaks removed).
// The body stays the server's HTML; the attachments' names and addresses are escaped for it.
#include <optional>
#include <string>

#include "os/values/Value.h"

class KYDiscuzThreadStore : public os::Object {
 public:
  static os::Ref<KYDiscuzThreadStore> make() { return os::make<KYDiscuzThreadStore>(); }

  void updateWithDictionary(const os::Dictionary& entry);
  // Every ` src="` followed by the forum's root address; "" for a missing or empty text.
  static std::string updateSrcWithString(const std::optional<std::string>& text);
  // The entry's message rewritten as above.
  std::string updateAttachWithString(const os::Dictionary& entry) const;

  std::optional<std::string> stringMessage;
  std::optional<std::string> stringAuther;
  std::optional<std::string> stringDatets;  // "dbdateline" as "yyyy-MM-dd HH:mm"; none for null
  std::optional<std::string> stringDate;    // the server's display date
  std::optional<std::string> stringId;
  std::optional<std::string> stringAvatarURL;
  std::optional<std::string> stringUid;
  std::optional<std::string> stringPlies;
  int numberHeight = 0;
  os::Ref<os::Object> dictAttachments;  // id -> {attachment, url, filename} when a dictionary
  int numberPlies = 0;
};
