#include "REZuzIravurev/Forum/KYBBSHtmlTempleteManager.h"

#include <cctype>

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/foundation/Paths.h"
#include "os/text/Regex.h"

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Whether text[at] ('&') starts an entity: &name; &#123; &#x1F;
bool startsEntity(const std::string& text, std::size_t at) {
  std::size_t i = at + 1;
  if (i < text.size() && text[i] == '#') {
    ++i;
    bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    std::size_t digits = 0;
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

// HTML text: < > escaped, & unless it starts an entity; in an attribute " as well.
std::string escapeHtml(const std::string& text, bool attribute) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&' && !startsEntity(text, i)) out += "&amp;";
    else if (c == '"' && attribute) out += "&quot;";
    else if (c == '\'' && attribute) out += "&#39;";
    else out += c;
  }
  return out;
}

std::string textOrNull(const std::optional<std::string>& text) { return text.value_or("(null)"); }

std::string withoutHttp(const std::string& address) {
  std::string out = address;
  replaceAll(out, "http://", "");
  return out;
}


}  // namespace

KYBBSHtmlTempleteManager& KYBBSHtmlTempleteManager::sharedInstanceManager() {
  static KYBBSHtmlTempleteManager* manager = new KYBBSHtmlTempleteManager();  // lives as long as the process
  return *manager;
}

std::string KYBBSHtmlTempleteManager::resourcePath() {
  return os::Paths::instance().bundleRoot() + "/" + KYResourceBundle::kName + "/KYThreadHtml";
}

std::string KYBBSHtmlTempleteManager::htmlPathReplacement(const std::string& text) {
  std::string out = text;
  replaceAll(out, "[KYResourcePath]", resourcePath());
  std::string clean;
  clean.reserve(out.size());
  for (char c : out)
    if (c != '\r' && c != '\n') clean += c;
  return clean;
}

std::string KYBBSHtmlTempleteManager::htmlPage() {
  std::string page;
  os::readFile(resourcePath() + "/viewthread_box_v3.html", page);
  std::optional<std::string> script = KYCookieStore::sharedCookieStore().jsFilePath();
  if (script && os::fileExists(*script))
    replaceAll(page, "<!--[KYJSPath]-->",
               "<script type=\"text/javascript\" src=\"file://" + escapeHtml(*script, true) + "\"></script>");
  htmlTemplate_ = htmlPathReplacement(page);
  return htmlTemplate_;
}

std::string KYBBSHtmlTempleteManager::htmlPageWithThreadData(const os::Array& posts, const std::string& title) {
  htmlContent_.clear();
  threadArray_ = os::Array::make();
  std::string page = htmlPage();
  htmlWithBBSThreadArray(posts);
  replaceAll(page, "[KYDiscuzThreadContent]", htmlContent_);
  page = htmlPathReplacement(page);
  replaceAll(page, "[KYDiscuzThreadName]", escapeHtml(title, false));
  return page;
}

std::string KYBBSHtmlTempleteManager::escapeHtmlText(const std::string& text, bool attribute) {
  return escapeHtml(text, attribute);
}

void KYBBSHtmlTempleteManager::replaceOccurrences(std::string& text, const std::string& from, const std::string& to) {
  replaceAll(text, from, to);
}

std::string KYBBSHtmlTempleteManager::escapeScriptString(const std::string& text) {
  std::string out = text;
  replaceAll(out, "\\", "\\\\");
  replaceAll(out, "\"", "\\\"");
  replaceAll(out, "\u2028", "\\u2028");
  replaceAll(out, "\u2029", "\\u2029");
  return out;
}

std::string KYBBSHtmlTempleteManager::scriptStringFragment(const std::string& html) {
  std::string out = htmlPathReplacement(html);
  replaceAll(out, "\"quote\"", "\"cite\"");
  return escapeScriptString(out);
}

