// The post page's data through the loopback forum server: the first page's HTML from the
// bundle's template, later pages' fragments and the own reply's, attachments, the posts-per-page
// rule, the escaping of the players' text (checked in the real script engine), and the reply,
// quote and favourite requests.
#include "REZuzIravurev/Forum/KYBBSHtmlTempleteManager.h"
#include "REZuzIravurev/Forum/KYBBSPostDetailManager.h"
#include "tests/REZuzIravurev/Forum/ForumFixture.h"
#include "tests/REZuzIravurev/Forum/ScriptEvaluation.h"

namespace {

using forumtest::RecordingDelegate;

// Drives the post page's manager against the loopback server and checks the HTML it leaves, then
// calls the template manager directly for escaping, attachment marks and the filling of the
// template. view() chooses the page, starts the load and settles, after which the delegate holds
// the result and htmlContent() the page or fragment. The template manager is one shared object
// whose thread array carries the indexes on from page to page, so tests that build cells directly
// empty it first. Quotes and replies use the posts and the forum id that an earlier view() loaded.
class PostPageTest : public forumtest::ForumTest {
 protected:
  void SetUp() override {
    ForumTest::SetUp();
    delegate = os::make<RecordingDelegate>();
    // The title given here lasts only until a load: the first test finds the reply's own subject
    // in its place.
    manager = KYBBSPostDetailManager::initWithUrl(server_->entry(), "1001", std::string("标题"));
    manager->setDelegate(delegate.get());
  }

  void view(int page) {
    manager->setType(KYBBSPostDetailManager::kView);
    manager->setPageIndex(page);
    manager->startLoadWithDictionary(nullptr);
    settle();
  }

  // The search moves on by one character, so overlapping matches count too: "aa" is found twice in
  // "aaa".
  static int count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
  }

  static os::Ref<KYBBSThread> post(nlohmann::json fields) {
    // value must stay alive until the record is built, because the call below works on a pointer
    // borrowed from it.
    os::Ref<os::Object> value = os::parseJson(fields.dump());
    return KYBBSThread::initWithDictionary(os::as<os::Dictionary>(value));
  }

  // Declared before manager and so destroyed after it, since the manager is handed only the raw
  // pointer.
  os::Ref<RecordingDelegate> delegate;
  os::Ref<KYBBSPostDetailManager> manager;
};

