// The older new-post page in the window's box against the forum fake: boards without thread
// types, the type sheet's picker, the form's reminders, the strip's attachments in the post (a
// picture through the sheet and the picker), the window's toolbar, success and refusal.
#include "REZuzIravurev/Forum/Older/KYDiscuzNewPostViewController.h"
#include "os/foundation/Notification.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/ImagePickerController.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzPostsViewController.h"
#include "tests/REZuzIravurev/ForumOlder/OlderListsFixture.h"
#include "tests/REZuzIravurev/ForumOlder/OlderPageBox.h"

namespace {

using os::Ref;
using os::ui::Driver;

// Holds what the tests share: the page under test, a folder for picture files and a count of
// success notices. The subscription is a member so that it lasts through the whole test, and its
// callback writes to noticed through this.
class OlderNewPost : public olderforum::OlderPageTest {
 protected:
  void SetUp() override {
    OlderPageTest::SetUp();
    posts = os::NotificationCenter::defaultCenter().observe(KYDiscuzNewPostViewController::kSendNewPostSuccessNotice,
                                                            nullptr, [this](const os::Notification&) { ++noticed; });
  }
  // Opens the page of board `fid` and lets its thread types arrive.
  void open(const std::string& fid) {
    page = KYDiscuzNewPostViewController::initWithFid(fid);
    push(page);
    // Ready means that one types request was made and its answer has shown itself, either as text
    // in the type row or as entries in the sheet. The count must be exactly 1, so the page can be
    // opened again only after the fake's reset. A failed ASSERT leaves just this helper; the
    // calling test goes on.
    ASSERT_TRUE(runUntil([&] {
      return requests("getthreadtype").size() == 1 && (!page->labelSortContent()->text().empty() || typesShown());
    }));
  }
  bool typesShown() const { return page->selectViewMain()->arrayMain()->count() > 0; }
  // Typed into `field`, then the window toolbar's first item ends the editing.
  void type(os::ui::View* field, const std::string& text) {
    ASSERT_TRUE(Driver::tap(field));
    Driver::typeText(text);
    Driver::advance(0.5);
    ASSERT_TRUE(Driver::tap(page->replyViewMain()->toolbar()->items().front()->view()));
    Driver::advance(0.5);
  }
  // The top bar's publish button; true once the answer came and the overlay went.
  bool publish(std::size_t count) {
    // count is the total of newthread requests so far, so a second try passes 2. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(Driver::tap(page->topViewMain()->buttonRight()));
    // The missing overlay alone would prove nothing, as there is none before the publish either;
    // the request count makes sure that the post went out first. The result is true after a
    // refusal as well, so callers check the outcome themselves.
    return runUntil([&] { return requests("newthread").size() >= count && os::waitForDetachedThreads(0) && !page->messageTipView(); });
  }
  // The label's text counts only while the message view is locked, so an old text left in a faded
  // message is not taken for a new toast.
  std::string toast() const { return messageView->isLocked() ? messageView->labelMessage()->text() : std::string(); }
  nlohmann::json sent(std::size_t i) const { return paramsFrom(requests("newthread")[i], "form"); }

