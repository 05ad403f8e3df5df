// The new-thread page through the driver against the forum fake: boards with and without thread
// types, the form's rules, the strip's attachments in the post, success and refusal, and the
// phone's sliding image area.
#include "REZuzIravurev/Forum/Pages/KYBBSNewPostViewController.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/ImagePickerController.h"
#include "tests/REZuzIravurev/ForumPages/ForumPagesFixture.h"

namespace {

using os::Ref;

class NewPost : public forumpages::ForumPageTest {
 protected:
  // Opens the page of `fid` and waits for its thread types.
  void open(const std::string& fid) {
    page = KYBBSNewPostViewController::initWithFid(fid);
    push(page);
    ASSERT_TRUE(runUntil([&] { return requests("getthreadtype").size() == 1 && typeTitle() != "选择分类"; }));
  }
  std::string typeTitle() const { return page->bbsNewPostView()->dropdownButton()->currentTitle(); }
  void type(os::ui::View* field, const std::string& text) {
    ASSERT_TRUE(os::ui::Driver::tap(field));
    os::ui::Driver::typeText(text);
  }
  void publish() { ASSERT_TRUE(os::ui::Driver::tap(page->bbsNewPostView()->sendButton())); }
  // A toast on the page with `text`, then gone.
  void toast(const std::string& text) {
    EXPECT_TRUE(runUntil([&] { return shows(text); })) << text;
    os::ui::Driver::advance(2.5);
  }
  bool posted(std::size_t count) {
    bool answered = runUntil([&] {
      return requests("newthread").size() >= count &&
             os::ui::ProgressOverlay::overlaysOf(page->bbsNewPostView()).empty() && os::waitForDetachedThreads(0);
    });
    os::RunLoop::main().runUntilIdle();
    return answered;
  }
  // Slides the phone's form up and adds a picture through the album picker; until it uploaded.
  void addPicture(const std::string& path, std::size_t uploaded) {
    KYBBSNewPostView* view = page->bbsNewPostView();
    if (!view->isBottomShow()) {
      ASSERT_TRUE(os::ui::Driver::tap(view->uploadImageButton()));
      os::ui::Driver::advance(0.3);
    }
    ASSERT_TRUE(os::ui::Driver::tap(view->uploadImageScrollView()->addButton()));
    ASSERT_TRUE(os::ui::Driver::clickSheetButton(1));
    os::ui::Driver::advance(0.5);
    ASSERT_TRUE(os::ui::Driver::pickImage(path));
    os::ui::Driver::advance(1.5);
    ASSERT_TRUE(runUntil([&] {
      os::RunLoop::main().runUntilIdle();
      std::size_t done = 0;
      for (const auto& item : *view->uploadImageScrollView()->arrayMain())
        if (auto* image = os::as<KyBBSNewPostImageData>(item); image && image->stringAttach) ++done;
      return done >= uploaded && os::waitForDetachedThreads(0);
    }));
  }
  std::string picturePath() {
    std::vector<std::uint8_t> rgba(40 * 30 * 4, 200);
    return pictures.write("p.png", os::ui::Image::fromPixels(40, 30, rgba)->pngData());
  }