TEST_F(PostPageTest, TheFirstPageIsTheTemplateWithThePostsAndLaterPagesContinueTheIndexes) {
  KYCookieStore::sharedCookieStore().requestForCookie();  // the session, and the page script cached
  view(1);
  ASSERT_EQ(delegate->results.size(), 1u);
  EXPECT_TRUE(delegate->results[0].success);
  // This counts posts and not pages: 24 replies and the opening post.
  EXPECT_EQ(manager->pageNumber(), 25);  // replies + 1
  EXPECT_EQ(manager->pageEveryNumber(), 10);
  EXPECT_EQ(os::intValue(manager->stringFid()), 36);
  EXPECT_EQ(manager->stringThreadName(), "帖子 1001");
  EXPECT_EQ(manager->arrayMain()->count(), 10u);

  const std::string page = manager->htmlContent();
  EXPECT_EQ(count(page, "<h1 class=\"subject\">帖子 1001</h1>"), 1);
  EXPECT_EQ(count(page, "id=\"nextpagebtnbox\""), 1);
  EXPECT_EQ(count(page, "nextpage://"), 1);
  EXPECT_EQ(count(page, "<div class=\"reply\">"), 10);
  // The link holds the floor, counted from 1, and the index, counted from 0, so the tenth post is
  // 10:9. The closing quotation mark in the searched text keeps a longer index from matching.
  EXPECT_EQ(count(page, "replyindex://1:0\""), 1);
  EXPECT_EQ(count(page, "replyindex://10:9\""), 1);
  EXPECT_EQ(page.find('\n'), std::string::npos);
  EXPECT_EQ(page.find("[KYResourcePath]"), std::string::npos);
  EXPECT_EQ(page.find("[KYDiscuzThreadContent]"), std::string::npos);
  EXPECT_EQ(count(page, KYBBSHtmlTempleteManager::resourcePath() + "/images/tx.png"), 11);
  const std::string script = *KYCookieStore::sharedCookieStore().jsFilePath();
  EXPECT_EQ(count(page, "<script type=\"text/javascript\" src=\"file://" + script + "\"></script>"), 1);

  // The second page: a fragment of its posts whose indexes follow the first page's.
  view(2);
  EXPECT_TRUE(delegate->results.back().success);
  EXPECT_EQ(manager->arrayMain()->count(), 20u);
  const std::string fragment = manager->htmlContent();
  // The fragment is written for a script string, so each quotation mark has a backslash before it,
  // unlike in the first page.
  EXPECT_EQ(count(fragment, "<div class=\\\"reply\\\">"), 10);
  EXPECT_EQ(count(fragment, "replyindex://11:10\\\""), 1);
  EXPECT_EQ(count(fragment, "replyindex://20:19\\\""), 1);
  EXPECT_EQ(fragment.find('\n'), std::string::npos);
  // One bare quotation mark would end the script string early and cut the fragment.
  for (std::size_t at = fragment.find('"'); at != std::string::npos; at = fragment.find('"', at + 1))
    ASSERT_EQ(fragment[at - 1], '\\') << "an unescaped quotation mark at " << at;
  // The shared array has grown by ten posts a page, which is how the second page came to start at
  // index 10.
  EXPECT_EQ(KYBBSHtmlTempleteManager::sharedInstanceManager().threadArray()->count(), 20u);
  nlohmann::json views = requests("viewthread");
  ASSERT_EQ(views.size(), 2u);
  nlohmann::json form = paramsFrom(views[1], "form");
  EXPECT_EQ(form["tid"], "1001");
  EXPECT_EQ(form["page"], "2");
  EXPECT_FALSE(form.contains("ordertype"));
}

TEST_F(PostPageTest, WithoutACachedScriptThePageHasNoScriptTagAndPostsPerPageFallBackToTen) {
  // Without temp the store learns no script version and has no file to name, so the template's
  // script mark stays in the page as a comment.
  server_->setSwitch("login", {{"variables", {{"temp", nullptr}}}}, 1);
  openForumSession();
  struct Row {
    nlohmann::json ppp;
    int expected;
  };
  // The text "20" and the number 7 are both read, while null, zero and a negative size become 10.
  for (const Row& row : {Row{"20", 20}, Row{nullptr, 10}, Row{"0", 10}, Row{"-5", 10}, Row{7, 7}}) {
    server_->setSwitch("viewthread", {{"variables", {{"ppp", row.ppp}}}}, 1);
    view(1);
    EXPECT_EQ(manager->pageEveryNumber(), row.expected) << row.ppp.dump();
  }
  EXPECT_EQ(manager->htmlContent().find("src=\"file://"), std::string::npos);
  EXPECT_NE(manager->htmlContent().find("<!--[KYJSPath]-->"), std::string::npos);

  // A reply without subject, or with null variables, is a failure.
  server_->setSwitch("viewthread", {{"variables", {{"subject", nullptr}}}}, 1);
  view(1);
  EXPECT_FALSE(delegate->results.back().success);
  server_->setSwitch("viewthread", {{"json", {{"Variables", nullptr}}}}, 1);
  view(1);
  EXPECT_FALSE(delegate->results.back().success);
}