  Ref<KYDiscuzNewPostViewController> page;
  os::Subscription posts;
  int noticed = 0;
  vorta::test::TempDir pictures;
};

TEST_F(OlderNewPost, ABoardWithoutTypesSaysSoAndPublishesWithoutATypeid) {
  struct Board {
    const char* name;
    const char* fid;
    nlohmann::json variables;  // merged into the types reply
  };
  // nullptr becomes a JSON null and means that no switch is set, so board 99 gets the fake's own
  // answer. Board 36, which does have types in the other tests, has its "types" replaced by null
  // for one answer.
  for (const Board& board : {Board{"an empty list", "99", nullptr}, Board{"no list", "36", {{"types", nullptr}}}}) {
    SCOPED_TRACE(board.name);
    server->reset();
    if (!board.variables.is_null()) server->setSwitch("getthreadtype", {{"variables", board.variables}}, 1);
    open(board.fid);
    EXPECT_EQ(page->labelSortContent()->text(), "当前版块无分类");
    EXPECT_EQ(page->cellType()->accessoryType(), os::ui::TableViewCellAccessory::None);
    EXPECT_EQ(paramsFrom(requests("getthreadtype")[0], "form")["fid"], board.fid);
    // The type row opens nothing.
    EXPECT_TRUE(Driver::tap(page->cellType()));
    Driver::advance(0.5);
    // 480 is where the sheet rests, just below the main view's bottom edge; it would stand higher
    // if the tap had opened it.
    EXPECT_EQ(page->selectViewMain()->frame().origin.y, 480);
    type(page->textFieldTheme(), "新帖的标题");
    type(page->textFieldContext(), "新帖的内容");
    ASSERT_TRUE(publish(1));
    nlohmann::json fields = sent(0);
    // The field has to be missing, not sent empty, when the board has no types.
    EXPECT_FALSE(fields.contains("typeid"));
    EXPECT_EQ(fields["subject"], "新帖的标题");
    EXPECT_EQ(fields["message"], "新帖的内容");
    EXPECT_EQ(fields["fid"], board.fid);
    EXPECT_EQ(fields["topicsubmit"], "true");
    EXPECT_EQ(fields["hanglekey"], "fastpost");
    EXPECT_EQ(requests("newthread")[0]["raw_target"], "/api/tarvo/index.php?module=newthread");
    EXPECT_EQ(box->topViewController(), root.get());  // published: the page closed
    Driver::advance(1);
  }
  // One notice for each board; the counter is not set back between the two rounds.
  EXPECT_EQ(noticed, 2);
}

TEST_F(OlderNewPost, RemindersUntilTheFormIsCompleteAndTheTypeChosenInThePicker) {
  open("36");
  ASSERT_TRUE(typesShown());
  EXPECT_EQ(page->cellType()->accessoryType(), os::ui::TableViewCellAccessory::DisclosureIndicator);
  // The sheet and the toolbar live in the window's main view, below its message view.
  EXPECT_EQ(mainView->viewWithTag(KYDiscuzBasicViewController::kTypeSheetTag), page->selectViewMain());
  EXPECT_EQ(mainView->viewWithTag(KYDiscuzBasicViewController::kNewPostToolbarTag), page->replyViewMain());
  EXPECT_EQ(page->replyViewMain()->frame(), os::ui::Rect(0, 480, 320, 44));

  struct Form {
    const char* subject;
    const char* content;
    const char* reminder;
  };
  // No type is chosen in any of the three forms, yet the first two are told about the text. The
  // subject and content are therefore checked first, and the type only once both are filled in.
  for (const Form& form : {Form{"标题", "", "内容或主题不能为空"}, Form{"", "内容", "内容或主题不能为空"},
                           Form{"标题", "内容", "类别不能为空"}}) {
    SCOPED_TRACE(form.reminder);
    page->textFieldTheme()->setText(form.subject);
    page->textFieldContext()->setText(form.content);
    EXPECT_TRUE(Driver::tap(page->topViewMain()->buttonRight()));
    EXPECT_EQ(toast(), form.reminder);
    // Lets the reminder fade, so that the next round cannot read the previous one's text.
    Driver::advance(4);
  }
  EXPECT_EQ(requests("newthread").size(), 0u);

  // The type row slides the sheet up; a row turned to counts only with "完成".
  EXPECT_TRUE(Driver::tap(page->cellType()));
  Driver::advance(0.5);
  // The sheet is 258 high but rises by only 223, to 257, so its lowest 35 points stay below the
  // screen's edge.
  EXPECT_EQ(page->selectViewMain()->frame(), os::ui::Rect(0, 480 - 223, 320, 258));
  ASSERT_TRUE(Driver::selectPickerRow(page->selectViewMain()->pickViewMain(), 1));
  // Turning the wheel leaves the choice at -1, none; the index is taken over only by the toolbar
  // item tapped next.
  EXPECT_EQ(page->dataManagerMain()->selectIndex(), -1);
  ASSERT_TRUE(Driver::tapToolbarItem("完成"));
  Driver::advance(0.5);
  EXPECT_EQ(page->labelSortContent()->text(), "求助");
  EXPECT_EQ(page->selectViewMain()->frame().origin.y, 480);
  // Published from the window's toolbar this time.
  ASSERT_TRUE(page->textFieldContext()->becomeFirstResponder());
  Driver::advance(0.5);
  EXPECT_FALSE(page->replyViewMain()->isHidden());
  // The toolbar sits right on top of the 216-point keyboard: 480 - 216 - 44 = 220.
  EXPECT_EQ(page->replyViewMain()->frame().origin.y, 480 - 216 - 44);
  // Editing the content lifts the box by 200 points, its close button with it, and the message
  // view by 80.
  EXPECT_EQ(box->view()->frame().origin.y, 21 - 200);
  // The close button is not inside the box but 28 points above it, so it has to be moved along:
  // -179 for the box gives -207 for the button.
  EXPECT_EQ(close->frame().origin.y, 21 - 200 - 28);
  EXPECT_EQ(messageView->frame().origin.y, 180 - 80);
  ASSERT_TRUE(Driver::tapToolbarItem("发送"));
  // The same wait as in publish(), written out because that helper taps the top bar's button and
  // this post leaves through the toolbar.
  ASSERT_TRUE(runUntil([&] { return requests("newthread").size() == 1 && os::waitForDetachedThreads(0) && !page->messageTipView(); }));
  // Picker row 1 is the board's second type, and its id "2" is sent, not the row index.
  EXPECT_EQ(sent(0)["typeid"], "2");
  EXPECT_EQ(noticed, 1);
}

TEST_F(OlderNewPost, OnlyUploadedPicturesAreCitedAndARefusalKeepsThemForAnotherTry) {
  open("36");
  KYDiscuzNewPostImageShow* strip = page->discuzNewPostImageShowMain();
  // The content row's button shows the strip above the content.
  EXPECT_TRUE(strip->isHidden());
  page->postImageShow();
  EXPECT_FALSE(strip->isHidden());
  // The content field moves down to 104 to make room for the strip.
  EXPECT_EQ(page->textFieldContext()->frame().origin.y, 104);
  // One picture through the strip's add button, the sheet and the picker.
  ASSERT_TRUE(Driver::tap(strip->buttonAdd()));
  ASSERT_TRUE(Driver::clickSheetButton(1));
  Driver::advance(0.5);
  // Four bytes a pixel, 40 x 30 x 4 = 4800. The pixels are written out as a real PNG file because
  // the picker is handed a path.
  std::vector<std::uint8_t> rgba(40 * 30 * 4, 200);
  ASSERT_TRUE(Driver::pickImage(pictures.write("p.png", os::ui::Image::fromPixels(40, 30, rgba)->pngData())));
  Driver::advance(1);
  // The status bar has to be hidden once the picker has gone.
  EXPECT_TRUE(os::ui::Application::shared().isStatusBarHidden());
  EXPECT_EQ(strip->arrayMain()->count(), 1u);
  // Two more: the second fails.
  ASSERT_TRUE(runUntil([&] { return os::waitForDetachedThreads(0) && strip->integerLoadingIndex() == -1; }));
  // Set only after the first upload is through, when the loading index is back at -1. Any earlier,
  // the single failing answer could go to the first picture and not to the second.
  server->setSwitch("forumupload", {{"aid", "error"}}, 1);
  strip->addImage(picture(0, 90, 0), "1700000002");
  ASSERT_TRUE(runUntil([&] { return os::waitForDetachedThreads(0) && strip->integerLoadingIndex() == -1; }));
  strip->addImage(picture(0, 0, 90), "1700000003");
  ASSERT_TRUE(runUntil([&] { return os::waitForDetachedThreads(0) && strip->integerLoadingIndex() == -1; }));
  // Only an uploaded picture has an attachment id. The check also guards the dereferences of items
  // 0 and 2 further down.
  ASSERT_TRUE(strip->itemAt(0)->stringAttach && !strip->itemAt(1)->stringAttach && strip->itemAt(2)->stringAttach);
  Driver::advance(4);

  page->textFieldTheme()->setText("带图的帖子");
  page->textFieldContext()->setText("两张图");
  // Chooses the first type directly, without the sheet; it is sent as typeid "1".
  page->selectAtIndex(0);
  server->setSwitch("newthread", {{"messageval", "post_newthread_fail"}, {"messagestr", "发帖失败"}}, 1);
  ASSERT_TRUE(publish(1));
  EXPECT_EQ(toast(), "发帖失败");
  // After a refusal the page stays open with its form and no notice goes out, so the same pictures
  // can be posted again.
  EXPECT_EQ(box->topViewController(), page.get());
  EXPECT_EQ(noticed, 0);
  Driver::advance(4);
  // Published again with the same pictures.
  ASSERT_TRUE(publish(2));
  // Both posts, the refused one and the accepted one, must cite the same two pictures and leave
  // out the failed one.
  for (std::size_t i : {0u, 1u}) {
    nlohmann::json fields = sent(i);
    std::vector<std::string> cited;
    // A JSON object is walked in key order, so the citations come sorted by key and not in the
    // order they were sent. The picture's id stands in the key and again as the value.
    for (const auto& [key, value] : fields.items())
      if (key.rfind("attachnew[", 0) == 0) cited.push_back(key + "=" + value.get<std::string>());
    EXPECT_EQ(cited, (std::vector<std::string>{"attachnew[" + *strip->itemAt(0)->stringAttach + "][description]=" +
                                                   *strip->itemAt(0)->stringAttach,
                                               "attachnew[" + *strip->itemAt(2)->stringAttach + "][description]=" +
                                                   *strip->itemAt(2)->stringAttach}));
    EXPECT_EQ(fields["typeid"], "1");
  }
  EXPECT_EQ(noticed, 1);
  EXPECT_EQ(box->topViewController(), root.get());
}

// Starts from the posts list, so it builds on the lists' fixture and counts the success notice
// itself.
class OlderNewPostFromTheList : public olderlists::OlderListsTest {};

TEST_F(OlderNewPostFromTheList, ThePostsListsMenuOpensThePageAndAPublishedThreadReloadsItsFirstPage) {
  // Has to run before the menu is used, so that the list's first entry leads to the real new-post
  // page.
  KYDiscuzNewPostViewController::install();
  auto list = KYDiscuzPostsViewController::init();
  os::ui::NavigationController* shown = show(list);
  settle();
  // Puts the list on page 2, so that a reload of page 1 can be told from one that keeps the page.
  list->dataManagerDiscuzPosts()->setPageIndex(2);
  ASSERT_TRUE(Driver::tap(list->topViewMain()->buttonRight()));
  Driver::advance(1);
  ASSERT_TRUE(Driver::tap(list->topViewMain()->rightEntry(0)));
  Driver::advance(1);
  auto* page = dynamic_cast<KYDiscuzNewPostViewController*>(shown->topViewController());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(runUntil([&] { return requests("getthreadtype").size() == 1 && page->selectViewMain()->arrayMain()->count() > 0; }));
  EXPECT_EQ(form(requests("getthreadtype")[0])["fid"], "36");
  page->textFieldTheme()->setText("列表里发的帖");
  page->textFieldContext()->setText("内容");
  page->selectAtIndex(0);
  // Taken just before publishing, so that the reload shows up as exactly one request more.
  const std::size_t listed = requests("forumdisplay").size();
  int noticed = 0;
  os::Subscription posts = os::NotificationCenter::defaultCenter().observe(
      KYDiscuzNewPostViewController::kSendNewPostSuccessNotice, nullptr, [&](const os::Notification&) { ++noticed; });
  ASSERT_TRUE(Driver::tap(page->topViewMain()->buttonRight()));
  // Publishing closes this page, and the list beneath it answers the notice with the toast and the
  // reload.
  ASSERT_TRUE(runUntil([&] { return shows("发帖成功"); }));
  EXPECT_EQ(noticed, 1);
  EXPECT_EQ(shown->topViewController(), list.get());
  settle();
  nlohmann::json asked = requests("forumdisplay");
  ASSERT_EQ(asked.size(), listed + 1);
  EXPECT_EQ(form(asked.back())["page"], "1");
}

TEST_F(OlderNewPost, APublishBeforeTheTypesCameWaitsForThemAndPostsOnce) {
  // Holds back the types answer, so that the taps below fall between the request and its reply.
  server->setSwitch("getthreadtype", {{"delay", 1.0}}, 1);
  page = KYDiscuzNewPostViewController::initWithFid("36");
  push(page);
  // Waits only until the request has arrived at the fake, not for its answer, which open() would
  // do.
  ASSERT_TRUE(runUntil([&] { return requests("getthreadtype").size() == 1; }));
  page->textFieldTheme()->setText("等分类的标题");
  page->textFieldContext()->setText("等分类的内容");
  // Published before the types came, twice: nothing goes yet, the overlay shows.
  ASSERT_TRUE(Driver::tap(page->topViewMain()->buttonRight()));
  // The second publish goes straight to the button's handler and must neither post nor queue
  // another one.
  page->rightTouchDown(nullptr);
  EXPECT_NE(page->messageTipView(), nullptr);
  EXPECT_TRUE(requests("newthread").empty());
  // The types came: this board has some and none is chosen, so nothing is posted.
  ASSERT_TRUE(runUntil([&] { return typesShown() && os::waitForDetachedThreads(0); }));
  // Lets work handed to the main loop run before the overlay and the toast are checked.
  os::RunLoop::main().runUntilIdle();
  EXPECT_EQ(page->messageTipView(), nullptr);
  EXPECT_EQ(toast(), "类别不能为空");
  EXPECT_TRUE(requests("newthread").empty());
  // The types arrived once and were stored once: two entries, not four, in spite of the two early
  // publishes.
  EXPECT_EQ(page->dataManagerMain()->arrayLists()->count(), 2u);
  // With a type chosen it posts once, with the type.
  Driver::advance(4);
  page->selectAtIndex(1);
  ASSERT_TRUE(publish(1));
  // Leaves time for a publish that was held back earlier to come out late; the count after it must
  // still be 1.
  Driver::advance(1);
  ASSERT_EQ(requests("newthread").size(), 1u);
  EXPECT_EQ(sent(0)["typeid"], "2");
  EXPECT_EQ(noticed, 1);
}

TEST_F(OlderNewPost, ASecondTapWhilePublishingPostsNothingMore) {
  open("36");
  page->selectAtIndex(0);
  page->textFieldTheme()->setText("标题");
  page->textFieldContext()->setText("内容");
  // The slow answer keeps the first post under way while the second is tried.
  server->setSwitch("newthread", {{"delay", 1.0}}, 1);
  page->rightTouchDown(nullptr);
  // Called directly and not through the button, so the refusal has to hold for sendPost itself.
  page->sendPost();
  ASSERT_TRUE(runUntil([&] { return requests("newthread").size() >= 1 && os::waitForDetachedThreads(0) && !page->messageTipView(); }));
  // A second post could start a little later than the first; the wait gives it the chance to show
  // up in the count.
  Driver::advance(1);
  EXPECT_EQ(requests("newthread").size(), 1u);
  EXPECT_EQ(sent(0)["typeid"], "1");
}

}  // namespace
