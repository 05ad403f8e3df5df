/*
 * Turns one entry of a page answer's post list into the fields and the HTML body that the thread
 * page shows. updateWithDictionary copies the plain texts and leaves the body to
 * updateAttachWithString. There the message loses its zero bytes, has its image sources completed
 * and its attachment marks replaced, gets the list of attachments added, and loses its line
 * breaks, in that order.
 */
#include "REZuzIravurev/Forum/Older/KYDiscuzThreadStore.h"

#include "REZuzIravurev/Forum/KYBBSHtmlTempleteManager.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/Utility/KYUtil.h"

namespace {

using Html = KYBBSHtmlTempleteManager;

// Keeps a missing or os::Null value apart from an empty text: the first gives nullopt, the second
// an empty string.
std::optional<std::string> textIfPresent(const os::Dictionary& entry, const char* key) {
  os::Ref<os::Object> value = entry.object(key);
  if (!value || os::as<os::Null>(value)) return std::nullopt;
  return os::textOf(value);
}

// The address of an attachment: the forum's root, its folder, its file.
std::string attachmentAddress(const os::Dictionary& attachment) {
  // The parts are joined with nothing between them, so a slash has to come with the root or the
  // folder.
  return KYForumRootAddress() + os::textOf(attachment.object("url")) + os::textOf(attachment.object("attachment"));
}

}  // namespace

std::string KYDiscuzThreadStore::updateSrcWithString(const std::optional<std::string>& text) {
  if (!text || text->empty()) return {};
  std::string out = *text;
  Html::replaceOccurrences(out, " src=\"", " src=\"" + KYForumRootAddress());
  return out;
}

std::string KYDiscuzThreadStore::updateAttachWithString(const os::Dictionary& entry) const {
  std::optional<std::string> message = textIfPresent(entry, "message");
  if (message) message = Html::withoutZeroBytes(*message);
  // Sources are completed before attachment markup goes in: that markup already holds full
  // addresses and would otherwise get the root twice.
  std::string out = updateSrcWithString(message);
  auto* attachments = os::as<os::Dictionary>(entry.object("attachments"));
  // One pass over the message as it came: an attachment's markup is never searched for marks.
  out = Html::replaceAttachMarks(out, [attachments](const std::string& id, const std::string& mark) -> std::string {
    auto* attachment = attachments ? os::as<os::Dictionary>(attachments->object(id)) : nullptr;
    // A mark that differs from the exact form "[attach]12[/attach]" for its id is dropped, like
    // one for an unknown attachment.
    if (!attachment || mark != "[attach]" + id + "[/attach]") return {};
    const std::string url = Html::escapeHtmlText(attachmentAddress(*attachment), true);
    return "<a href=\"" + url + "\" ><img src=\"" + url + "\" border=\"0\" class=\"vm\" alt=\"\" /></a>";
  });
  // Attachments already shown through a mark are listed here again; a value that is no dictionary
  // adds nothing.
  if (auto* listed = os::as<os::Dictionary>(dictAttachments)) {
    for (const auto& [id, value] : *listed) {
      auto* attachment = os::as<os::Dictionary>(value);
      if (!attachment) continue;
      const std::string url = Html::escapeHtmlText(attachmentAddress(*attachment), true);
      out += "<br /><br /><a href=\"" + url + "\" >[附件：" +
             Html::escapeHtmlText(os::textOf(attachment->object("filename")), false) + "]</a><br /><a href=\"" + url +
             "\" style=\"display:block;\"><img src=\"" + url + ".thumb_tarvo.jpg\" border=\"0\" class=\"vm\" alt=\"\" /></a>";
    }
  }
  // Comes last, so that line breaks in file names go too.
  return Html::removeLineBreaks(out);
}

void KYDiscuzThreadStore::updateWithDictionary(const os::Dictionary& entry) {
  // Set before the message is built below, since updateAttachWithString makes its closing list
  // from this member.
  dictAttachments = entry.object("attachments");
  stringAuther = textIfPresent(entry, "author");
  stringId = textIfPresent(entry, "pid");
  stringDate = textIfPresent(entry, "dateline");
  stringAvatarURL = textIfPresent(entry, "avatarurl");
  stringUid = textIfPresent(entry, "authorid");
  os::Ref<os::Object> seconds = entry.object("dbdateline");
  if (os::as<os::Null>(seconds))
    stringDatets.reset();
  else
    stringDatets = KYUtil::getDateFromtimes(os::integerValue(seconds));
  stringMessage = updateAttachWithString(entry);
  stringPlies = textIfPresent(entry, "number");
}