TEST_F(PostPageTest, AttachmentsBecomeThumbnailsUnderTheForumsRoot) {
  openForumSession();
  view(1);
  const std::string root = server_->root();  // http://127.0.0.1:<port>/
  const std::string thumb = root + "data/attachment/forum/202311/100101.jpg.thumb_tarvo.jpg";
  const std::string page = manager->htmlContent();
  // Post 2 (index 1) holds attachment 100101 inline and listed.
  EXPECT_EQ(count(page, "<a href=\"imageindex://" + thumb.substr(7) + "\" style=\"display:block;\" ><img src=\"" + thumb +
                            "\" border=\"0\" alt=\"\" /></a>"),
            1);
  EXPECT_EQ(count(page, "<p class=\"edit\">[附件：图100101.jpg]</p>"), 1);
  EXPECT_EQ(page.find("[attach]"), std::string::npos);

  // The marks' own rules, on one post.
  os::Ref<KYBBSThread> marked = post({{"message", "a[attach]5[/attach]b[attach]6[/attach]c[ATTACH]5[/ATTACH]"},
                                      {"attachments", {{"5", {{"attachment", "x/5.png"}, {"url", "u/"}, {"filename", "f"}}}}}});
  std::string body = KYBBSHtmlTempleteManager::HTMLReplaceAttachImage(*marked->message, *marked);
  // The path is the fixed folder, the attachment field "x/5.png" and the thumbnail's ending. One
  // replaced mark gives it twice, so a count of 2 also shows that the mark in capitals added
  // nothing.
  EXPECT_EQ(count(body, "data/attachment/forum/x/5.png.thumb_tarvo.jpg\""), 2);  // link and image
  EXPECT_EQ(body.find("[attach]6[/attach]"), std::string::npos);  // missing: removed
  EXPECT_NE(body.find("[ATTACH]5[/ATTACH]"), std::string::npos);  // capitals: found, but kept
  EXPECT_FALSE(post({{"attachments", nlohmann::json::array()}})->attachments);
}

TEST_F(PostPageTest, PlayersTextStaysTextAndAFragmentReadsBackExactlyInTheScriptEngine) {
  KYBBSHtmlTempleteManager& templates = KYBBSHtmlTempleteManager::sharedInstanceManager();
  // Each field tries another way out of its place: a tag in the name, a quotation mark ending the
  // picture's attribute, and in the message an escaped quotation mark, a closing script tag and
  // the line separator U+2028.
  os::Ref<KYBBSThread> hostile = post({{"pid", 9},
                                       {"authorid", 4},
                                       {"number", 3},
                                       {"author", "<img src=x onerror=alert(1)>&amp;"},
                                       {"avatarurl", "x\" onload=\"steal()"},
                                       {"dateline", "<b>今天</b>"},
                                       {"message", "引用 \\\" 和 </script> 以及\u2028换行 <div class=\"quote\">q</div>"}});
  templates.setThreadArray(os::Array::make());
  const std::string html = templates.htmlCellWithBBSThread(*hostile, false);
  // The entity already in the name is not escaped a second time, or the reader would see its
  // letters.
  EXPECT_NE(html.find("<h2><a href=\"javascript:void()\">&lt;img src=x onerror=alert(1)&gt;&amp;</a></h2>"), std::string::npos);
  EXPECT_NE(html.find("src=\"x&quot; onload=&quot;steal()\""), std::string::npos);
  EXPECT_NE(html.find("<span>&lt;b&gt;今天&lt;/b&gt;</span>"), std::string::npos);
  EXPECT_NE(html.find("</script>"), std::string::npos);  // the body stays HTML

  // The fragment stands in data="..." and reads back as the post's HTML (with "cite" for "quote").
  os::Ref<os::Array> one = os::Array::make({os::Ref<os::Object>(hostile)});
  // Emptied again so that the fragment's index starts where the one in html did; otherwise the two
  // could not be equal.
  templates.setThreadArray(os::Array::make());
  const std::string fragment = templates.htmlPageCellWithThreadData(*one);
  std::string expected = KYBBSHtmlTempleteManager::htmlPathReplacement(html);
  // The seven characters are the word and its two quotation marks. Only the first match is
  // changed, and the message holds just one.
  expected.replace(expected.find("\"quote\""), 7, "\"cite\"");
  // The engine undoes the escapes as it reads the string, and the last expression, data, makes
  // that string the result.
  std::optional<std::string> read = forumtest::evaluateInScriptEngine("var data=\"" + fragment + "\";data");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, expected);

  // The own reply: one post marked as such, escaped the same way.
  manager->setupWebViewReplyWithThread(*hostile);
  EXPECT_NE(manager->htmlContent().find("<span style=\\\"font-size:12px;\\\">我的回复</span>"), std::string::npos);
  // Only success is checked: a broken escape would be a syntax error and give no value.
  ASSERT_TRUE(forumtest::evaluateInScriptEngine("var data=\"" + manager->htmlContent() + "\";data"));
}

