#pragma once
// Turns a thread's posts into the post page's HTML: a whole page from the bundle's template
// "KYThreadHtml/viewthread_box_v3.html" for the first page, and fragments the page script appends
// for later pages and for the user's own reply (ready to stand inside a double-quoted script
// string). One instance for the process; main thread.
//
// The posts' bodies are the server's HTML and stay HTML; the author, the date, the subject, the
// avatar address and the attachments' names and addresses are the players' text and are escaped
// (an entity the server already sent is kept).
//
// The template's placeholders are filled in the template's own text, all in one pass, and a post's
// row gets its own (the avatar's fallback picture) as it is made: nothing a player or the server
// wrote is ever scanned for a placeholder or an attachment mark again, so a subject or an address
// holding "[KYDiscuzThreadName]" or "[attach]8[/attach]" stays the text it is.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "REZuzIravurev/Forum/Models/KYBBSModels.h"
#include "os/values/Value.h"

class KYBBSHtmlTempleteManager {
 public:
  static KYBBSHtmlTempleteManager& sharedInstanceManager();
  KYBBSHtmlTempleteManager(const KYBBSHtmlTempleteManager&) = delete;
  KYBBSHtmlTempleteManager& operator=(const KYBBSHtmlTempleteManager&) = delete;

  // A whole page of the posts with the subject.
  std::string htmlPageWithThreadData(const os::Array& posts, const std::string& title);
  // The escaped fragment of posts to append to the page on screen (their indexes follow the
  // posts already in threadArray).
  std::string htmlPageCellWithThreadData(const os::Array& posts);
  // The escaped fragment of one post marked as the user's own reply.
  std::string htmlReplyCellWithThread(const KYBBSThread& post);
  // The HTML of one post.
  std::string htmlCellWithBBSThread(const KYBBSThread& post, bool reply) const;
  // Appends the posts to threadArray and their HTML to htmlContent, which it returns.
  const std::string& htmlWithBBSThreadArray(const os::Array& posts, bool reply = false);
  // Loads and prepares the template (with the page script's tag when its file exists).
  std::string htmlPage();
  // Fills "[KYResourcePath]" of a template's text with the template folder and removes line breaks.
  static std::string htmlPathReplacement(const std::string& text);
  using Placeholders = std::vector<std::pair<std::string, std::string>>;
  // `text` with every occurrence of each name replaced by its value in one left-to-right pass;
  // a value put in is never looked at again.
  static std::string fillPlaceholders(const std::string& text, const Placeholders& values);
  static std::string removeLineBreaks(const std::string& text);
  // The post body with its attachment marks replaced by thumbnails (marks of missing ones go), in
  // one pass over the body as it came.
  static std::string HTMLReplaceAttachImage(const std::string& body, const KYBBSThread& post);
  // Each attachment mark of `text` ("[attach]<digits>[/attach]", in any case) replaced by what
  // `replace` answers for its id and its text as written, in one pass over `text`.
  static std::string replaceAttachMarks(
      const std::string& text, const std::function<std::string(const std::string& id, const std::string& mark)>& replace);
  // The HTML of one attachment listed under a post.
  static std::string imgTagWithDictionary(const os::Dictionary& attachment);
  // The folder of the template and its images.
  static std::string resourcePath();
  // Players' text for HTML: < and > escaped, & unless it starts an entity (servers may send
  // entities); in an attribute value " and ' as well. A zero byte becomes U+FFFD, as an HTML
  // parser reads one.
  static std::string escapeHtmlText(const std::string& text, bool attribute);
  // A post's body, which stays the server's HTML, with each zero byte made U+FFFD.
  static std::string withoutZeroBytes(const std::string& html);
  // Text made ready to stand inside a double-quoted script string: \ first, then ", and the line
  // breaks and the two line separators a script string cannot hold.
  static std::string escapeScriptString(const std::string& text);
  // Every occurrence of `from` in `text` replaced by `to`, left to right.
  static void replaceOccurrences(std::string& text, const std::string& from, const std::string& to);

  const std::string& htmlTemplate() const { return htmlTemplate_; }
  const std::string& htmlContent() const { return htmlContent_; }
  const os::Ref<os::Array>& threadArray() const { return threadArray_; }
  void setThreadArray(os::Ref<os::Array> posts) { threadArray_ = std::move(posts); }

 private:
  KYBBSHtmlTempleteManager() = default;
  // The page's fragment made ready for a double-quoted script string.
  static std::string scriptStringFragment(const std::string& html);
  // The template's own placeholders but the posts and the subject: the page script's tag and the
  // template folder.
  static Placeholders templatePlaceholders();

  std::string htmlTemplate_;
  std::string rawTemplate_;  // the template file without its line breaks
  std::string htmlContent_;
  os::Ref<os::Array> threadArray_ = os::Array::make();
};
