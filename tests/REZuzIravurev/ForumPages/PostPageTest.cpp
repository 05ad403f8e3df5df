// The post page as a player meets it, on the browser engine against the forum fake: the page's
// scripts in WebKit, paging by taps on the page's own link, the order switch, favourites' ids,
// threads without posts or subject, the page's links to native code, and replies.
#include <cmath>

#include "REZuzIravurev/Forum/Pages/KYBBSInfoViewController.h"
#include "REZuzIravurev/Forum/Pages/KYBBSPostDetailViewController.h"
#include "os/services/UrlOpener.h"
#include "os/ui/AlertView.h"
#include "os/ui/ImageContext.h"
#include "os/ui/Screen.h"
#include "tests/REZuzIravurev/Forum/ZeroByteThread.h"
#include "tests/REZuzIravurev/ForumPages/ForumPagesFixture.h"

namespace {

using os::Ref;

class PostPage : public forumpages::ForumPageTest {
 protected:
  KYBBSPostDetailViewController* open(nlohmann::json entry, const std::string& title = "帖子", bool shown = true) {
    os::Ref<os::Object> value = os::parseJson(entry.dump());
    page = KYBBSPostDetailViewController::initWithDictionary(os::cast<os::Dictionary>(value), title);
    push(page);
    EXPECT_TRUE(settled(shown));
    return page.get();
  }
  // No request of the page runs and (`shown`) its page is shown with the next-page box set.
  bool settled(bool shown = true) {
    return runUntil([&] {
      KYBBSPostDetailView* view = page->postDetailView();
      return !page->requestLock() && !view->webView()->isLoading() && (!shown || page->isWebNextButtonSetted()) &&
             os::ui::ProgressOverlay::overlaysOf(view).empty() && os::waitForDetachedThreads(0);
    });
  }
  os::ui::WebView* web() const { return page->postDetailView()->webView(); }
  std::string js(const std::string& script) const { return web()->evaluateScript(script); }
  int posts() const { return std::stoi(js("document.querySelectorAll('.reply').length")); }
  std::string box() const { return js("get('nextpagebtnbox').style.display"); }
  // A tap on the page's element that asks the fake for `module`, then until the page is quiet.
  bool tapOnPage(const std::string& selector, const std::string& module = "viewthread") {
    const std::size_t before = requests(module).size();
    if (!os::ui::Driver::tapWebElement(web(), selector)) return false;
    return runUntil([&] { return requests(module).size() > before; }) && settled();
  }
  std::vector<std::string> pagesAsked() const {
    std::vector<std::string> out;
    for (const auto& request : requests("viewthread")) out.push_back(form(request)["page"]);
    return out;
  }

  Ref<KYBBSPostDetailViewController> page;
};

// Near a grey level (the page's colours after scaling).
bool near(const std::uint8_t* px, int level, int tolerance = 24) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(px[c] - level) > tolerance) return false;
  return true;
}