TEST_F(PostPageTest, RepliesQuotesAndFavouritesSendTheirFields) {
  openForumSession();
  view(1);
  const std::string formHash = KYCookieStore::sharedCookieStore().stringFormHash().value_or("");

  // A quote of a loaded post; one outside the loaded posts sends nothing and reports nothing.
  manager->setType(KYBBSPostDetailManager::kQuote);
  // Index 2 is the third post, whose pid is 100102.
  manager->setPageReply(2);
  manager->startLoadWithDictionary(nullptr);
  settle();
  manager->setPageReply(40);
  manager->startLoadWithDictionary(nullptr);
  settle();
  nlohmann::json quotes = requests("getreplycontent");
  ASSERT_EQ(quotes.size(), 1u);
  EXPECT_EQ(paramsFrom(quotes[0], "form")["repquote"], "100102");
  // One result came from view(1) and one from the first quote.
  EXPECT_EQ(delegate->results.size(), 2u);

  // A reply without a kept quote: the prefix before the message; with one: its fields, the message as typed.
  manager->setType(KYBBSPostDetailManager::kReply);
  os::Ref<os::Dictionary> fields = os::Dictionary::make(
      {{"message", os::String::make("我同意")}, {"messageInfo", os::String::make("回复 3# 玩家2: ")}});
  manager->startLoadWithDictionary(fields.get());
  settle();
  // With noticetrimstr kept, the same fields are sent again, but messageInfo is left out because
  // the quote already says whom the reply answers.
  manager->setDictionaryReply(os::Dictionary::make({{"noticetrimstr", os::String::make("[quote]引用[/quote]")}}));
  manager->startLoadWithDictionary(fields.get());
  settle();
  nlohmann::json replies = requests("sendreply");
  ASSERT_EQ(replies.size(), 2u);
  nlohmann::json plain = paramsFrom(replies[0], "form"), quoted = paramsFrom(replies[1], "form");
  EXPECT_EQ(plain["message"], "回复 3# 玩家2: 我同意");
  EXPECT_EQ(plain["fid"], "36");
  EXPECT_EQ(plain["formhash"], formHash);
  EXPECT_EQ(plain["replysubmit"], "true");
  EXPECT_EQ(quoted["message"], "我同意");
  EXPECT_EQ(quoted["noticetrimstr"], "[quote]引用[/quote]");

  // The favourite: the server's text is a toast.
  manager->setType(KYBBSPostDetailManager::kFavourite);
  manager->startLoadWithDictionary(nullptr);
  settle();
  nlohmann::json favs = requests("favthread");
  ASSERT_EQ(favs.size(), 1u);
  EXPECT_EQ(paramsFrom(favs[0], "form")["id"], "1001");
  ASSERT_FALSE(screens_.calls().empty());
  EXPECT_EQ(screens_.calls().back().argument, "收藏成功");
}