  vorta::test::TempDir pictures;
  Ref<KYBBSNewPostViewController> page;
};

TEST_F(NewPost, ABoardWithoutTypesTakesAPostWithoutOneAndSuccessLeavesAfterTwoSeconds) {
  open("99");
  EXPECT_EQ(typeTitle(), "无分类");
  EXPECT_FALSE(page->bbsNewPostView()->dropdownButton()->isEnabled());
  type(page->bbsNewPostView()->titleTextField(), "新帖的标题");
  type(page->bbsNewPostView()->contentTextView(), "新帖的内容");
  publish();
  ASSERT_TRUE(posted(1));
  nlohmann::json sent = form(requests("newthread")[0]);
  EXPECT_EQ(sent["subject"], "新帖的标题");
  EXPECT_EQ(sent["message"], "新帖的内容");
  EXPECT_EQ(sent["fid"], "99");
  EXPECT_FALSE(sent.contains("typeid"));
  EXPECT_TRUE(runUntil([&] { return shows("发帖成功"); }));
  EXPECT_TRUE(KYBBSBaseDataManager::needRefresh());
  os::ui::Driver::advance(1.9);
  EXPECT_EQ(topPage(), page.get());
  os::ui::Driver::advance(0.2);
  EXPECT_EQ(topPage(), rootPage.get());
}

TEST_F(NewPost, TheFormsRulesStopThePostUntilItIsRight) {
  open("36");
  KYBBSNewPostView* view = page->bbsNewPostView();
  EXPECT_EQ(typeTitle(), "请选择");
  EXPECT_EQ(view->popoverInfo(), (std::vector<std::string>{"讨论", "求助"}));
  publish();
  toast("标题不能为空");
  view->titleTextField()->setText("    ");
  publish();
  toast("标题不能为空");
  EXPECT_EQ(view->titleTextField()->text(), "");
  view->titleTextField()->setText(std::string(101, 'T'));
  publish();
  toast("标题不能超过100个字的长度");
  view->titleTextField()->setText(std::string(100, 'T') + "  ");
  publish();
  toast("帖子内容不能为空");
  // The body holds at most 100000 UTF-16 units, its spaces not counted: the 100000th is taken
  // (the next rule speaks), one more is refused, a letter outside the basic plane counting two.
  view->contentTextView()->setText(std::string(99998, 'c') + " \U0001F600 ");
  publish();
  toast("类别不能为空");
  view->contentTextView()->setText(std::string(100000, 'c') + " x");
  publish();
  toast("内容不能超过100000个字的长度");
  view->contentTextView()->setText(std::string(99999, 'c') + " \U0001F600");
  publish();
  toast("内容不能超过100000个字的长度");
  view->contentTextView()->setText("正文 内容");
  publish();
  toast("类别不能为空");
  EXPECT_TRUE(requests("newthread").empty());

  // Choosing a type names it on the button and sends its id.
  ASSERT_TRUE(os::ui::Driver::tap(view->dropdownButton()));
  ASSERT_TRUE(os::ui::Driver::tapPopoverListRow(1));
  EXPECT_EQ(typeTitle(), "求助");
  publish();
  ASSERT_TRUE(posted(1));
  nlohmann::json sent = form(requests("newthread")[0]);
  EXPECT_EQ(sent["typeid"], "2");
  EXPECT_EQ(sent["subject"], std::string(100, 'T') + "  ");
  EXPECT_EQ(sent["message"], "正文 内容");
}

TEST_F(NewPost, ATypeListWithEntriesThatAreNoObjectsOffersAndSendsTheSameTypes) {
  server->setSwitch("getthreadtype",
                    {{"variables", {{"types", {"讨论", {{"typeid", 5}, {"typename", "攻略"}}, nullptr, 7,
                                               {{"typeid", 6}, {"typename", "闲聊"}}}}}}},
                    1);
  open("36");
  KYBBSNewPostView* view = page->bbsNewPostView();
  EXPECT_EQ(view->popoverInfo(), (std::vector<std::string>{"攻略", "闲聊"}));
  EXPECT_EQ(page->categoryInfo()->count(), 2u);
  view->titleTextField()->setText("标题");
  view->contentTextView()->setText("正文 内容");
  ASSERT_TRUE(os::ui::Driver::tap(view->dropdownButton()));
  ASSERT_TRUE(os::ui::Driver::tapPopoverListRow(1));
  EXPECT_EQ(typeTitle(), "闲聊");
  publish();
  ASSERT_TRUE(posted(1));
  EXPECT_EQ(form(requests("newthread")[0])["typeid"], "6");
}

TEST_F(NewPost, TheStripsAttachmentsGoWithThePostAndARefusalStartsTheCountAgain) {
  open("99");
  const std::string path = picturePath();
  addPicture(path, 1);
  addPicture(path, 2);
  EXPECT_EQ(page->uploadImageCount(), 2);
  std::vector<std::string> aids;
  for (const auto& item : *page->bbsNewPostView()->uploadImageScrollView()->arrayMain())
    aids.push_back(*os::as<KyBBSNewPostImageData>(item)->stringAttach);
  ASSERT_EQ(aids.size(), 2u);
  nlohmann::json uploads = requests("forumupload");
  ASSERT_EQ(uploads.size(), 2u);
  for (const auto& part : uploads[0]["parts"])
    if (part["name"] == "Filedata") {
      EXPECT_EQ(part["content_type"], "image/png");
    }

  server->setSwitch("newthread", {{"messageval", "post_newthread_failed"}, {"messagestr", "发帖失败"}}, 1);
  page->bbsNewPostView()->titleTextField()->setText("带图的帖子");
  page->bbsNewPostView()->contentTextView()->setText("两张图片");
  publish();
  ASSERT_TRUE(posted(1));
  nlohmann::json sent = form(requests("newthread")[0]);
  for (const std::string& aid : aids) EXPECT_EQ(sent["attachnew[" + aid + "][description]"], aid) << aid;
  EXPECT_TRUE(runUntil([&] { return shows("发帖失败"); }));
  os::ui::Driver::advance(2.5);
  // The page stays, the strip keeps its images, the count starts again.
  EXPECT_EQ(topPage(), page.get());
  EXPECT_EQ(page->uploadImageCount(), 0);
  EXPECT_EQ(page->bbsNewPostView()->uploadImageScrollView()->arrayMain()->count(), 2u);
}

TEST_F(NewPost, OnThePhoneTheKeyboardSlidesTheImageAreaAway) {
  open("99");
  KYBBSNewPostView* view = page->bbsNewPostView();
  const double down = view->bottomView()->frame().origin.y;
  ASSERT_TRUE(os::ui::Driver::tap(view->uploadImageButton()));
  os::ui::Driver::advance(0.3);
  EXPECT_TRUE(view->isBottomShow());
  EXPECT_DOUBLE_EQ(view->bottomView()->frame().origin.y, down - KYBBSNewPostViewIPhone::kBottomDistance);
  ASSERT_TRUE(os::ui::Driver::tap(view->titleTextField()));
  os::ui::Driver::advance(0.3);
  EXPECT_FALSE(view->isBottomShow());
  EXPECT_DOUBLE_EQ(view->bottomView()->frame().origin.y, down);
}

// A publish tapped while the board's types are still on their way waits for them under the
// overlay, which takes a second tap. On a board with types the form then wants one chosen and
// nothing was posted; on a board without types the post goes once the types came, and the overlay
// stays over the page until the post's own answer.
TEST_F(NewPost, APublishBeforeTheTypesArriveWaitsForThemAndPostsOnce) {
  for (const char* fid : {"36", "99"}) {
    SCOPED_TRACE(fid);
    const std::size_t asked = requests("getthreadtype").size(), before = requests("newthread").size();
    server->setSwitch("getthreadtype", {{"hold", true}}, 1);
    page = KYBBSNewPostViewController::initWithFid(fid);
    push(page);
    KYBBSNewPostView* view = page->bbsNewPostView();
    ASSERT_TRUE(runUntil([&] { return requests("getthreadtype").size() == asked + 1; }));
    view->titleTextField()->setText("抢先的标题");
    view->contentTextView()->setText("抢先的内容");
    publish();
    EXPECT_TRUE(loadingOn(view));
    EXPECT_FALSE(os::ui::Driver::tap(view->sendButton()));  // the overlay takes it
    os::ui::Driver::advance(2);
    EXPECT_EQ(requests("newthread").size(), before);
    EXPECT_EQ(typeTitle(), "选择分类");

    if (std::string(fid) == "99") server->setSwitch("newthread", {{"hold", true}}, 1);
    EXPECT_EQ(server->release("getthreadtype"), 1);
    if (std::string(fid) == "36") {
      toast("类别不能为空");
      EXPECT_EQ(typeTitle(), "请选择");
      EXPECT_EQ(view->popoverInfo(), (std::vector<std::string>{"讨论", "求助"}));
      EXPECT_FALSE(loadingOn(view));
      EXPECT_EQ(requests("newthread").size(), before);
      ASSERT_TRUE(os::ui::Driver::tap(view->dropdownButton()));
      ASSERT_TRUE(os::ui::Driver::tapPopoverListRow(0));
      publish();
      ASSERT_TRUE(posted(before + 1));
      EXPECT_EQ(form(requests("newthread").back())["typeid"], "1");
    } else {
      ASSERT_TRUE(runUntil([&] { return requests("newthread").size() == before + 1; }));
      EXPECT_EQ(typeTitle(), "无分类");
      os::ui::Driver::advance(2);
      EXPECT_TRUE(loadingOn(view));
      EXPECT_FALSE(os::ui::Driver::tap(view->sendButton()));
      EXPECT_EQ(server->release("newthread"), 1);
      ASSERT_TRUE(posted(before + 1));
      EXPECT_FALSE(form(requests("newthread").back()).contains("typeid"));
    }
    EXPECT_TRUE(runUntil([&] { return shows("发帖成功"); }));
    EXPECT_EQ(requests("newthread").size(), before + 1);
    os::ui::Driver::advance(2.5);
    EXPECT_EQ(topPage(), rootPage.get());
  }
}

}  // namespace