TEST_F(PostPage, ThePageRunsItsScriptsInTheWebViewAndShowsThePosts) {
  open({{"tid", "4242"}});
  EXPECT_EQ(js("window.cachedScriptRan"), "yes");
  EXPECT_EQ(web()->currentURL(), "about:blank");
  EXPECT_EQ(posts(), 10);
  EXPECT_EQ(box(), "block");
  // The server's HTML stays HTML: its stray end tag is no text.
  EXPECT_NE(os::ui::Driver::webText(web()).find("back\\slash \"quoted\" end"), std::string::npos);
  // A post's image error handler runs in the page: no game script engine there, no file read.
  ASSERT_TRUE(runUntil([&] { return js("typeof window.probe") == "string"; }));
  EXPECT_EQ(js("window.probe"), "undefined");
  EXPECT_EQ(js("String(window.fileText)").find("root:"), std::string::npos);
  // The viewport set for the web view's width, the page not selectable.
  EXPECT_NE(js("document.getElementsByName('viewport')[0].content").find("width=300.000000"), std::string::npos);
  EXPECT_EQ(js("document.documentElement.style.webkitUserSelect"), "none");

  // A second page is appended by the page's own function.
  const int before = std::stoi(js("document.body.offsetHeight;"));
  ASSERT_TRUE(tapOnPage("#nextpagebtnbox a"));
  EXPECT_EQ(posts(), 20);
  EXPECT_GT(std::stoi(js("document.body.offsetHeight;")), before);
  js("window.scrollTo(0, 0); window.scrollBy(0, 200);");
  EXPECT_EQ(js("window.scrollY"), "200");
  js("window.scrollTo(0, 0);");

  // What the player sees: the posts' dark text inside the web view's frame, and the bundle's
  // default avatar where an avatar did not load.
  ASSERT_TRUE(runUntil([&] {
    return js("getComputedStyle(document.querySelector('.imgbox img')).backgroundImage").find("images/tx.png") !=
           std::string::npos;
  }));
  os::RunLoop::main().runUntil([] { return false; }, 0.5);
  os::ui::Driver::advance(0.1);
  Ref<os::ui::Image> shot = os::ui::ImageContext::keyWindowImage();
  ASSERT_NE(shot, nullptr);
  const double scale = shot->scale();
  const os::ui::Rect frame = web()->convertRectTo(web()->bounds(), nullptr);
  auto pixel = [&](double x, double y) {
    int px = static_cast<int>(x * scale), py = static_cast<int>(y * scale);
    return shot->pixels().data() + (static_cast<std::size_t>(py) * shot->pixelWidth() + px) * 4;
  };
  int ink = 0;
  for (double y = frame.minY(); y < frame.maxY(); y += 1)
    for (double x = frame.minX(); x < frame.maxX(); x += 1) ink += pixel(x, y)[0] < 90;
  EXPECT_GT(ink, 200) << "no text ink in the web view";
  std::string rect = js("(function(){var r=document.querySelector('.imgbox img').getBoundingClientRect();"
                        "return r.left+','+r.top;})()");
  double left = std::stod(rect.substr(0, rect.find(','))), top = std::stod(rect.substr(rect.find(',') + 1));
  EXPECT_TRUE(near(pixel(frame.minX() + left + 4, frame.minY() + top + 4), 226)) << "light ground of tx.png";
  EXPECT_TRUE(near(pixel(frame.minX() + left + 18, frame.minY() + top + 32), 150)) << "figure of tx.png";
}

TEST_F(PostPage, TheNextPageLinkPagesThroughTheThreadAndTheBoxHidesAtItsEnd) {
  open({{"tid", "1001"}}, "帖子标题");
  EXPECT_EQ(page->postDetailView()->topBar()->title(), "帖子标题");
  EXPECT_EQ(posts(), 10);
  EXPECT_EQ(box(), "block");
  ASSERT_TRUE(tapOnPage("#nextpagebtnbox a"));
  EXPECT_EQ(posts(), 20);
  EXPECT_EQ(box(), "block");
  ASSERT_TRUE(tapOnPage("#nextpagebtnbox a"));
  EXPECT_EQ(posts(), 25);
  EXPECT_EQ(box(), "none");
  EXPECT_TRUE(page->isLoadAllData());
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3"}));
  // The page never navigated: the link was refused and told.
  EXPECT_EQ(web()->currentURL(), "about:blank");

  // The more menu's order entry reloads page 1 newest first and then offers the other order.
  EXPECT_EQ(page->morePopoverArray()[2], "倒序查看");
  ASSERT_TRUE(os::ui::Driver::tap(page->postDetailView()->topBar()->moreButton()));
  ASSERT_TRUE(os::ui::Driver::tapPopoverListRow(2));
  ASSERT_TRUE(settled());
  nlohmann::json last = requests("viewthread").back();
  EXPECT_EQ(form(last)["page"], "1");
  EXPECT_EQ(form(last)["ordertype"], "1");
  EXPECT_EQ(page->morePopoverArray()[2], "正序查看");
  EXPECT_EQ(posts(), 10);
  const std::string text = os::ui::Driver::webText(web());
  EXPECT_LT(text.find("第25楼的内容"), text.find("第24楼的内容"));
  EXPECT_EQ(box(), "block");
}

TEST_F(PostPage, AFavouritesIdOpensItsThread) {
  open({{"id", "1002"}, {"title", "收藏的帖子"}});
  ASSERT_EQ(requests("viewthread").size(), 1u);
  EXPECT_EQ(form(requests("viewthread")[0])["tid"], "1002");
  EXPECT_EQ(posts(), 10);
}