// The order matters: if the posts went in first, a later search for a mark such as
// [KYDiscuzThreadName] would also find it in a player's name or message and fill it there.
TEST_F(PostPageTest, TheTemplateIsFilledBeforeThePostsGoInAndNoPlayersTextIsScannedAgain) {
  KYBBSHtmlTempleteManager& templates = KYBBSHtmlTempleteManager::sharedInstanceManager();
  const std::string folder = KYBBSHtmlTempleteManager::resourcePath();
  struct Case {
    std::string subject, shown;  // the subject and its text in the page
  };
  // The first subject tries to leave an attribute and must come out escaped. The others are the
  // template's own marks and must be shown as typed.
  for (const Case& c : {Case{"x\" onerror=\"location='userinfo://7';//", "x&quot; onerror=&quot;location=&#39;userinfo://7&#39;;//"},
                        Case{"[KYDiscuzThreadContent]", "[KYDiscuzThreadContent]"},
                        Case{"[KYResourcePath]", "[KYResourcePath]"}, Case{"[KYDiscuzThreadName]", "[KYDiscuzThreadName]"}}) {
    SCOPED_TRACE(c.subject);
    os::Ref<KYBBSThread> one = post({{"pid", 1}, {"authorid", 7}, {"number", 1}, {"author", "[KYDiscuzThreadName]"},
                                     {"avatarurl", "http://a/[KYDiscuzThreadName].png"}, {"dateline", "[KYResourcePath]"},
                                     {"message", "正文 [KYDiscuzThreadContent] [KYResourcePath]"}});
    const std::string page = templates.htmlPageWithThreadData(*os::Array::make({os::Ref<os::Object>(one)}), c.subject);
    EXPECT_EQ(count(page, "<title>" + c.shown + "</title>"), 1);
    EXPECT_EQ(count(page, "<h1 class=\"subject\">" + c.shown + "</h1>"), 1);
    // When the subject is itself the content mark, another search after filling it in would insert
    // the posts again.
    EXPECT_EQ(count(page, "<div class=\"reply\">"), 1);  // the posts went in once
    EXPECT_EQ(count(page, "src=\"http://a/[KYDiscuzThreadName].png\""), 1);
    EXPECT_EQ(count(page, "<a href=\"javascript:void()\">[KYDiscuzThreadName]</a>"), 1);
    EXPECT_EQ(count(page, "<span>[KYResourcePath]</span>"), 1);
    EXPECT_EQ(count(page, "正文 [KYDiscuzThreadContent] [KYResourcePath]"), 1);
    EXPECT_EQ(count(page, "onerror=\"location"), 0);
    // The row's own fallback picture and the template's places hold the folder.
    EXPECT_EQ(count(page, "url(" + folder + "/images/tx.png)"), 1);
    EXPECT_EQ(count(page, "src=\"" + folder + "/viewthread_page.js\""), 1);
  }
}

TEST_F(PostPageTest, AttachmentMarksAreReplacedInOnePassOverTheBody) {
  // Attachment 7's file name holds the mark of 8: what went in for 7 is not searched again.
  os::Ref<KYBBSThread> marked =
      post({{"message", "[attach]7[/attach][attach]8[/attach]"},
            {"attachments", {{"7", {{"attachment", "[attach]8[/attach]a.jpg"}, {"url", "u/"}, {"filename", "7"}}},
                             {"8", {{"attachment", "b.jpg"}, {"url", "u/"}, {"filename", "8"}}}}}});
  const std::string body = KYBBSHtmlTempleteManager::HTMLReplaceAttachImage(*marked->message, *marked);
  // Replacing mark after mark over the whole body would give 4 here: one link for 7, then one for
  // each of the three marks of 8, two of them inside 7's path.
  EXPECT_EQ(count(body, "<a href="), 2);
  EXPECT_EQ(count(body, "<img "), 2);
  EXPECT_EQ(count(body, "data/attachment/forum/[attach]8[/attach]a.jpg.thumb_tarvo.jpg\""), 2);
  EXPECT_EQ(count(body, "data/attachment/forum/b.jpg.thumb_tarvo.jpg\""), 2);
  KYBBSHtmlTempleteManager::sharedInstanceManager().setThreadArray(os::Array::make());
  const std::string html = KYBBSHtmlTempleteManager::sharedInstanceManager().htmlCellWithBBSThread(*marked, false);
  EXPECT_EQ(count(html, "href=\"imageindex://"), 4);  // two in the body, two listed
}

