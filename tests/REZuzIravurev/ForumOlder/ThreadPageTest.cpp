// The older thread page in the window's box, the fake's posts run by the bundle's older template
// in WebKit: paging by the page's own link and by scrolling to its end, the page's bridge links
// (a floor's reply with its quote notice, the own profile from the reply row, pictures, other
// links and indexes that name no post), replies, and the top-bar menu's order switch.
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Forum/Older/KYDisuzThreadViewController.h"
#include "os/services/UrlOpener.h"
#include "os/ui/Application.h"
#include "os/ui/Image.h"
#include "os/ui/ProgressOverlay.h"
#include "os/web/Web.h"
#include "tests/REZuzIravurev/Forum/ZeroByteThread.h"
#include "tests/REZuzIravurev/ForumOlder/OlderPageBox.h"

namespace {

using os::Ref;

class ThreadPage : public olderforum::OlderPageTest {
 protected:
  void SetUp() override {
    OlderPageTest::SetUp();
    ASSERT_TRUE(os::web::install()) << "the thread page tests need a display";
    KYDisuzThreadViewController::personalPage() = [this](const std::optional<std::string>& uid) {
      profiles.push_back(uid.value_or("(none)"));
      return os::ui::ViewController::make();
    };
  }
  void TearDown() override {
    KYDisuzThreadViewController::personalPage() = nullptr;
    OlderPageTest::TearDown();
  }
  KYDisuzThreadViewController* open(const std::string& tid = "7300") {
    os::Ref<os::Object> row = os::parseJson(nlohmann::json{{"tid", tid}}.dump());
    page = KYDisuzThreadViewController::initWithDictionary(os::cast<os::Dictionary>(row), "主题列表");
    push(page);
    EXPECT_TRUE(settled()) << os::ui::Driver::webHTML(web()).substr(0, 4000);
    return page.get();
  }
  // No request of the page runs and its web view is not loading.
  bool settled() {
    return runUntil([&] {
      return !page->lock() && !web()->isLoading() && os::waitForDetachedThreads(0) &&
             js("document.readyState") == "complete" && js("typeof setdata") == "function" &&
             js("document.documentElement.style.webkitUserSelect") == "none";
    });
  }
  os::ui::WebView* web() const { return page->webViewMain(); }
  std::string js(const std::string& script) const { return web()->evaluateScript(script); }
  int posts() const { return std::stoi(js("document.querySelectorAll('.postnode').length")); }
  // Runs `act`, then until the fake saw one more request of `module` and the page is quiet.
  bool asks(const std::string& module, const std::function<void()>& act) {
    const std::size_t before = requests(module).size();
    act();
    return runUntil([&] { return requests(module).size() > before; }) && settled();
  }
  std::vector<std::string> pagesAsked() const {
    std::vector<std::string> out;
    for (const auto& request : requests("viewthread")) out.push_back(paramsFrom(request, "form")["page"]);
    return out;
  }
  // The element's own click (its link is followed as a tap would).
  void click(const std::string& selector) {
    EXPECT_EQ(js("(function(){var e=document.querySelector(\"" + selector + "\");if(!e)return 'none';e.click();return 'ok';})()"),
              "ok")
        << selector;
    os::ui::Driver::advance(0.5);
  }
  // The top bar's menu opened and its entry chosen.
  void choose(int entry) {
    KYTopView* bar = page->topViewMain();
    ASSERT_TRUE(os::ui::Driver::tap(bar->buttonRight()));
    os::ui::Driver::advance(0.3);
    ASSERT_TRUE(os::ui::Driver::tap(bar->rightEntry(entry)));
  }
  std::string toast() const { return messageView->labelMessage()->text(); }

