/*
 * Builds the HTML of a thread, either as a whole page or as fragments for a page already on
 * screen. htmlWithBBSThreadArray puts posts in threadArray_ and their rows in htmlContent_, and
 * each row's link carries the post's position in that array. A whole page starts both afresh and
 * sets the rows into the template; a fragment empties only htmlContent_, so positions carry on,
 * and is then escaped for a script string. Because these members are shared, one page or fragment
 * must be finished before the next is begun.
 */
#include "REZuzIravurev/Forum/KYBBSHtmlTempleteManager.h"

#include <cctype>

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/foundation/Paths.h"

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // An empty `from` is found at every position, so the loop would never end.
  if (from.empty()) return;
  // The search resumes behind the text just put in, so a replacement that contains `from` is not
  // replaced again: doubling the backslash in a\b gives a\\b and stops.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Whether text[at] ('&') starts an entity: &name; &#123; &#x1F;
bool startsEntity(const std::string& text, std::size_t at) {
  // Only the form is tested, not whether the name exists. "&#x1F;" passes with two hex digits and
  // a semicolon; "&#;" fails for want of digits and "&nbsp" for want of the semicolon.
  std::size_t i = at + 1;
  if (i < text.size() && text[i] == '#') {
    ++i;
    bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    std::size_t digits = 0;
    // The character tests take an unsigned char value: where char is signed, a UTF-8 byte above
    // 127 would be negative, for which they are undefined.
    while (i < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[i])) : std::isdigit(static_cast<unsigned char>(text[i])))) {
      ++i;
      ++digits;
    }
    return digits > 0 && i < text.size() && text[i] == ';';
  }
  std::size_t letters = 0;
  while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]))) {
    ++i;
    ++letters;
  }
  return letters > 0 && i < text.size() && text[i] == ';';
}

// What an HTML parser reads a zero byte as in a title, an attribute or a script: U+FFFD.
constexpr const char kReplacementCharacter[] = "\xEF\xBF\xBD";

// HTML text: < > escaped, & unless it starts an entity; in an attribute " as well. A zero byte
// becomes U+FFFD.
std::string escapeHtml(const std::string& text, bool attribute) {
  std::string out;
  out.reserve(text.size());
  // Each byte is judged on the source text, never on the output, so an entity written here is not
  // escaped again: "a&b &lt; c" becomes "a&amp;b &lt; c".
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\0') out += kReplacementCharacter;
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&' && !startsEntity(text, i)) out += "&amp;";
    else if (c == '"' && attribute) out += "&quot;";
    else if (c == '\'' && attribute) out += "&#39;";
    else out += c;
  }
  return out;
}

std::string textOrNull(const std::optional<std::string>& text) { return text.value_or("(null)"); }

// An attachment's address as a page link's value: without the scheme the forum's root has (the
// post page puts that scheme back, so an https root stays https).
std::string withoutScheme(const std::string& address) {
  const std::string root = KYForumRootAddress();
  const std::size_t scheme = root.find("://");
  if (scheme == std::string::npos) return address;
  // The 3 takes in the "://" after the scheme, so an https root gives a prefix of 8 characters. An
  // address with a different scheme comes back whole.
  const std::string prefix = root.substr(0, scheme + 3);
  return address.compare(0, prefix.size(), prefix) == 0 ? address.substr(prefix.size()) : address;
}

// Whether `text` holds `word` at `at`, ASCII letters in any case.
bool holdsAt(const std::string& text, std::size_t at, const char* word) {
  // `word` has to be in lower case, since only the text's side is lowered. Text that ends early
  // answers false, so callers may ask at any position.
  for (std::size_t i = 0; word[i]; ++i) {
    if (at + i >= text.size()) return false;
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
  }
  return true;
}


}  // namespace