std::string KYBBSHtmlTempleteManager::htmlPageCellWithThreadData(const os::Array& posts) {
  htmlContent_.clear();
  htmlWithBBSThreadArray(posts);
  return scriptStringFragment(htmlContent_);
}

std::string KYBBSHtmlTempleteManager::htmlReplyCellWithThread(const KYBBSThread& post) {
  htmlContent_.clear();
  os::Ref<os::Array> one = os::Array::make({os::Ref<os::Object>(const_cast<KYBBSThread*>(&post))});
  htmlWithBBSThreadArray(*one, true);
  return scriptStringFragment(htmlContent_);
}

const std::string& KYBBSHtmlTempleteManager::htmlWithBBSThreadArray(const os::Array& posts, bool reply) {
  for (const os::Ref<os::Object>& item : posts) {
    auto* post = os::as<KYBBSThread>(item);
    if (!post) continue;
    threadArray_->add(item);
    htmlContent_ += htmlCellWithBBSThread(*post, reply);
  }
  return htmlContent_;
}

std::string KYBBSHtmlTempleteManager::htmlCellWithBBSThread(const KYBBSThread& post, bool reply) const {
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
          "\" onError=\"javascript:this.style.backgroundImage='url([KYResourcePath]/images/tx.png)';\" /></a></div>"
          "<div class=\"info\"><h2><a href=\"javascript:void()\">" +
          escapeHtml(textOrNull(post.author), false) + "</a></h2><p><span>" + escapeHtml(textOrNull(post.postDate), false) +
          "</span></p></div><div class=\"floor\">" + floor + "<a class=\"order\" href=\"replyindex://" +
          std::to_string(post.floorNum) + ":" + std::to_string(index) + "\"></a></div></div>";
  std::string listed;
  if (post.attachments)
    for (const auto& [id, value] : *post.attachments)
      if (auto* attachment = os::as<os::Dictionary>(value)) listed += imgTagWithDictionary(*attachment);
  html += "<div class=\"con\">" + HTMLReplaceAttachImage(post.message.value_or(""), post) + listed + "</div></div>";
  return html;
}

std::string KYBBSHtmlTempleteManager::HTMLReplaceAttachImage(const std::string& body, const KYBBSThread& post) {
  static const std::optional<os::text::Regex> marks = os::text::Regex::compile("\\[attach\\]([0-9]*?)\\[\\/attach\\]", true);
  std::string out = body;
  if (!marks) return out;
  for (const os::text::Regex::Match& match : marks->findAll(body)) {
    const std::string id = match.groups.empty() ? std::string() : match.groups[0];
    const std::string mark = "[attach]" + id + "[/attach]";
    auto* attachment = post.attachments ? os::as<os::Dictionary>(post.attachments->object(id)) : nullptr;
    if (attachment) {
      std::string thumb = KYForumRootAddress() + "data/attachment/forum/" + os::textOf(attachment->object("attachment")) +
                          ".thumb_tarvo.jpg";
      replaceAll(out, mark, "<a href=\"imageindex://" + escapeHtml(withoutHttp(thumb), true) +
                                "\" style=\"display:block;\" ><img src=\"" + escapeHtml(thumb, true) +
                                "\" border=\"0\" alt=\"\" /></a>");
    }
    replaceAll(out, mark, "");
  }
  return out;
}

std::string KYBBSHtmlTempleteManager::imgTagWithDictionary(const os::Dictionary& attachment) {
  std::string address = KYForumRootAddress() + os::textOf(attachment.object("url")) + os::textOf(attachment.object("attachment"));
  return "<p class=\"edit\">[附件：" + escapeHtml(os::textOf(attachment.object("filename")), false) +
         "]</p><a href=\"imageindex://" + escapeHtml(withoutHttp(address), true) +
         "\" style=\"display:block;\" ><img src=\"" + escapeHtml(address, true) + ".thumb_tarvo.jpg\" border=\"0\" /></a>";
}