TEST_F(PostPage, AThreadWithoutPostsLeavesAfterTwoSeconds) {
  open({{"tid", "4343"}}, "帖子", false);
  os::ui::Driver::advance(1.9);
  EXPECT_EQ(topPage(), page.get());
  os::ui::Driver::advance(0.2);
  EXPECT_EQ(topPage(), rootPage.get());
}

TEST_F(PostPage, AReplyWithoutSubjectShowsItsMessageAndTheAlertLeaves) {
  server->setSwitch("viewthread", {{"variables", {{"subject", nullptr}}}, {"messageval", "thread_nonexistence"},
                                   {"messagestr", "主题不存在"}}, 1);
  open({{"tid", "1003"}}, "帖子", false);
  ASSERT_EQ(os::ui::AlertView::visibleAlerts().size(), 1u);
  os::ui::AlertView* alert = os::ui::AlertView::visibleAlerts()[0];
  EXPECT_EQ(alert->title(), "提 示");
  EXPECT_EQ(alert->message(), "主题不存在");
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "返 回");
  ASSERT_TRUE(os::ui::Driver::clickAlertButton(0));
  os::ui::Driver::advance(1);
  EXPECT_EQ(topPage(), rootPage.get());
}

}  // namespace

namespace {

class PostPageLinks : public PostPage {
 protected:
  // The next page asked for by the page's own link, after the taps before it: once its request
  // arrives, every tap before it was handled. (A link followed by a script's click: after a page
  // grew, the engine drops the next presses of the pointer.)
  void handled() {
    const std::size_t before = requests("viewthread").size();
    web()->navigate("nextpage://more");
    ASSERT_TRUE(runUntil([&] { return requests("viewthread").size() > before; }) && settled());
  }
};

TEST_F(PostPageLinks, APostersAvatarOpensTheirProfileAndPictureLinksOpenTheViewer) {
  open({{"tid", "4242"}});
  KYAttatchImageShowView* viewer = page->attatchImageView();
  ASSERT_TRUE(viewer->superview() != nullptr);
  EXPECT_TRUE(viewer->isHidden());
  // A ".jpeg" link opens the viewer on its address with "http://".
  ASSERT_TRUE(os::ui::Driver::tapWebElement(web(), "#jpeg"));
  ASSERT_TRUE(runUntil([&] { return !viewer->isHidden(); }));
  EXPECT_EQ(viewer->stringImageUrl().value_or(""), server->url("data/pic.jpeg"));
  ASSERT_TRUE(runUntil([&] { return !viewer->scrollViewMain()->lock() && os::waitForDetachedThreads(0); }));
  os::RunLoop::main().runUntilIdle();
  ASSERT_NE(viewer->scrollViewMain()->imageView()->image(), nullptr);
  EXPECT_EQ(viewer->scrollViewMain()->imageView()->image()->pixelWidth(), 16);
  viewer->hidden();
  os::ui::Driver::advance(0.5);
  ASSERT_TRUE(viewer->isHidden());

  // Links to the web, to mail and to a picture whose ending is in capitals do nothing.
  for (const char* link : {"#caps", "#web", "#mail"}) ASSERT_TRUE(os::ui::Driver::tapWebElement(web(), link));
  handled();
  EXPECT_TRUE(viewer->isHidden());
  EXPECT_EQ(web()->currentURL(), "about:blank");
  EXPECT_TRUE(os::services::UrlOpener::shared().opened().empty());
  EXPECT_EQ(topPage(), page.get());

  // The poster's avatar opens their forum profile.
  web()->navigate("userinfo://7");
  ASSERT_TRUE(runUntil([&] { return dynamic_cast<KYBBSInfoViewController*>(topPage()) != nullptr; }));
  EXPECT_EQ(dynamic_cast<KYBBSInfoViewController*>(topPage())->stringUserId(), "7");
  EXPECT_EQ(js("document.querySelector('.imgbox a').getAttribute('href')"), "userinfo://7");
}

TEST_F(PostPageLinks, AFloorsQuoteIsFetchedOnceUntilAnotherFloorIsTapped) {
  open({{"tid", "1001"}});
  KYBorderedTextField* field = page->postDetailView()->replyTextField();
  ASSERT_TRUE(tapOnPage("a[href='replyindex://2:1']", "getreplycontent"));
  EXPECT_EQ(field->placeholder(), "回复2楼");
  EXPECT_TRUE(field->isFirstResponder());
  ASSERT_TRUE(os::ui::Driver::tapWebElement(web(), "a[href='replyindex://2:1']"));
  handled();
  const std::size_t before = requests("getreplycontent").size();
  web()->navigate("replyindex://3:2");
  ASSERT_TRUE(runUntil([&] { return requests("getreplycontent").size() > before; }) && settled());
  nlohmann::json quotes = requests("getreplycontent");
  ASSERT_EQ(quotes.size(), 2u);
  EXPECT_EQ(form(quotes[0])["repquote"], "100101");
  EXPECT_EQ(form(quotes[1])["repquote"], "100102");
  EXPECT_EQ(form(quotes[1])["fid"], "36");
  EXPECT_EQ(field->placeholder(), "回复3楼");
  ASSERT_NE(page->dataManager()->dictionaryReply(), nullptr);
  // The thread's own floor replies to the thread and drops the quote.
  web()->navigate("replyindex://1:0");
  ASSERT_TRUE(runUntil([&] { return field->placeholder() == "回复主题"; }));
  EXPECT_EQ(page->dataManager()->dictionaryReply(), nullptr);
  EXPECT_EQ(requests("getreplycontent").size(), 2u);
}

class PostPageReplies : public PostPage {
 protected:
  // Types `text` into the reply field and taps the send button.
  void reply(const std::string& text) {
    KYBorderedTextField* field = page->postDetailView()->replyTextField();
    ASSERT_TRUE(os::ui::Driver::tap(field));
    field->setText("");
    os::ui::Driver::typeText(text);
    ASSERT_TRUE(os::ui::Driver::tap(page->postDetailView()->sendButton()));
  }
  // Until the reply's answer is handled, and its toast (which takes the screen's taps) is gone.
  bool sent(std::size_t count) {
    bool answered = runUntil([&] { return requests("sendreply").size() >= count; }) && settled(false);
    os::ui::Driver::advance(2.5);
    return answered;
  }
  // A toast with `text` shows, then goes.
  void toast(const std::string& text) {
    EXPECT_TRUE(runUntil([&] { return shows(text); })) << text;
    os::ui::Driver::advance(2.5);
  }
};

TEST_F(PostPageReplies, TheFormRefusesEmptyShortAndLongRepliesAndAPageWithoutABoard) {
  open({{"tid", "1001"}});
  KYBorderedTextField* field = page->postDetailView()->replyTextField();
  struct Row {
    std::string text, message;
  };
  for (const Row& row : {Row{"", "输入不能为空"}, Row{"   ", "输入不能为空"}, Row{"ab  cd ", "至少5个字长度"},
                         Row{"你好 世界", "至少5个字长度"}}) {
    reply(row.text);
    toast(row.message);
  }
  EXPECT_EQ(field->text(), "你好 世界");  // only an empty reply is cleared
  field->setText(std::string(100001, 'a'));
  ASSERT_TRUE(os::ui::Driver::tap(page->postDetailView()->sendButton()));
  toast("内容不能超过100000个字的长度");
  EXPECT_TRUE(requests("sendreply").empty());
  reply("你好 世界啊");
  ASSERT_TRUE(sent(1));
  EXPECT_EQ(form(requests("sendreply")[0])["message"], "你好 世界啊");

  // A page whose thread came without a board cannot take a reply.
  server->setSwitch("viewthread", {{"variables", {{"fid", nullptr}}}}, 1);
  ASSERT_TRUE(os::ui::Driver::tap(page->postDetailView()->topBar()->moreButton()));
  ASSERT_TRUE(os::ui::Driver::tapPopoverListRow(0));
  ASSERT_TRUE(runUntil([&] { return requests("viewthread").size() == 2; }) && settled());
  reply("没有版块的回复");
  toast("请刷新帖子后,再回复");
  EXPECT_EQ(requests("sendreply").size(), 1u);
}

TEST_F(PostPageReplies, AFloorsReplyCarriesItsPlaceholderOrItsQuoteAndSuccessAppendsThePost) {
  open({{"tid", "1001"}});
  // Floor 2 without a quote (the server sends no notice): the floor text leads the message.
  server->setSwitch("getreplycontent", {{"json", {{"Variables", nlohmann::json::object()}}}}, 1);
  ASSERT_TRUE(tapOnPage("a[href='replyindex://2:1']", "getreplycontent"));
  ASSERT_EQ(page->dataManager()->dictionaryReply(), nullptr);
  reply("这是第二楼的回复");
  ASSERT_TRUE(sent(1));
  nlohmann::json first = form(requests("sendreply")[0]);
  EXPECT_EQ(first["message"], "回复2楼：\r\n这是第二楼的回复");
  EXPECT_EQ(first["messageInfo"], "回复2楼：\r\n");
  EXPECT_EQ(first["tid"], "1001");
  EXPECT_EQ(first["fid"], "36");

  // The reply is on the page, which scrolled to its end; the field is empty; the lists reload.
  EXPECT_NE(os::ui::Driver::webText(web()).find("第100楼的内容"), std::string::npos);
  EXPECT_NE(os::ui::Driver::webText(web()).find("我的回复"), std::string::npos);
  EXPECT_GT(std::stoi(js("window.scrollY")), 0);
  EXPECT_EQ(page->postDetailView()->replyTextField()->text(), "");
  EXPECT_EQ(page->postDetailView()->uploadImageScrollView()->arrayMain()->count(), 0u);
  EXPECT_TRUE(KYBBSBaseDataManager::needRefresh());
  EXPECT_EQ(page->postDetailView()->replyTextField()->placeholder(), "回复2楼");

  // Floor 3 with its quote: the notice's fields and the text as typed.
  ASSERT_TRUE(tapOnPage("a[href='replyindex://3:2']", "getreplycontent"));
  ASSERT_NE(page->dataManager()->dictionaryReply(), nullptr);
  reply("引用第三楼的回复");
  ASSERT_TRUE(sent(2));
  nlohmann::json second = form(requests("sendreply")[1]);
  EXPECT_EQ(second["message"], "引用第三楼的回复");
  EXPECT_EQ(second["noticeauthor"], "a");
  EXPECT_EQ(second["noticetrimstr"], "引用");
  EXPECT_EQ(second["reppid"], "100102");
}

TEST_F(PostPageReplies, ASendWhileAQuoteIsOnItsWayDropsTheQuote) {
  open({{"tid", "1001"}});
  server->setSwitch("getreplycontent", {{"delay", 1.0}}, 1);
  ASSERT_TRUE(os::ui::Driver::tapWebElement(web(), "a[href='replyindex://2:1']"));
  ASSERT_TRUE(runUntil([&] { return page->requestLock(); }));
  reply("先发出的回复内容");
  ASSERT_TRUE(runUntil([&] { return requests("getreplycontent").size() == 1 && requests("sendreply").size() == 1; }));
  ASSERT_TRUE(os::waitForDetachedThreads(20));
  os::RunLoop::main().runUntilIdle();
  // The late quote reached nobody: no quote for the next reply, the page is free.
  EXPECT_EQ(page->dataManager()->dictionaryReply(), nullptr);
  EXPECT_FALSE(page->requestLock());
  EXPECT_EQ(form(requests("sendreply")[0])["message"], "回复2楼：\r\n先发出的回复内容");
}

TEST_F(PostPageReplies, SevenPicturesGoWithTheReplyAndAnEighthIsRefused) {
  open({{"tid", "1001"}});
  KYBBSPostDetailView* view = page->postDetailView();
  KYBBSNewPostImage* strip = view->uploadImageScrollView();
  vorta::test::TempDir pictures;
  std::vector<std::uint8_t> rgba(40 * 30 * 4, 180);
  const std::string path = pictures.write("p.png", os::ui::Image::fromPixels(40, 30, rgba)->pngData());
  // The picture button slides the strip into sight.
  ASSERT_TRUE(os::ui::Driver::tap(view->uploadButton()));
  os::ui::Driver::advance(0.3);
  ASSERT_TRUE(view->isBottomShow());
  for (int n = 1; n <= 7; ++n) {
    ASSERT_TRUE(os::ui::Driver::tap(strip->addButton())) << n;
    ASSERT_TRUE(os::ui::Driver::clickSheetButton(1)) << n;
    os::ui::Driver::advance(0.5);
    ASSERT_TRUE(os::ui::Driver::pickImage(path)) << n;
    os::ui::Driver::advance(1.5);
    EXPECT_EQ(page->uploadImageCount(), n);
  }
  ASSERT_TRUE(runUntil([&] {
    os::RunLoop::main().runUntilIdle();
    int done = 0;
    for (const auto& item : *strip->arrayMain())
      if (auto* image = os::as<KyBBSNewPostImageData>(item); image && image->stringAttach) ++done;
    return done == 7 && os::waitForDetachedThreads(0);
  }));
  ASSERT_TRUE(os::ui::Driver::tap(strip->addButton()));
  ASSERT_EQ(os::ui::AlertView::visibleAlerts().size(), 1u);
  EXPECT_EQ(os::ui::AlertView::visibleAlerts()[0]->title(), "提示");
  EXPECT_EQ(os::ui::AlertView::visibleAlerts()[0]->message(), "您最多只能上传7张图片");
  EXPECT_EQ(os::ui::AlertView::visibleAlerts()[0]->buttonTitleAtIndex(0), "知道了");
  ASSERT_TRUE(os::ui::Driver::clickAlertButton(0));
  os::ui::Driver::advance(0.5);

  reply("带七张图片的回复");
  ASSERT_TRUE(sent(1));
  nlohmann::json sentForm = form(requests("sendreply")[0]);
  int attached = 0;
  for (const auto& [key, value] : sentForm.items())
    if (key.rfind("attachnew[", 0) == 0) {
      ++attached;
      EXPECT_EQ(key, "attachnew[" + value.get<std::string>() + "][description]");
    }
  EXPECT_EQ(attached, 7);
  EXPECT_EQ(page->uploadImageCount(), 0);
  EXPECT_EQ(strip->arrayMain()->count(), 0u);
}

TEST_F(PostPageReplies, NoReplyPermissionClosesThePagesAndLogsInOnce) {
  open({{"tid", "1001"}});
  server->setSwitch("sendreply", {{"messageval", "replyperm_login_nopermission//1"}, {"messagestr", "请先登录"}}, 1);
  reply("没有权限的回复内容");
  ASSERT_TRUE(sent(1));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(screens.argumentsOf("showLoginPage").size(), 1u);
  EXPECT_FALSE(KYBBSBaseDataManager::needRefresh());
}

// The posts of a page as the server sends them, numbered from `first`.
nlohmann::json postsFrom(int first, int count, const std::string& avatar) {
  nlohmann::json posts = nlohmann::json::array();
  for (int n = first; n < first + count; ++n)
    posts.push_back({{"pid", 8800 + n}, {"authorid", 27000 + n}, {"number", n + 1}, {"author", "玩家" + std::to_string(n)},
                     {"avatarurl", avatar}, {"dateline", "2023-11-14"}, {"message", "第" + std::to_string(n + 1) + "楼的内容"},
                     {"attachments", nlohmann::json::array()}});
  return posts;
}

class PostPageText : public PostPage {
 protected:
  // The page's event-handler attributes: how many there are, and whether any is not the avatar's
  // fallback picture.
  int handlers() const {
    return std::stoi(js("(function(){var n=0;document.querySelectorAll('*').forEach(function(e){"
                        "for(var i=0;i<e.attributes.length;i++)if(e.attributes[i].name.indexOf('on')==0)n++;});return n;})()"));
  }
  // Reloads the thread from the more menu and waits until it is shown.
  void reload() {
    const std::size_t before = requests("viewthread").size();
    ASSERT_TRUE(os::ui::Driver::tap(page->postDetailView()->topBar()->moreButton()));
    ASSERT_TRUE(os::ui::Driver::tapPopoverListRow(0));
    ASSERT_TRUE(runUntil([&] { return requests("viewthread").size() > before; }) && settled());
  }
};

TEST_F(PostPageText, ASubjectAndThePostsFieldsStayTextAndEveryLaterRowIsAppended) {
  open({{"tid", "1001"}});
  const int plain = handlers();
  ASSERT_EQ(posts(), 10);
  for (const std::string& subject :
       {std::string("x\" onerror=\"location='userinfo://7';//"), std::string("[KYDiscuzThreadContent]"),
        std::string("</title><script>window.ran=1</script>"), std::string("[KYResourcePath]")}) {
    SCOPED_TRACE(subject);
    nlohmann::json first = postsFrom(0, 10, "http://127.0.0.1:1/[KYDiscuzThreadName].png");
    first[3]["message"] = "[KYDiscuzThreadName] [KYDiscuzThreadContent]";
    server->setSwitch("viewthread", {{"variables", {{"subject", subject}, {"replies", "19"}, {"postlist", first}}}}, 1);
    reload();
    EXPECT_EQ(js("document.title"), subject);
    EXPECT_EQ(js("document.querySelector('h1.subject').textContent"), subject);
    EXPECT_EQ(js("document.querySelectorAll('h1.subject').length"), "1");
    EXPECT_EQ(posts(), 10);
    EXPECT_EQ(handlers(), plain);  // no handler the template and its rows did not have
    EXPECT_EQ(js("document.querySelectorAll('.imgbox img[src=\"http://127.0.0.1:1/[KYDiscuzThreadName].png\"]').length"),
              "10");
    EXPECT_EQ(js("document.querySelectorAll('.con')[3].textContent"), "[KYDiscuzThreadName] [KYDiscuzThreadContent]");
    EXPECT_EQ(js("typeof window.ran"), "undefined");
    EXPECT_EQ(topPage(), page.get());
  }
  // A later page whose author and date hold line breaks is appended whole.
  nlohmann::json second = postsFrom(10, 10, "http://127.0.0.1:1/b.png");
  second[0]["author"] = "上\n下";
  second[1]["dateline"] = "今天\r\n12:00";
  second[2]["author"] = "甲\u2028乙";
  server->setSwitch("viewthread", {{"variables", {{"replies", "19"}, {"postlist", second}}}}, 1);
  ASSERT_TRUE(tapOnPage("#nextpagebtnbox a"));
  EXPECT_EQ(posts(), 20);
  EXPECT_NE(os::ui::Driver::webText(web()).find("第20楼的内容"), std::string::npos);
}

// A zero byte in any field of a post or in the subject is read as U+FFFD, as the page's parser
// reads one: the page does not end there, every post to the last one is shown and the page's
// script runs.
TEST_F(PostPageText, AZeroByteInAnyFieldIsAReplacementCharacterAndThePageGoesOnToItsLastPost) {
  open({{"tid", "1001"}});
  const std::string& shown = forumtest::kZeroByteShown;
  for (const std::string field :
       {"subject", "author", "dateline", "avatarurl", "message", "attachment", "url", "filename"}) {
    SCOPED_TRACE(field);
    nlohmann::json rows = postsFrom(0, 10, server->root() + "avatar.jpg");
    server->setSwitch("viewthread", {{"variables", forumtest::zeroByteVariables(field, rows)}}, 1);
    reload();
    EXPECT_EQ(posts(), 10);
    EXPECT_EQ(js("document.querySelectorAll('.con')[9].textContent"), "第10楼的内容");
    EXPECT_EQ(js("typeof setdata"), "function");
    EXPECT_EQ(js("window.cachedScriptRan"), "yes");
    const std::string html = js("document.documentElement.outerHTML");
    EXPECT_NE(html.find(shown), std::string::npos);
    EXPECT_EQ(html.find('\0'), std::string::npos);
    if (field == "subject") {
      EXPECT_EQ(js("document.title"), shown);
    }
  }
  // The web view takes a page by its length: a zero byte that reaches it cuts nothing either.
  using namespace std::string_literals;
  web()->loadHTMLString("<html><head><title>前\0后</title></head><body><p>前\0后</p><p id=\"last\">最后</p></body></html>"s);
  EXPECT_TRUE(runUntil([&] { return js("document.getElementById('last') ? 'shown' : ''") == "shown"; }));
  EXPECT_EQ(js("document.title"), "前\xEF\xBF\xBD后");
}

class PostPageRoots : public PostPage, public ::testing::WithParamInterface<const char*> {};

TEST_P(PostPageRoots, AnAttachmentOpensInTheViewerUnderTheRootsOwnScheme) {
  // The fake speaks plain http: under the https root the viewer asks for https and fails.
  const bool https = std::string(GetParam()) == "https";
  const std::string rootAddress = https ? "https" + server->root().substr(4) : server->root();
  root.reset();
  root.emplace("platform.forumRoot", rootAddress);
  open({{"tid", "1001"}});
  const std::string thumb = rootAddress + "data/attachment/forum/202311/100101.jpg.thumb_tarvo.jpg";
  EXPECT_EQ(js("document.querySelector('.con a').getAttribute('href')"),
            "imageindex://" + thumb.substr(thumb.find("://") + 3));
  KYAttatchImageShowView* viewer = page->attatchImageView();
  ASSERT_TRUE(os::ui::Driver::tapWebElement(web(), ".con a"));
  ASSERT_TRUE(runUntil([&] { return !viewer->isHidden(); }));
  EXPECT_EQ(viewer->stringImageUrl().value_or(""), thumb);
  ASSERT_TRUE(runUntil([&] { return !viewer->scrollViewMain()->lock() && os::waitForDetachedThreads(0); }));
  os::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(loadingOn(viewer));
  if (https) {
    EXPECT_TRUE(shows("图片加载失败"));
  } else {
    ASSERT_NE(viewer->scrollViewMain()->imageView()->image(), nullptr);
  }
  // The attachment listed under the post opens its own address.
  viewer->hidden();
  os::ui::Driver::advance(3);
  ASSERT_TRUE(os::ui::Driver::tapWebElement(web(), ".con p.edit + a"));
  ASSERT_TRUE(runUntil([&] { return !viewer->isHidden(); }));
  EXPECT_EQ(viewer->stringImageUrl().value_or(""), rootAddress + "data/attachment/forum/202311/100101.jpg");
  ASSERT_TRUE(runUntil([&] { return !viewer->scrollViewMain()->lock() && os::waitForDetachedThreads(0); }));
}

INSTANTIATE_TEST_SUITE_P(BothRoots, PostPageRoots, ::testing::Values("http", "https"));

TEST_F(PostPageLinks, AFloorsQuoteIsUsedOnlyForThatFloorAndARebuiltPageLetsItGo) {
  open({{"tid", "1001"}});
  // Floor 2's quote is slow; floor 3 is tapped before it comes and fetches its own.
  server->setSwitch("getreplycontent", {{"delay", 1.0}}, 1);
  ASSERT_TRUE(os::ui::Driver::tapWebElement(web(), "a[href='replyindex://2:1']"));
  ASSERT_TRUE(runUntil([&] { return requests("getreplycontent").size() == 1; }));
  web()->navigate("replyindex://3:2");
  ASSERT_TRUE(runUntil([&] { return requests("getreplycontent").size() == 2 && os::waitForDetachedThreads(0); }));
  os::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(page->requestLock());
  EXPECT_EQ(page->postDetailView()->replyTextField()->placeholder(), "回复3楼");
  ASSERT_NE(page->dataManager()->dictionaryReply(), nullptr);
  EXPECT_EQ(os::textOf(page->dataManager()->dictionaryReply()->object("reppid")), "100102");

  // The order switched: the page is rebuilt from page 1 and the floor's quote goes.
  const std::size_t before = requests("viewthread").size();
  page->postDetailView()->replyTextField()->resignFirstResponder();
  os::ui::Driver::advance(0.5);
  ASSERT_TRUE(os::ui::Driver::tap(page->postDetailView()->topBar()->moreButton()));
  ASSERT_TRUE(os::ui::Driver::tapPopoverListRow(2));
  ASSERT_TRUE(runUntil([&] { return requests("viewthread").size() > before; }) && settled());
  EXPECT_EQ(page->dataManager()->dictionaryReply(), nullptr);
  EXPECT_EQ(page->dataManager()->pageReply(), 0);
  // In the new order index 2 is another post: tapping it fetches that post's quote.
  web()->navigate("replyindex://24:2");
  ASSERT_TRUE(runUntil([&] { return requests("getreplycontent").size() == 3; }) && settled());
  EXPECT_EQ(form(requests("getreplycontent")[2])["repquote"], "100123");
}

}  // namespace