KYBBSHtmlTempleteManager& KYBBSHtmlTempleteManager::sharedInstanceManager() {
  static KYBBSHtmlTempleteManager* manager = new KYBBSHtmlTempleteManager();  // lives as long as the process
  return *manager;
}

std::string KYBBSHtmlTempleteManager::resourcePath() {
  return os::Paths::instance().bundleRoot() + "/" + KYResourceBundle::kName + "/KYThreadHtml";
}

std::string KYBBSHtmlTempleteManager::fillPlaceholders(const std::string& text, const Placeholders& values) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::pair<std::string, std::string>* found = nullptr;
    // The first name in the list that fits wins, so if one name begins with another, the longer
    // one has to be listed first.
    for (const auto& value : values)
      if (!value.first.empty() && text.compare(at, value.first.size(), value.first) == 0) {
        found = &value;
        break;
      }
    if (found) {
      // The value goes straight to `out` and the scan moves on past the name in `text`. With "[A]"
      // standing for "[B]" and "[B]" for "x", the text "[A][B]" gives "[B]x", not "xx".
      out += found->second;
      at += found->first.size();
    } else {
      out += text[at++];
    }
  }
  return out;
}

std::string KYBBSHtmlTempleteManager::removeLineBreaks(const std::string& text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n') clean += c;
  return clean;
}

std::string KYBBSHtmlTempleteManager::htmlPathReplacement(const std::string& text) {
  return fillPlaceholders(removeLineBreaks(text), {{"[KYResourcePath]", escapeHtml(resourcePath(), true)}});
}

KYBBSHtmlTempleteManager::Placeholders KYBBSHtmlTempleteManager::templatePlaceholders() {
  Placeholders values = {{"[KYResourcePath]", escapeHtml(resourcePath(), true)}};
  std::optional<std::string> script = KYCookieStore::sharedCookieStore().jsFilePath();
  // Without the script file no value is added, and the placeholder stays in the page as an
  // ordinary HTML comment, which shows nothing.
  if (script && os::fileExists(*script))
    values.emplace_back("<!--[KYJSPath]-->",
                        "<script type=\"text/javascript\" src=\"file://" + escapeHtml(*script, true) + "\"></script>");
  return values;
}

std::string KYBBSHtmlTempleteManager::htmlPage() {
  std::string page;
  os::readFile(resourcePath() + "/viewthread_box_v3.html", page);
  // Two forms are kept: rawTemplate_ still has its placeholders, so that htmlPageWithThreadData
  // can fill them together with posts and subject, while htmlTemplate_ has only the folder and the
  // script tag filled in.
  rawTemplate_ = removeLineBreaks(page);
  htmlTemplate_ = fillPlaceholders(rawTemplate_, templatePlaceholders());
  return htmlTemplate_;
}

std::string KYBBSHtmlTempleteManager::htmlPageWithThreadData(const os::Array& posts, const std::string& title) {
  htmlContent_.clear();
  // Has to happen before the rows are made, so that the first post of the page gets index 0. A new
  // array is set instead of emptying the old one, so whoever still holds that one keeps its posts.
  threadArray_ = os::Array::make();
  // Called for rawTemplate_, which it reads anew. The text it returns is not used: filling it a
  // second time would scan values already put in.
  htmlPage();
  htmlWithBBSThreadArray(posts);
  // The subject keeps its line breaks: it goes in after the template lost its own.
  Placeholders values = templatePlaceholders();
  values.emplace_back("[KYDiscuzThreadContent]", htmlContent_);
  values.emplace_back("[KYDiscuzThreadName]", escapeHtml(title, true));
  return fillPlaceholders(rawTemplate_, values);
}

std::string KYBBSHtmlTempleteManager::escapeHtmlText(const std::string& text, bool attribute) {
  return escapeHtml(text, attribute);
}

std::string KYBBSHtmlTempleteManager::withoutZeroBytes(const std::string& html) {
  std::string out = html;
  // The string is built with a length because a plain "\0" literal would turn into an empty
  // string, and replaceAll does nothing for that.
  replaceAll(out, std::string(1, '\0'), kReplacementCharacter);
  return out;
}