  Ref<KYDisuzThreadViewController> page;
  std::vector<std::string> profiles;
};

TEST_F(ThreadPage, ThePagesOwnLinkAndItsEndLoadTheLaterPagesThenNothingMore) {
  open();
  EXPECT_EQ(page->topViewMain()->labelTitle()->text(), "主题列表");
  EXPECT_EQ(web()->currentURL(), "about:blank");
  EXPECT_EQ(posts(), 10);
  EXPECT_EQ(js("pagecount"), "3");
  EXPECT_EQ(js("document.documentElement.style.webkitUserSelect"), "none");
  const std::string first = os::ui::Driver::webText(web());
  EXPECT_NE(first.find("第1楼的内容"), std::string::npos);
  EXPECT_NE(first.find("[附件：图730001.jpg]"), std::string::npos);
  EXPECT_NE(first.find("10楼"), std::string::npos);

  // Scrolling to the end of the page asks for the next one.
  ASSERT_TRUE(asks("viewthread", [&] { js("window.scrollTo(0, document.body.scrollHeight);"); }));
  EXPECT_EQ(posts(), 20);
  EXPECT_EQ(js("page"), "2");
  EXPECT_NE(os::ui::Driver::webText(web()).find("第20楼的内容"), std::string::npos);
  // A tap on the page's own link to the next page asks for the last one.
  ASSERT_TRUE(asks("viewthread", [&] { ASSERT_TRUE(os::ui::Driver::tapWebElement(web(), "#kynextpage a")); }));
  EXPECT_EQ(posts(), 25);
  EXPECT_NE(os::ui::Driver::webText(web()).find("第25楼的内容"), std::string::npos);
  EXPECT_EQ(js("get('kynextpage').style.display"), "none");
  EXPECT_EQ(page->dataManagerDiscuzPosts()->arrayMain()->count(), 25u);
  // With every post held the next-page address loads nothing and leaves the page free.
  web()->navigate(KYDisuzThreadViewController::kNextPageURL);
  os::ui::Driver::advance(0.5);
  EXPECT_TRUE(os::waitForDetachedThreads(5));
  EXPECT_FALSE(page->lock());
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(posts(), 25);
}

TEST_F(ThreadPage, TheBridgeLinksAnswerAFloorOpenTheOwnProfileAndLeaveOnlyForTheWeb) {
  server->setSwitch("viewthread", {{"variables", {{"replies", "9"}}}});
  open();
  EXPECT_EQ(js("pagecount"), "1");
  // A floor: its placeholder and its quote notice.
  ASSERT_TRUE(asks("getreplycontent", [&] {
    ASSERT_TRUE(os::ui::Driver::tapWebElement(web(), "a[href^='http://replyindex=3']"));
  }));
  os::ui::TextField* field = page->replyViewMain()->textFieldMain();
  EXPECT_EQ(field->placeholder(), "回复4楼");
  EXPECT_EQ(paramsFrom(requests("getreplycontent").back(), "form")["repquote"], "730003");
  ASSERT_NE(page->dataManagerDiscuzPosts()->dictionaryReply(), nullptr);
  EXPECT_FALSE(page->buttonKeyboard()->isHidden());
  EXPECT_TRUE(field->isFirstResponder());

  // The reply goes with the notice and the bare message, and its row joins the page.
  os::ui::Driver::typeText("好帖子");
  ASSERT_TRUE(asks("sendreply", [&] { os::ui::Driver::pressReturn(); }));
  nlohmann::json sent = paramsFrom(requests("sendreply").back(), "form");
  EXPECT_EQ(sent["message"], "好帖子");
  EXPECT_EQ(sent["reppid"], "730003");
  EXPECT_EQ(toast(), "回复成功");
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(posts(), 11);
  EXPECT_NE(os::ui::Driver::webText(web()).find("第100楼的内容"), std::string::npos);

  // The reply row's avatar opens the player's own profile.
  click("a[href^='http://imageindex=-1']");
  EXPECT_EQ(profiles, (std::vector<std::string>{ReZuzIravurev::loginUin().value_or("?")}));
  EXPECT_TRUE(page->replyViewMain()->lock());
  box->popViewController(false);
  os::ui::Driver::advance(0.5);
  EXPECT_FALSE(page->replyViewMain()->lock());

  // Another author's avatar: that author; an index that names no post: nothing.
  click("a[href^='http://imageindex=1']");
  box->popViewController(false);
  click("#far");
  ASSERT_EQ(profiles.size(), 2u);
  EXPECT_EQ(profiles.back(), "27001");

  // An upper-case picture suffix is a web link for the system browser; a telephone link is
  // ignored; a picture opens full screen.
  os::services::UrlOpener::shared().reset();
  click("#caps");
  click("#tel");
  EXPECT_EQ(os::services::UrlOpener::shared().opened(), (std::vector<std::string>{server->root() + "data/pic.JPG"}));
  EXPECT_TRUE(page->arratchShowMain()->isHidden());
  click("#pic");
  EXPECT_FALSE(page->arratchShowMain()->isHidden());
  EXPECT_TRUE(runUntil([&] { return !page->arratchShowMain()->scrollViewMain()->lock() && os::waitForDetachedThreads(0); }));
  EXPECT_NE(page->arratchShowMain()->scrollViewMain()->imageView()->image(), nullptr);
  EXPECT_EQ(page->arratchShowMain()->superview(), mainView.get());
  EXPECT_EQ(web()->currentURL(), "about:blank");
}

TEST_F(ThreadPage, TheMenuReversesTheOrderAndRepliesNeedText) {
  server->setSwitch("viewthread", {{"variables", {{"replies", "9"}}}});
  open();
  KYTopView* bar = page->topViewMain();
  ASSERT_TRUE(asks("viewthread", [&] { choose(KYDisuzThreadViewController::kOrder); }));
  EXPECT_EQ(bar->rightEntry(KYDisuzThreadViewController::kOrder)->currentTitle(), "正序查看");
  nlohmann::json asked = paramsFrom(requests("viewthread").back(), "form");
  EXPECT_EQ(asked["ordertype"], "1");
  EXPECT_EQ(asked["page"], "1");
  EXPECT_NE(os::ui::Driver::webText(web()).find("第25楼的内容"), std::string::npos);
  os::ui::Driver::advance(0.5);
  ASSERT_TRUE(asks("favthread", [&] { choose(KYDisuzThreadViewController::kFavourite); }));
  EXPECT_EQ(toast(), "收藏成功");

  // Replying to the thread: the placeholder and the empty message that is refused.
  os::ui::Driver::advance(4);
  choose(KYDisuzThreadViewController::kReplyToThread);
  os::ui::TextField* field = page->replyViewMain()->textFieldMain();
  EXPECT_EQ(field->placeholder(), "回复主题");
  EXPECT_TRUE(field->isFirstResponder());
  const std::size_t before = requests("sendreply").size();
  os::ui::Driver::pressReturn();
  os::ui::Driver::advance(0.1);
  EXPECT_EQ(toast(), "回复不能为空");
  EXPECT_EQ(requests("sendreply").size(), before);
  os::ui::Driver::advance(4);
  os::ui::Driver::typeText("顶");
  ASSERT_TRUE(asks("sendreply", [&] { os::ui::Driver::pressReturn(); }));
  EXPECT_EQ(paramsFrom(requests("sendreply").back(), "form")["message"], "顶");
  // The keyboard button ends the editing and hides itself.
  choose(KYDisuzThreadViewController::kReplyToThread);
  EXPECT_FALSE(page->buttonKeyboard()->isHidden());
  page->buttonKeyboard()->sendActionsForControlEvents(os::ui::kControlEventTouchUpInside);
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_TRUE(page->buttonKeyboard()->isHidden());
}

TEST_F(ThreadPage, APictureFromTheAlbumGoesWithTheReply) {
  server->setSwitch("viewthread", {{"variables", {{"replies", "9"}}}});
  open();
  vorta::test::TempDir pictures;
  std::vector<std::uint8_t> rgba(40 * 30 * 4, 180);
  const std::string path = pictures.write("p.png", os::ui::Image::fromPixels(40, 30, rgba)->pngData());
  KYReplyView* bar = page->replyViewMain();
  // The camera button of the bar (shown with the keyboard) asks the page for a picture.
  ASSERT_TRUE(os::ui::Driver::tapWebElement(web(), "a[href^='http://replyindex=0']"));
  os::ui::Driver::advance(0.5);
  ASSERT_FALSE(bar->isHidden());
  ASSERT_TRUE(os::ui::Driver::tap(bar->buttonShowMian()));
  ASSERT_TRUE(os::ui::Driver::clickSheetButton(1));
  os::ui::Driver::advance(0.5);
  ASSERT_TRUE(os::ui::Driver::pickImage(path));
  os::ui::Driver::advance(0.5);
  EXPECT_TRUE(bar->textFieldMain()->isFirstResponder());
  EXPECT_TRUE(os::ui::Application::shared().isStatusBarHidden());
  KYDiscuzNewPostImageShow* strip = bar->imageShowMain();
  ASSERT_EQ(strip->arrayMain()->count(), 1u);
  ASSERT_TRUE(runUntil([&] { return strip->itemAt(0)->stringAttach.has_value(); }));
  const std::string aid = *strip->itemAt(0)->stringAttach;
  os::ui::Driver::typeText("有图");
  ASSERT_TRUE(asks("sendreply", [&] { os::ui::Driver::pressReturn(); }));
  nlohmann::json sent = paramsFrom(requests("sendreply").back(), "form");
  EXPECT_EQ(sent["message"], "有图");
  EXPECT_EQ(sent["attachnew[" + aid + "][description]"], aid);
  // A successful reply empties the strip.
  EXPECT_EQ(strip->arrayMain()->count(), 0u);
}

TEST_F(ThreadPage, FailuresShowTheirToastsAndAFloorThatIsNotLoadedIsIgnored) {
  server->setSwitch("viewthread", {{"variables", {{"replies", "9"}}}});
  open();
  // A refresh whose answer is no reply object: the frame's network error.
  server->setSwitch("viewthread", {{"body", "not a reply"}}, 1);
  ASSERT_TRUE(asks("viewthread", [&] { choose(KYDisuzThreadViewController::kRefresh); }));
  EXPECT_EQ(toast(), "网络连接错误");
  EXPECT_FALSE(messageView->isHidden());
  os::ui::Driver::advance(4);
  // A favourite the server refuses: its text as an error.
  server->setSwitch("favthread", {{"messageval", "favorite_repeat"}, {"messagestr", "已经收藏过了"}}, 1);
  ASSERT_TRUE(asks("favthread", [&] { choose(KYDisuzThreadViewController::kFavourite); }));
  EXPECT_EQ(toast(), "已经收藏过了");
  os::ui::Driver::advance(4);
  // A quote notice without a reply object says nothing and frees the page.
  server->setSwitch("getreplycontent", {{"body", "not a reply"}}, 1);
  ASSERT_TRUE(asks("getreplycontent", [&] { web()->navigate("http://replyindex=2"); }));
  EXPECT_TRUE(messageView->isHidden());
  EXPECT_EQ(page->replyViewMain()->textFieldMain()->placeholder(), "回复3楼");
  EXPECT_EQ(page->dataManagerDiscuzPosts()->dictionaryReply(), nullptr);
  // Floors the page has not loaded are ignored.
  const std::size_t quotes = requests("getreplycontent").size();
  for (const char* link : {"http://replyindex=10", "http://replyindex=-2", "http://replyindex=x"}) {
    web()->navigate(link);
    os::ui::Driver::advance(0.2);
  }
  EXPECT_TRUE(os::waitForDetachedThreads(5));
  EXPECT_EQ(requests("getreplycontent").size(), quotes);
  EXPECT_EQ(page->replyViewMain()->textFieldMain()->placeholder(), "回复3楼");
  EXPECT_EQ(page->dataManagerDiscuzPosts()->pageReply(), 2);
}

TEST_F(ThreadPage, ASubjectStaysTextAndLaterRowsWithLineBreaksAreAppended) {
  for (const std::string& subject : {std::string("[KYDiscuzThreadContext]"), std::string("[KYResourcePath]"),
                                     std::string("x\" onerror=\"window.ran=1")}) {
    SCOPED_TRACE(subject);
    server->setSwitch("viewthread", {{"variables", {{"subject", subject}}}}, 1);
    open();
    EXPECT_EQ(js("document.title"), subject);
    EXPECT_EQ(js("document.querySelector('h1.subject').textContent"), subject);
    EXPECT_EQ(js("document.querySelectorAll('.postlist').length"), "1");
    EXPECT_EQ(posts(), 10);
    EXPECT_EQ(js("typeof window.ran"), "undefined");
    EXPECT_EQ(os::ui::Driver::webText(web()).find(KYDiscuzThreadDataManager::resourcePath()), std::string::npos);
    box->popViewController(false);
    page = nullptr;
    os::ui::Driver::advance(0.5);
  }
  open();
  nlohmann::json second = nlohmann::json::array();
  for (int n = 10; n < 20; ++n)
    second.push_back({{"pid", 730000 + n}, {"authorid", 27000 + n}, {"number", n + 1}, {"author", n == 10 ? "上\n下" : "玩家"},
                      {"avatarurl", "http://127.0.0.1/a.jpg"}, {"dateline", n == 11 ? "今天\r\n12:00" : "今天"},
                      {"message", "第" + std::to_string(n + 1) + "楼的内容"}, {"attachments", nlohmann::json::array()}});
  server->setSwitch("viewthread", {{"variables", {{"replies", "19"}, {"postlist", second}}}}, 1);
  ASSERT_TRUE(asks("viewthread", [&] { ASSERT_TRUE(os::ui::Driver::tapWebElement(web(), "#kynextpage a")); }));
  EXPECT_EQ(posts(), 20);
  EXPECT_NE(os::ui::Driver::webText(web()).find("第20楼的内容"), std::string::npos);
}

// A zero byte in any field of a post or in the subject is read as U+FFFD, as the page's parser
// reads one: the page does not end there, every post to the last one is shown and the page's
// script runs.
TEST_F(ThreadPage, AZeroByteInAnyFieldIsAReplacementCharacterAndThePageGoesOnToItsLastPost) {
  const std::string& shown = forumtest::kZeroByteShown;
  for (const std::string field :
       {"subject", "author", "dateline", "avatarurl", "number", "message", "attachment", "url", "filename"}) {
    SCOPED_TRACE(field);
    nlohmann::json rows = nlohmann::json::array();
    for (int n = 0; n < 10; ++n)
      rows.push_back({{"pid", 730000 + n}, {"authorid", 27000 + n}, {"number", n + 1}, {"author", "玩家"},
                      {"avatarurl", server->root() + "avatar.jpg"}, {"dateline", "今天"},
                      {"message", "第" + std::to_string(n + 1) + "楼的内容"}, {"attachments", nlohmann::json::array()}});
    server->setSwitch("viewthread", {{"variables", forumtest::zeroByteVariables(field, rows)}}, 1);
    open();
    EXPECT_EQ(posts(), 10);
    EXPECT_EQ(js("document.querySelectorAll('.postnode .message')[9].textContent"), "第10楼的内容");
    const std::string html = js("document.documentElement.outerHTML");
    EXPECT_NE(html.find(shown), std::string::npos);
    EXPECT_EQ(html.find('\0'), std::string::npos);
    if (field == "subject") {
      EXPECT_EQ(js("document.title"), shown);
    }
    box->popViewController(false);
    page = nullptr;
    os::ui::Driver::advance(0.5);
  }
}

TEST_F(ThreadPage, PictureLinksThatAreNotHttpLeaveTheViewerClosedAndTheWindowFree) {
  server->setSwitch("viewthread", {{"variables", {{"replies", "9"}}}});
  open();
  js("document.body.insertAdjacentHTML('beforeend', '<a id=\"rel\" href=\"pic.jpg\">rel</a>"
     "<a id=\"about\" href=\"about:blank#x.png\">about</a><a id=\"data\" href=\"data:text/plain,x.png\">data</a>');");
  // A point of the window's close button inside the window.
  const os::ui::Rect corner = close->convertRectTo(close->bounds(), nullptr);
  const os::ui::Point point{corner.minX() + 5, corner.maxY() - 5};
  os::ui::Window* shown = close->window();
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->hitTest(point), close.get());
  for (const char* link : {"#rel", "#about", "#data"}) {
    SCOPED_TRACE(link);
    click(link);
    EXPECT_TRUE(page->arratchShowMain()->isHidden());
    EXPECT_TRUE(os::ui::ProgressOverlay::overlaysOf(page->arratchShowMain()).empty());
    // The window's close button still takes the tap.
    EXPECT_EQ(shown->hitTest(point), close.get());
  }
  EXPECT_TRUE(os::services::UrlOpener::shared().opened().empty());
}