TEST_F(PostPageTest, LineBreaksOfEveryFieldStayOutOfTheFragmentsScriptString) {
  KYBBSHtmlTempleteManager& templates = KYBBSHtmlTempleteManager::sharedInstanceManager();
  os::Ref<KYBBSThread> broken = post({{"pid", 2}, {"authorid", 4}, {"number", 2}, {"author", "上\n下"},
                                      {"dateline", "今天\r\n12:00"}, {"avatarurl", "http://a/\n.png"}, {"message", "一\r\n二"}});
  templates.setThreadArray(os::Array::make());
  const std::string fragment = templates.htmlPageCellWithThreadData(*os::Array::make({os::Ref<os::Object>(broken)}));
  EXPECT_EQ(fragment.find_first_of("\r\n"), std::string::npos);
  std::optional<std::string> read = forumtest::evaluateInScriptEngine("var data=\"" + fragment + "\";data");
  ASSERT_TRUE(read);
  // The break in the name is dropped, not escaped, so the two characters stand side by side.
  EXPECT_NE(read->find("上下"), std::string::npos);
  // Called by itself, the escaping keeps line breaks and writes them as escape sequences.
  EXPECT_EQ(KYBBSHtmlTempleteManager::escapeScriptString("a\r\nb\u2028"), "a\\r\\nb\\u2028");
}

TEST_F(PostPageTest, AReplyCountAtTheIntsEndPagesWithoutWrapping) {
  openForumSession();
  // The page adds one to the replies. 2147483646 just reaches the largest int, while the other two
  // would pass it and are held there.
  for (const char* replies : {"2147483646", "2147483647", "99999999999"}) {
    SCOPED_TRACE(replies);
    server_->setSwitch("viewthread", {{"variables", {{"replies", replies}}}}, 1);
    view(1);
    EXPECT_EQ(manager->pageNumber(), 2147483647);
  }
}

TEST_F(PostPageTest, TheOwnReplysIndexNamesItAlsoAfterTheNextPageCame) {
  openForumSession();
  view(1);
  os::Ref<KYBBSThread> mine = post({{"pid", 777}, {"authorid", 4}, {"number", 26}, {"author", "我"}, {"message", "我的回复"}});
  manager->setupWebViewReplyWithThread(*mine);
  // The reply's floor is 26, but its index is 10, the next one after the ten loaded posts.
  EXPECT_NE(manager->htmlContent().find("replyindex://26:10\\\""), std::string::npos);
  view(2);
  // The second page's first post follows the reply; the reply keeps index 10 and its quote.
  EXPECT_NE(manager->htmlContent().find("replyindex://11:11\\\""), std::string::npos);
  // Ten posts, the own reply and ten more. arrayMain below leaves the reply out and has 20.
  ASSERT_EQ(manager->pagePosts()->count(), 21u);
  EXPECT_EQ(manager->pagePosts()->at(10).get(), mine.get());
  EXPECT_EQ(manager->arrayMain()->count(), 20u);
  manager->setType(KYBBSPostDetailManager::kQuote);
  // The index counts in pagePosts. In arrayMain, index 10 would be the second page's first post,
  // and the wrong one would be quoted.
  manager->setPageReply(10);
  manager->startLoadWithDictionary(nullptr);
  settle();
  ASSERT_EQ(requests("getreplycontent").size(), 1u);
  EXPECT_EQ(paramsFrom(requests("getreplycontent")[0], "form")["repquote"], "777");
}

}  // namespace