void KYBBSHtmlTempleteManager::replaceOccurrences(std::string& text, const std::string& from, const std::string& to) {
  replaceAll(text, from, to);
}

std::string KYBBSHtmlTempleteManager::escapeScriptString(const std::string& text) {
  std::string out = text;
  // Backslashes go first. Done after the quotes, this step would also double the backslash put
  // before a quote, and the quote would then end the script string.
  replaceAll(out, "\\", "\\\\");
  replaceAll(out, "\"", "\\\"");
  replaceAll(out, "\r", "\\r");
  replaceAll(out, "\n", "\\n");
  replaceAll(out, "\u2028", "\\u2028");
  replaceAll(out, "\u2029", "\\u2029");
  return out;
}

std::string KYBBSHtmlTempleteManager::scriptStringFragment(const std::string& html) {
  std::string out = html;
  // Has to come before the escaping, which puts a backslash before each quote so that this pattern
  // would no longer match. It changes the word only where it fills the whole quoted value:
  // class="quote" becomes class="cite", class="quote big" stays.
  replaceAll(out, "\"quote\"", "\"cite\"");
  return escapeScriptString(out);
}

std::string KYBBSHtmlTempleteManager::htmlPageCellWithThreadData(const os::Array& posts) {
  // threadArray_ is left as it is: with 20 posts on the page, the first post of this fragment gets
  // index 20.
  htmlContent_.clear();
  htmlWithBBSThreadArray(posts);
  return scriptStringFragment(htmlContent_);
}

std::string KYBBSHtmlTempleteManager::htmlReplyCellWithThread(const KYBBSThread& post) {
  htmlContent_.clear();
  // threadArray_ keeps a reference to the post after this call, so `post` must be a counted object
  // and not a local one. The cast is needed because the array holds non-const objects.
  os::Ref<os::Array> one = os::Array::make({os::Ref<os::Object>(const_cast<KYBBSThread*>(&post))});
  htmlWithBBSThreadArray(*one, true);
  return scriptStringFragment(htmlContent_);
}

const std::string& KYBBSHtmlTempleteManager::htmlWithBBSThreadArray(const os::Array& posts, bool reply) {
  for (const os::Ref<os::Object>& item : posts) {
    auto* post = os::as<KYBBSThread>(item);
    if (!post) continue;
    // The post has to be in the array before its row is made, since htmlCellWithBBSThread looks
    // its index up there. An item that is not a KYBBSThread is passed over and uses up no index.
    threadArray_->add(item);
    htmlContent_ += htmlCellWithBBSThread(*post, reply);
  }
  return htmlContent_;
}

std::string KYBBSHtmlTempleteManager::htmlCellWithBBSThread(const KYBBSThread& post, bool reply) const {
  // The index is found by the object's address, not by an id. An object added twice gets its first
  // position, and one that is not in threadArray_ gets 0.
  int index = 0;
  for (std::size_t i = 0; i < threadArray_->count(); ++i)
    if (threadArray_->at(i).get() == &post) {
      index = static_cast<int>(i);
      break;
    }
  std::string floor = reply ? "<span style=\"font-size:12px;\">我的回复</span>"
                            : "<span>" + std::to_string(post.floorNum) + "<sup>#</sup></span></p>";
  std::string html = "<div class=\"reply\"><div class=\"title\"><div class=\"imgbox\"><a href=\"userinfo://" +
                     std::to_string(post.uid) + "\">";
  html += "<img width=\"36\" height=\"36\" src=\"" + escapeHtml(textOrNull(post.avatarSrc), true) +
          "\" onError=\"javascript:this.style.backgroundImage='url(" + escapeHtml(resourcePath(), true) +
          "/images/tx.png)';\" /></a></div>"
          "<div class=\"info\"><h2><a href=\"javascript:void()\">" +
          escapeHtml(textOrNull(post.author), false) + "</a></h2><p><span>" + escapeHtml(textOrNull(post.postDate), false) +
          "</span></p></div><div class=\"floor\">" + floor + "<a class=\"order\" href=\"replyindex://" +
          std::to_string(post.floorNum) + ":" + std::to_string(index) + "\"></a></div></div>";
  std::string listed;
  if (post.attachments)
    for (const auto& [id, value] : *post.attachments)
      if (auto* attachment = os::as<os::Dictionary>(value)) listed += imgTagWithDictionary(*attachment);
  // The list of attachments is joined on after the marks are replaced, so a file name that holds a
  // mark is not scanned. A missing message counts as an empty body.
  html += "<div class=\"con\">" + HTMLReplaceAttachImage(withoutZeroBytes(post.message.value_or("")), post) + listed +
          "</div></div>";
  return removeLineBreaks(html);
}