TEST_F(ThreadPage, TheWindowsReplyBarServesThePageOnScreenAfterAnotherThreadUsedIt) {
  server->setSwitch("viewthread", {{"variables", {{"replies", "9"}}}});
  open();
  Ref<KYDisuzThreadViewController> first = page;
  KYReplyView* bar = page->replyViewMain();
  // The own profile, then the favourites, then another thread: it takes the window's bar.
  box->pushViewController(os::ui::ViewController::make(), false);
  box->pushViewController(os::ui::ViewController::make(), false);
  {
    os::Ref<os::Object> row = os::parseJson(nlohmann::json{{"tid", "7301"}}.dump());
    page = KYDisuzThreadViewController::initWithDictionary(os::cast<os::Dictionary>(row), "收藏");
    box->pushViewController(page, false);
    os::ui::Driver::advance(0);
    ASSERT_TRUE(settled());
    EXPECT_EQ(page->replyViewMain(), bar);
    EXPECT_EQ(bar->delegate(), static_cast<KYReplyViewDelegate*>(page.get()));
  }
  // Back three times: the other thread is gone and the first one answers its bar again.
  page = nullptr;
  for (int i = 0; i < 3; ++i) {
    box->popViewController(false);
    os::ui::Driver::advance(0.5);
  }
  page = first;
  EXPECT_EQ(bar->delegate(), static_cast<KYReplyViewDelegate*>(page.get()));
  EXPECT_EQ(bar->textFieldMain()->delegate(), static_cast<os::ui::TextFieldDelegate*>(page.get()));
  // Its Go sends the reply and its camera button offers the pictures.
  click("a[href^='http://replyindex=0']");
  ASSERT_TRUE(bar->textFieldMain()->isFirstResponder());
  os::ui::Driver::typeText("回来了");
  ASSERT_TRUE(asks("sendreply", [&] { os::ui::Driver::pressReturn(); }));
  EXPECT_EQ(paramsFrom(requests("sendreply").back(), "form")["tid"], "7300");
  os::ui::Driver::advance(4);
  click("a[href^='http://replyindex=0']");
  ASSERT_TRUE(os::ui::Driver::tap(bar->buttonShowMian()));
  EXPECT_TRUE(os::ui::Driver::clickSheetButton(2));
}

