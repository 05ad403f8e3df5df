// The older thread page's data: page replies read into posts (posts per page, page count, the
// indexes of later pages), the posts' bodies rewritten (sources, attachment marks, the attachment
// list, line breaks), the template's markers and the page script's tag, what is escaped where,
// and the four requests as the forum fake receives them.
#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzThreadDataManager.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/Paths.h"
#include "os/values/ValueConversion.h"

#include <filesystem>
#include "tests/REZuzIravurev/ForumOlder/OlderForumFixture.h"

namespace {

using nlohmann::json;

// The manager with its reply check open to the test.
class Manager : public KYDiscuzThreadDataManager, public KYDiscuzBasicDataManagerDelegate {
 public:
  Manager() : KYDiscuzThreadDataManager(KYForumEntryPoint()) {}
  using KYDiscuzThreadDataManager::check;
  // The reply goes through JSON text and the app's own parser, so check sees the same value kinds
  // a parsed network answer would have. No request is sent: page index and type stay as the test
  // last set them.
  bool read(const json& reply) {
    os::Ref<os::Dictionary> dictionary = os::cast<os::Dictionary>(os::parseJson(reply.dump()));
    return check(*dictionary);
  }
  // The manager is its own delegate in these tests, so a finished request ends here. The counter
  // tells a waiting test that the answer has come, and the flag and dictionary keep what came with
  // it.
  void loadingSuccess(KYDiscuzBasicDataManager&, bool ok, const os::Ref<os::Dictionary>& result,
                      const std::optional<std::string>&) override {
    ++answers;
    success = ok;
    reply = result;
  }
  int answers = 0;
  bool success = false;
  os::Ref<os::Dictionary> reply;
};

// n counts from zero while the floor counts from one: post(3) has pid 503, author 27003 and floor
// 4. An empty message is replaced by the floor's text, so a test that needs an empty or null body
// must overwrite the field afterwards.
json post(int n, const std::string& message = "") {
  return {{"pid", 500 + n}, {"authorid", 27000 + n}, {"number", n + 1}, {"author", "玩家" + std::to_string(n)},
          {"avatarurl", "http://a/" + std::to_string(n) + ".jpg"}, {"dateline", "2023-11-14"}, {"dbdateline", 1700000000},
          {"message", message.empty() ? "第" + std::to_string(n + 1) + "楼" : message}, {"attachments", json::array()}};
}

// Page `page` of a thread of `count` posts, `ppp` a page.
json pageReply(int count, int page, int ppp = 10) {
  // The upper bound is cut to the thread's length: page 3 of 25 posts at 10 a page runs n from 20
  // to 24 and holds five posts.
  json posts = json::array();
  for (int n = (page - 1) * ppp; n < std::min(count, page * ppp); ++n) posts.push_back(post(n));
  // The opening post is not a reply, so a thread of 25 posts reports 24. The numbers here are
  // partly strings and partly plain numbers, and the manager has to read both.
  return {{"Variables", {{"ppp", std::to_string(ppp)}, {"replies", std::to_string(count - 1)}, {"subject", "主题"},
                         {"fid", 36}, {"postlist", posts}}}};
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  // The search moves on by one character, not by the length of the part, so overlapping hits would
  // be counted too.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class ThreadData : public olderforum::OlderForumTest {
 protected:
  // The base fixture is set up before the manager is made. Managers that tests make for themselves
  // get no delegate, which is enough for them because they read replies directly and send nothing.
  void SetUp() override {
    OlderForumTest::SetUp();
    manager = os::make<Manager>();
    manager->setDelegate(manager.get());
  }
  os::Ref<Manager> manager;
};

TEST_F(ThreadData, PagesOfTwentyFivePostsCountThreePagesAndLaterRowsContinueTheIndexes) {
  ASSERT_TRUE(manager->read(pageReply(25, 1)));
  EXPECT_EQ(manager->pageEveryNumber(), 10);
  // 24 replies plus the opening post give 25, and 25 posts at 10 a page round up to the 3 pages
  // the script is told below.
  EXPECT_EQ(manager->pageNumber(), 25);
  EXPECT_EQ(manager->stringFid(), "36");
  EXPECT_EQ(manager->arrayMain()->count(), 10u);
  const std::string& page = manager->stringContext();
  EXPECT_NE(page.find("var pagecount = 3;"), std::string::npos);
  EXPECT_EQ(page.find("[KYDiscuz"), std::string::npos);
  EXPECT_EQ(page.find("[KYResourcePath]"), std::string::npos);
  EXPECT_NE(page.find("url(" + KYDiscuzThreadDataManager::resourcePath() + "/images/sitestyle/avatar.png)"),
            std::string::npos);
  // Link indexes are positions in the post list from zero, so the tenth floor carries index 9.
  EXPECT_NE(page.find("href=\"http://replyindex=9\""), std::string::npos);
  EXPECT_NE(page.find("<font>10楼</font><p>回复</p>"), std::string::npos);

  manager->setPageIndex(2);
  ASSERT_TRUE(manager->read(pageReply(25, 2)));
  EXPECT_EQ(manager->arrayMain()->count(), 20u);
  const std::string& later = manager->stringLastData();
  for (int i = 10; i < 20; ++i) {
    // Later markup is held as a script string, so its quotes carry a backslash and the needle must
    // too. The closing quote keeps the number whole: without it a short index would also match the
    // start of a longer one.
    EXPECT_EQ(count(later, "http://replyindex=" + std::to_string(i) + "\\\""), 1) << i;
    EXPECT_EQ(count(later, "http://imageindex=" + std::to_string(i) + "\\\""), 1) << i;
  }
  // Index 9 belongs to page 1. Rows of page 2 go on from the ten posts already held, so their
  // links still name the right entry in the joined list.
  EXPECT_EQ(later.find("replyindex=9\\\""), std::string::npos);
  // A later page that brings no posts leaves the last markup as it was.
  const std::string before = later;
  manager->setPageIndex(3);
  // The reply count still says 25 posts and the list alone is emptied, so the result depends on
  // the missing rows and not on a changed total.
  json none = pageReply(25, 3);
  none["Variables"]["postlist"] = json::array();
  ASSERT_TRUE(manager->read(none));
  EXPECT_EQ(manager->stringLastData(), before);
  EXPECT_EQ(manager->arrayMain()->count(), 20u);
}

TEST_F(ThreadData, PostsPerPageFallBackToTenAndTheCountNeedsReplies) {
  struct Case {
    json ppp;
    int expected;
  };
  // Zero, null and a negative size give ten, while a positive size is taken whether it comes as a
  // string or a number. A new manager per case keeps one case's value from passing for the next
  // one's.
  for (const Case& c : {Case{"0", 10}, Case{nullptr, 10}, Case{"-3", 10}, Case{"15", 15}, Case{20, 20}}) {
    SCOPED_TRACE(c.ppp.dump());
    os::Ref<Manager> fresh = os::make<Manager>();
    json reply = pageReply(3, 1);
    reply["Variables"]["ppp"] = c.ppp;
    ASSERT_TRUE(fresh->read(reply));
    EXPECT_EQ(fresh->pageEveryNumber(), c.expected);
  }
  json missing = pageReply(3, 1);
  // An absent key is a different input from the null above. With "0" replies the post count is 0,
  // not 0 + 1, yet the script is still given one page.
  missing["Variables"].erase("ppp");
  missing["Variables"]["replies"] = "0";
  ASSERT_TRUE(manager->read(missing));
  EXPECT_EQ(manager->pageEveryNumber(), 10);
  EXPECT_EQ(manager->pageNumber(), 0);
  EXPECT_NE(manager->stringContext().find("var pagecount = 1;"), std::string::npos);
}

TEST_F(ThreadData, AttachmentMarksBecomeImagesAndEveryAttachmentIsListed) {
  const std::string root = KYForumRootAddress();
  // One body holds several rewrites: line breaks are dropped, the mark for 7 becomes a linked
  // picture, the upper-case mark for 8 vanishes because no attachment has that key, and the
  // relative image source gets the forum root in front.
  json entry = post(0, "看图\r\n[attach]7[/attach] 和 [ATTACH]8[/attach]<img src=\"data/x.png\" />\n末");
  entry["attachments"] = {{"7", {{"url", "data/attachment/forum/"}, {"attachment", "201301/01/a.jpg"}, {"filename", "a<1>.jpg"}}}};
  os::Ref<KYDiscuzThreadStore> store = KYDiscuzThreadStore::make();
  store->updateWithDictionary(*os::cast<os::Dictionary>(os::parseJson(entry.dump())));
  // A picture's address is the root, then the entry's url, then its attachment path. The file name
  // is used just as the visible label, where its angle brackets are escaped.
  const std::string image = root + "data/attachment/forum/201301/01/a.jpg";
  EXPECT_EQ(*store->stringMessage,
            "看图<a href=\"" + image + "\" ><img src=\"" + image + "\" border=\"0\" class=\"vm\" alt=\"\" /></a> 和 " +
                "<img src=\"" + root + "data/x.png\" />末" + "<br /><br /><a href=\"" + image + "\" >[附件：a&lt;1&gt;.jpg]</a>" +
                "<br /><a href=\"" + image + "\" style=\"display:block;\"><img src=\"" + image +
                ".thumb_tarvo.jpg\" border=\"0\" class=\"vm\" alt=\"\" /></a>");
  // The shown date is worked out from the numeric dbdateline, not copied from the dateline text.
  EXPECT_EQ(store->stringDatets, KYUtil::getDateFromtimes(1700000000));
  EXPECT_EQ(store->stringUid, "27000");
  EXPECT_EQ(store->stringPlies, "1");

  struct Case {
    json message;
    std::string expected;
  };
  // A null body, an empty one and one with nothing but an unknown mark end as an empty string that
  // is present. An unset optional would not compare equal to "", so the check tells the two apart.
  // A null dbdateline, by contrast, leaves the date unset.
  for (const Case& c : {Case{nullptr, ""}, Case{"", ""}, Case{"[attach]9[/attach]", ""}}) {
    json bare = post(1);
    bare["message"] = c.message;
    bare["dbdateline"] = nullptr;
    os::Ref<KYDiscuzThreadStore> other = KYDiscuzThreadStore::make();
    other->updateWithDictionary(*os::cast<os::Dictionary>(os::parseJson(bare.dump())));
    EXPECT_EQ(other->stringMessage, c.expected);
    EXPECT_FALSE(other->stringDatets);
  }
}

TEST_F(ThreadData, PlayersTextIsEscapedAndLaterMarkupIsAScriptString) {
  json first = pageReply(12, 1);
  first["Variables"]["subject"] = "<b>主题</b>";
  first["Variables"]["postlist"][0]["author"] = "\"><script>x()</script>";
  first["Variables"]["postlist"][0]["avatarurl"] = "http://a/\" onerror=\"x()";
  first["Variables"]["postlist"][0]["message"] = "back\\slash \"quoted\" &amp; <i>it</i>";
  ASSERT_TRUE(manager->read(first));
  const std::string& page = manager->stringContext();
  EXPECT_NE(page.find("<title>&lt;b&gt;主题&lt;/b&gt;</title>"), std::string::npos);
  // In element text the angle brackets are escaped and the quote may stay. The avatar address
  // below sits inside an attribute, where a bare quote would close it and let onerror become an
  // attribute of its own, so there the quote is escaped.
  EXPECT_NE(page.find("<p class=\"xs8\">\"&gt;&lt;script&gt;x()&lt;/script&gt;</p>"), std::string::npos);
  EXPECT_NE(page.find("src=\"http://a/&quot; onerror=&quot;x()\""), std::string::npos);
  // The first page is HTML: the body as the server sent it.
  EXPECT_NE(page.find("back\\slash \"quoted\" &amp; <i>it</i>"), std::string::npos);

  manager->setPageIndex(2);
  // Page 2 of 12 posts holds two rows, so entry 0 of this reply is the eleventh post.
  json second = pageReply(12, 2);
  second["Variables"]["postlist"][0]["message"] = "back\\slash \"quoted\"\u2028end";
  ASSERT_TRUE(manager->read(second));
  // Backslashes and quotes are escaped so that the string literal does not end early or change its
  // text. U+2028 is written as an escape because older JavaScript treats it as a line end inside a
  // literal.
  EXPECT_NE(manager->stringLastData().find("back\\\\slash \\\"quoted\\\"\\u2028end"), std::string::npos);
  EXPECT_EQ(manager->stringLastData().find("class=\"postnode\""), std::string::npos);
  // The markup comes back whole through a script string.
  const std::string unescaped = os::textOf(os::parseJson("\"" + manager->stringLastData() + "\""));
  EXPECT_NE(unescaped.find("<li class=\"postnode\""), std::string::npos);
  EXPECT_NE(unescaped.find("back\\slash \"quoted\"\u2028end"), std::string::npos);

  // The reply row: the bare floor, the player's own avatar link.
  os::Ref<KYDiscuzThreadStore> reply = os::cast<KYDiscuzThreadStore>(manager->arrayMain()->at(11));
  const std::string row = manager->getHtmlReplyDataForm(*reply);
  // The needle runs up to the closing div, so it also shows that nothing follows the floor number.
  // The index -1 below stands for the player's own avatar, where other rows carry a list position.
  EXPECT_NE(row.find("<font>12</font></div>"), std::string::npos);
  EXPECT_NE(row.find("http://imageindex=-1\\\""), std::string::npos);
  EXPECT_EQ(row.find("replyindex"), std::string::npos);
  EXPECT_EQ(row.find("回复"), std::string::npos);
}

TEST_F(ThreadData, TheTemplateIsReadOnceWithThePageScriptWhenItIsCached) {
  const std::optional<std::string> script = KYCookieStore::sharedCookieStore().jsFilePath();
  ASSERT_TRUE(script);
  ASSERT_TRUE(os::fileExists(*script));
  // The script file exists at this point, so the marker in the template turns into a script tag
  // with the file's path.
  ASSERT_TRUE(manager->read(pageReply(3, 1)));
  EXPECT_NE(manager->stringContext().find("<script type=\"text/javascript\" src=\"file://" + *script + "\"></script>"),
            std::string::npos);
  EXPECT_EQ(manager->stringContext().find(KYDiscuzThreadDataManager::kScriptMarker), std::string::npos);
  // A manager that read the template before the script was cached keeps the marker.
  ASSERT_TRUE(std::filesystem::remove(*script));
  os::Ref<Manager> early = os::make<Manager>();
  // This read has to happen while the file is gone: it fixes the manager's template without the
  // script. The file written back next, 15 bytes long, then makes no difference to the second
  // read.
  ASSERT_TRUE(early->read(pageReply(3, 1)));
  ASSERT_TRUE(os::writeFileAtomically(*script, "var cached = 1;", 15, 0600));
  ASSERT_TRUE(early->read(pageReply(3, 1)));
  EXPECT_NE(early->stringContext().find(KYDiscuzThreadDataManager::kScriptMarker), std::string::npos);
}

TEST_F(ThreadData, TheFourRequestsCarryTheirFields) {
  auto send = [&](int type, const os::Dictionary* fields) {
    manager->setType(type);
    const std::size_t before = server->log().size();
    manager->startLoadWithDictionary(fields);
    // Both conditions are needed: the logged request supplies the form to inspect, and the answer
    // shows the manager has finished before the next type is set.
    const bool sent = runUntil([&] { return manager->answers > 0 && server->log().size() > before; });
    EXPECT_TRUE(sent);
    // The counter goes back to zero so that the next call waits for its own answer and not this
    // one. On a timeout an empty object is returned, and the field checks then fail as plain
    // mismatches.
    manager->answers = 0;
    return sent ? paramsFrom(server->log().back(), "form") : nlohmann::json::object();
  };
  manager->setStringTid("1001");
  manager->setPageIndex(2);
  manager->setOrdertype(true);
  json page = send(KYDiscuzThreadDataManager::kPage, nullptr);
  EXPECT_EQ(page["module"], "viewthread");
  EXPECT_EQ(page["tid"], "1001");
  EXPECT_EQ(page["page"], "2");
  EXPECT_EQ(page["ordertype"], "1");
  EXPECT_TRUE(manager->success);

  manager->setStringFid("36");
  os::Ref<os::Dictionary> fields = os::Dictionary::make();
  fields->setText("message", "好帖");
  // With no quote notice held, this prefix is put in front of the typed message. Once the notice
  // is set below, the same fields send the bare message, and the notice's own two values travel as
  // separate fields. The plain reply therefore has to be sent first.
  fields->setText("messageInfo", "回复4楼：\r\n");
  json plain = send(KYDiscuzThreadDataManager::kReply, fields.get());
  EXPECT_EQ(plain["message"], "回复4楼：\r\n好帖");
  EXPECT_EQ(plain["module"], "sendreply");
  EXPECT_EQ(plain["fid"], "36");
  EXPECT_EQ(plain["formhash"], KYCookieStore::sharedCookieStore().stringFormHash().value_or("?"));
  for (const char* key : {"replysubmit", "infloat", "usesig", "hanglekey", "posting"}) EXPECT_TRUE(plain.contains(key)) << key;
  ASSERT_NE(manager->reply, nullptr);
  EXPECT_EQ(os::textOf(KYForumMessageOf(*manager->reply)->object("messageval")), "post_reply_succeed");

  manager->setDictionaryReply(os::cast<os::Dictionary>(os::parseJson(R"({"noticetrimstr":"引用","reppid":"503"})")));
  json quoted = send(KYDiscuzThreadDataManager::kReply, fields.get());
  EXPECT_EQ(quoted["message"], "好帖");
  EXPECT_EQ(quoted["noticetrimstr"], "引用");
  EXPECT_EQ(quoted["reppid"], "503");

  json favourite = send(KYDiscuzThreadDataManager::kFavourite, nullptr);
  EXPECT_EQ(favourite["module"], "favthread");
  // The favourite request names the thread as "id", where the page request uses "tid".
  EXPECT_EQ(favourite["id"], "1001");
  EXPECT_EQ(favourite["favoritesubmit"], "true");

  // The earlier sends leave the page index at 2 and the type at favourite, so both are set back
  // before a first page is read. That read supplies the posts the quote notice picks from: reply
  // index 3 is post(3), whose pid is 503.
  manager->setPageIndex(1);
  manager->setType(KYDiscuzThreadDataManager::kPage);
  ASSERT_TRUE(manager->read(pageReply(25, 1)));
  manager->setPageReply(3);
  json notice = send(KYDiscuzThreadDataManager::kQuoteNotice, nullptr);
  EXPECT_EQ(notice["module"], "getreplycontent");
  EXPECT_EQ(notice["repquote"], "503");
  EXPECT_EQ(notice["hanglekey"], "reply");
  EXPECT_EQ(notice["inajax"], "1");
}

TEST_F(ThreadData, TheTemplatesMarkersAreFilledInOnePassAndASubjectStaysItsText) {
  const std::string folder = KYDiscuzThreadDataManager::resourcePath();
  // Each subject is itself a template marker. If markers were filled one after another over the
  // whole page, text inserted by one step would be expanded by a later one. A single pass leaves
  // inserted text alone.
  for (const char* subject : {"[KYDiscuzThreadContext]", "[KYResourcePath]", "[KYDiscuzThreadNumber]", "[KYDiscuzThreadName]"}) {
    SCOPED_TRACE(subject);
    os::Ref<Manager> fresh = os::make<Manager>();
    json reply = pageReply(3, 1);
    reply["Variables"]["subject"] = subject;
    reply["Variables"]["postlist"][0]["author"] = "[KYResourcePath]";
    reply["Variables"]["postlist"][0]["message"] = "[KYDiscuzThreadContext] [KYResourcePath]";
    ASSERT_TRUE(fresh->read(reply));
    const std::string& page = fresh->stringContext();
    EXPECT_EQ(count(page, "class=\"postnode\""), 3);  // the list once
    EXPECT_EQ(count(page, "<title>" + std::string(subject) + "</title>"), 1);
    EXPECT_EQ(count(page, "<h1 class=\"subject\">" + std::string(subject) + "</h1>"), 1);
    EXPECT_EQ(count(page, "<p class=\"xs8\">[KYResourcePath]</p>"), 1);
    EXPECT_EQ(count(page, "[KYDiscuzThreadContext] [KYResourcePath]"), 1);
    EXPECT_EQ(count(page, "var pagecount = 1;"), 1);
    // One fallback picture per post makes three. The author and message that spell out the same
    // marker must not raise the number.
    EXPECT_EQ(count(page, "url(" + folder + "/images/sitestyle/avatar.png)"), 3);
  }
  // A later page's rows get their fallback picture too (their markers were never filled before).
  manager->read(pageReply(12, 1));
  manager->setPageIndex(2);
  ASSERT_TRUE(manager->read(pageReply(12, 2)));
  // Page 2 of 12 posts has two rows, hence two fallback pictures.
  EXPECT_EQ(count(manager->stringLastData(), "url(" + folder + "/images/sitestyle/avatar.png)"), 2);
  EXPECT_EQ(manager->stringLastData().find("[KYResourcePath]"), std::string::npos);
}

TEST_F(ThreadData, AttachmentMarksAreReplacedInOnePassOverTheMessage) {
  const std::string root = KYForumRootAddress();
  json entry = post(0, "[attach]7[/attach][attach]8[/attach]");
  // The path of attachment 7 contains the mark of attachment 8. Were inserted text scanned again,
  // the markup of 8 would land inside the link address of 7 and break its quotes.
  entry["attachments"] = {{"7", {{"url", "u/"}, {"attachment", "[attach]8[/attach]a.jpg"}, {"filename", "a"}}},
                          {"8", {{"url", "u/"}, {"attachment", "b.jpg"}, {"filename", "b"}}}};
  os::Ref<KYDiscuzThreadStore> store = KYDiscuzThreadStore::make();
  store->updateWithDictionary(*os::cast<os::Dictionary>(os::parseJson(entry.dump())));
  const std::string& message = *store->stringMessage;
  // Two inline pictures and two listed ones (a name link and a thumbnail link each), every
  // attribute closed where it was opened: 10 quotes an inline picture, 14 a listed one.
  EXPECT_EQ(count(message, "<a href="), 6);
  EXPECT_EQ(count(message, "<img "), 4);
  // An inline picture has five quoted attributes: href, src, border, class and alt. A listed one
  // has seven: the name link's href, the thumbnail link's href and style, and the image's src,
  // border, class and alt. That makes 20 + 28 = 48 quotes.
  EXPECT_EQ(count(message, "\""), 2 * 10 + 2 * 14);
  // The three links are the inline one, the name link and the thumbnail link. Image sources are
  // not counted, as the needle starts with href.
  EXPECT_EQ(count(message, "href=\"" + root + "u/[attach]8[/attach]a.jpg\""), 3);
  EXPECT_EQ(count(message, "href=\"" + root + "u/b.jpg\""), 3);
}

TEST_F(ThreadData, LineBreaksOfEveryFieldStayOutOfTheLaterPagesScriptString) {
  ASSERT_TRUE(manager->read(pageReply(12, 1)));
  manager->setPageIndex(2);
  json second = pageReply(12, 2);
  // A raw line break would end the script string the rows are passed in. Breaks in a message body
  // are dropped, but those in the author and date are kept as escapes, so decoding the string
  // gives them back.
  second["Variables"]["postlist"][0]["author"] = "上\n下";
  second["Variables"]["postlist"][1]["dateline"] = "今天\r\n12:00";
  ASSERT_TRUE(manager->read(second));
  EXPECT_EQ(manager->stringLastData().find_first_of("\r\n"), std::string::npos);
  const std::string unescaped = os::textOf(os::parseJson("\"" + manager->stringLastData() + "\""));
  EXPECT_NE(unescaped.find("<p class=\"xs8\">上\n下</p>"), std::string::npos);
  EXPECT_NE(unescaped.find("今天\r\n12:00"), std::string::npos);
  // Position 10 is the eleventh post, the one whose author holds the line break, so the reply row
  // is tested with the same input.
  os::Ref<KYDiscuzThreadStore> reply = os::cast<KYDiscuzThreadStore>(manager->arrayMain()->at(10));
  EXPECT_EQ(manager->getHtmlReplyDataForm(*reply).find_first_of("\r\n"), std::string::npos);
}

TEST_F(ThreadData, AReplyCountAtTheIntsEndCountsPagesWithoutWrapping) {
  // The post count is replies plus one. The first value lands exactly on the largest 32-bit int,
  // 2147483647, and the other two would pass it, so the count stops there.
  for (const char* replies : {"2147483646", "2147483647", "99999999999"}) {
    SCOPED_TRACE(replies);
    os::Ref<Manager> fresh = os::make<Manager>();
    json reply = pageReply(3, 1);
    reply["Variables"]["replies"] = replies;
    ASSERT_TRUE(fresh->read(reply));
    EXPECT_EQ(fresh->pageNumber(), 2147483647);
    // 2147483647 divided by 10 rounds up to 214748365. Rounding by first adding 9 in an int would
    // overflow at this size.
    EXPECT_NE(fresh->stringContext().find("var pagecount = 214748365;"), std::string::npos);
  }
}

}  // namespace