std::string KYBBSHtmlTempleteManager::replaceAttachMarks(
    const std::string& text, const std::function<std::string(const std::string& id, const std::string& mark)>& replace) {
  static constexpr std::size_t kOpen = 8, kClose = 9;  // "[attach]", "[/attach]"
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (holdsAt(text, at, "[attach]")) {
      // For "x[attach]12[/attach]y" the mark starts at 1, the digits run from 9 to `end` at 11,
      // and the scan goes on at 20 with the "y". No digits at all is accepted too, and `replace`
      // then gets an empty id.
      std::size_t end = at + kOpen;
      while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
      if (holdsAt(text, end, "[/attach]")) {
        out += replace(text.substr(at + kOpen, end - at - kOpen), text.substr(at, end + kClose - at));
        at = end + kClose;
        continue;
      }
    }
    // Without a full mark just one character is copied and the next position is tried, so in
    // "[attach]5[attach]7[/attach]" the mark for 7 is still found.
    out += text[at++];
  }
  return out;
}

std::string KYBBSHtmlTempleteManager::HTMLReplaceAttachImage(const std::string& body, const KYBBSThread& post) {
  return replaceAttachMarks(body, [&post](const std::string& id, const std::string& mark) -> std::string {
    // Only the mark written in lower case is replaced; one in capitals stays as it was written.
    if (mark != "[attach]" + id + "[/attach]") return mark;
    auto* attachment = post.attachments ? os::as<os::Dictionary>(post.attachments->object(id)) : nullptr;
    if (!attachment) return {};
    // The folder is fixed here, while imgTagWithDictionary takes it from the attachment's "url".
    // Link and image both use this thumbnail address.
    const std::string thumb = KYForumRootAddress() + "data/attachment/forum/" +
                              os::textOf(attachment->object("attachment")) + ".thumb_tarvo.jpg";
    return "<a href=\"imageindex://" + escapeHtml(withoutScheme(thumb), true) +
           "\" style=\"display:block;\" ><img src=\"" + escapeHtml(thumb, true) + "\" border=\"0\" alt=\"\" /></a>";
  });
}

std::string KYBBSHtmlTempleteManager::imgTagWithDictionary(const os::Dictionary& attachment) {
  // The link leads to the picture itself and the image shows its thumbnail, which has the same
  // address with a suffix: a.jpg is shown as a.jpg.thumb_tarvo.jpg.
  std::string address = KYForumRootAddress() + os::textOf(attachment.object("url")) + os::textOf(attachment.object("attachment"));
  return "<p class=\"edit\">[附件：" + escapeHtml(os::textOf(attachment.object("filename")), false) +
         "]</p><a href=\"imageindex://" + escapeHtml(withoutScheme(address), true) +
         "\" style=\"display:block;\" ><img src=\"" + escapeHtml(address, true) + ".thumb_tarvo.jpg\" border=\"0\" /></a>";
}