TEST_F(ThreadPage, TheBadgeAndTheRefreshViewItDoesNotInstallWorkWhenAsked) {
  server->setSwitch("viewthread", {{"variables", {{"replies", "9"}}}});
  open();
  EXPECT_EQ(page->refreshViewTop(), nullptr);
  EXPECT_EQ(page->labelNowIndex(), nullptr);
  EXPECT_EQ(KYDisuzThreadViewController::scrollViewOfWebView(web()), web()->scrollView());
  EXPECT_EQ(KYDisuzThreadViewController::scrollViewOfWebView(nullptr), nullptr);

  page->addPageIndex();
  ASSERT_NE(page->labelNowIndex(), nullptr);
  os::ui::View* badge = page->labelNowIndex()->superview();
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->superview(), page->navigationView());
  const os::ui::Rect bounds = page->view()->bounds();
  EXPECT_EQ(badge->frame(), os::ui::Rect(bounds.size.width - 60, bounds.size.height - 22, 62, 24));
  EXPECT_EQ(page->labelNowIndex()->frame(), os::ui::Rect(6, 5, 55, 12));
  page->updateWithIndex(3);
  EXPECT_EQ(page->labelNowIndex()->text(), "");
  EXPECT_EQ(page->intNowIndex(), 0);

  page->addRefreshView();
  os::ui::PullRefreshView* refresh = page->refreshViewTop();
  ASSERT_NE(refresh, nullptr);
  EXPECT_EQ(refresh->superview(), web()->scrollView());
  EXPECT_EQ(refresh->frame().size.height, 650);
  EXPECT_EQ(refresh->frame().maxY(), 0);
  EXPECT_EQ(refresh->statusLabel()->font().size, 11);
  EXPECT_EQ(refresh->delegate(), static_cast<os::ui::PullRefreshViewDelegate*>(page.get()));
  EXPECT_EQ(web()->scrollView()->delegate(), static_cast<os::ui::ScrollViewDelegate*>(page.get()));
  EXPECT_FALSE(page->pullRefreshViewIsLoading(refresh));
  ASSERT_TRUE(page->pullRefreshViewLastUpdated(refresh));
  // Pulled past its distance and let go, it reloads the thread from page 1 like the menu.
  os::ui::ScrollView* scroll = web()->scrollView();
  ASSERT_TRUE(asks("viewthread", [&] {
    scroll->setContentOffset(os::ui::Point{0, -(os::ui::PullRefreshView::kTriggerDistance + 10)});
    page->scrollViewDidScroll(scroll);
    page->scrollViewDidEndDragging(scroll, false);
  }));
  EXPECT_EQ(paramsFrom(requests("viewthread").back(), "form")["page"], "1");
  EXPECT_EQ(refresh->state(), os::ui::PullRefreshState::Normal);
}

}  // namespace
