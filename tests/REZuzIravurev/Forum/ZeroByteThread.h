#pragma once
// A thread page's reply with a zero byte in one of its fields, for the two generations of the
// thread page: the subject, a field of the first post, or a field of that post's one attachment
// (its mark stands in the body).
#include <string>

#include <nlohmann/json.hpp>

namespace forumtest {

// The text put in the field ("零", a zero byte, "字"), and what a page shows for it.
inline const std::string kZeroByteText("零\0字", 7);
inline const std::string kZeroByteShown = "零\xEF\xBF\xBD字";

// The reply's Variables: `posts` (a page of them), `field` holding kZeroByteText.
inline nlohmann::json zeroByteVariables(const std::string& field, nlohmann::json posts) {
  nlohmann::json attachment = {
      {"attachment", "202311/77.jpg"}, {"url", "data/attachment/forum/"}, {"filename", "图.jpg"}};
  std::string subject = "主题";
  if (field == "subject")
    subject = kZeroByteText;
  else if (attachment.contains(field))
    attachment[field] = kZeroByteText;
  else if (field != "message")
    posts[0][field] = kZeroByteText;
  posts[0]["message"] = (field == "message" ? kZeroByteText : std::string("正文")) + "[attach]77[/attach]";
  posts[0]["attachments"] = {{"77", attachment}};
  return {{"subject", subject}, {"replies", std::to_string(posts.size() - 1)}, {"postlist", posts}};
}

}  // namespace forumtest
