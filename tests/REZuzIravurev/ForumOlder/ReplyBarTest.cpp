// The older writing bar and its image strip against the forum fake: the bar riding on the
// keyboard in each orientation and staying hidden when locked, its buttons and toolbar items, the
// older upload's request and the answers it takes as a failure, and the queue's retries, removals
// and resets while an upload runs.
#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Forum/Older/KYReplyView.h"
#include "os/foundation/Notification.h"
#include "os/input/Keyboard.h"
#include "os/ui/Application.h"
#include "os/ui/ViewController.h"
#include "tests/REZuzIravurev/ForumOlder/OlderForumFixture.h"

namespace {

using os::ui::Rect;

struct BarEvents : os::Object, KYReplyViewDelegate, KYDiscuzNewPostImageShowDelegate {
  void addNewImage() override { log.push_back("image"); }
  void keyboardDown() override { log.push_back("down"); }
  void sendPost() override { log.push_back("send"); }
  void uploadImageSuccess(bool success, int position) override {
    log.push_back((success ? "ok " : "failed ") + std::to_string(position));
  }
  std::vector<std::string> log;
};

class ReplyBar : public olderforum::OlderForumTest {
 protected:
  void SetUp() override {
    OlderForumTest::SetUp();
    events = os::make<BarEvents>();
  }
  // A reply bar resting below the 480-point main view, as the thread page makes it.
  os::Ref<KYReplyView> replyBar() {
    os::Ref<KYReplyView> bar = KYReplyView::initWithFrame(Rect(0, 480, 320, 109));
    bar->setDelegate(events.get());
    mainView->insertSubviewBelow(bar, messageView.get());
    return bar;
  }
  static void postKeyboardFrame(const os::input::KeyboardRect& end) {
    os::NotificationCenter::defaultCenter().post(
        os::input::kKeyboardWillChangeFrameNotification, nullptr,
        nlohmann::ordered_json{{os::input::kKeyboardFrameEndUserInfoKey, os::input::rectToJson(end)}});
  }

  os::Ref<BarEvents> events;
};

TEST_F(ReplyBar, RidesOnTheRisingKeyboardAndALockedBarStaysHidden) {
  os::Ref<KYReplyView> bar = replyBar();
  EXPECT_EQ(bar->pointY(), 480);
  EXPECT_EQ(bar->textFieldMain()->placeholder(), "回复主题");
  EXPECT_EQ(bar->imageShowMain()->frame(), Rect(0, 0, 320, 64));
  // The real keyboard: 216 points high on the 480-point screen, so its top is at 264.
  ASSERT_TRUE(bar->textFieldMain()->becomeFirstResponder());
  os::ui::Driver::advance(0.5);
  EXPECT_EQ(bar->frame(), Rect(0, 155, 320, 109));
  EXPECT_FALSE(bar->isHidden());
  // The camera button ends editing, then asks the delegate for an image; the bar goes down.
  EXPECT_TRUE(os::ui::Driver::tap(bar->buttonShowMian()));
  EXPECT_FALSE(bar->textFieldMain()->isFirstResponder());
  EXPECT_EQ(events->log, (std::vector<std::string>{"image"}));
  os::ui::Driver::advance(0.5);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(bar->frame().origin.y, 480 - 109);
  // Up again; the keyboard button only ends editing.
  ASSERT_TRUE(bar->textFieldMain()->becomeFirstResponder());
  os::ui::Driver::advance(0.5);
  EXPECT_TRUE(os::ui::Driver::tap(bar->buttonKeyboard()));
  EXPECT_FALSE(bar->textFieldMain()->isFirstResponder());
  EXPECT_EQ(events->log.size(), 1u);
  os::ui::Driver::advance(0.5);

  // The page went away: the bar neither shows nor moves with the keyboard.
  bar->setLock(true);
  const Rect rest = bar->frame();
  ASSERT_TRUE(bar->textFieldMain()->becomeFirstResponder());
  os::ui::Driver::advance(0.5);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(bar->frame(), rest);

  // A reset (after a reply went out) empties the field and the strip, for the new board.
  os::ui::Driver::typeText("回复的内容");
  bar->imageShowMain()->addImage(picture(1, 2, 3), "1700000001");
  bar->resetAllInfoWithFid("38");
  EXPECT_EQ(bar->textFieldMain()->text(), "");
  EXPECT_EQ(bar->imageShowMain()->arrayMain()->count(), 0u);
  EXPECT_EQ(bar->imageShowMain()->scrollViewMain()->subviews().size(), 0u);
  EXPECT_EQ(bar->imageShowMain()->stringFid(), "38");
}

TEST_F(ReplyBar, TheKeyboardsEdgeIsReadByTheStatusBarsOrientation) {
  os::Ref<KYReplyView> bar = replyBar();
  struct Row {
    int orientation;
    os::input::KeyboardRect end;
    double y;
  };
  // Portrait: the keyboard's top; upside down (a strip at the screen's top): the rest place less
  // its height and y; landscape right (a strip along the screen's left edge): the rest place less
  // its width and x; landscape left (along the right edge): its x.
  for (const Row& row : {Row{os::ui::kOrientationPortrait, {0, 264, 320, 216}, 155},
                         Row{os::ui::kOrientationPortraitUpsideDown, {0, 0, 320, 216}, 480 - 216 - 0 - 109},
                         Row{os::ui::kOrientationLandscapeRight, {10, 0, 162, 480}, 480 - 162 - 10 - 109.0},
                         Row{os::ui::kOrientationLandscapeLeft, {158, 0, 162, 480}, 158 - 109}}) {
    SCOPED_TRACE(row.orientation);
    os::ui::Application::shared().setStatusBarOrientation(row.orientation);
    postKeyboardFrame(row.end);
    os::ui::Driver::advance(0.4);
    EXPECT_EQ(bar->frame(), Rect(0, row.y, 320, 109));
  }
  os::ui::Application::shared().setStatusBarOrientation(0);
}

TEST_F(ReplyBar, TheToolbarFormSendsItsItemsToTheDelegate) {
  os::Ref<KYReplyView> bar = KYReplyView::initSendPostWithFrame(Rect(0, 480 - 44, 320, 44));
  bar->setDelegate(events.get());
  mainView->addSubview(bar);
  EXPECT_FALSE(bar->textFieldMain());
  EXPECT_FALSE(bar->imageShowMain());
  EXPECT_EQ(bar->toolbar()->barStyle(), os::ui::BarStyle::BlackTranslucent);
  ASSERT_TRUE(os::ui::Driver::tapToolbarItem("发送"));
  bar->toolbar()->items().front()->view()->sendActionsForControlEvents(os::ui::kControlEventTouchUpInside);
  EXPECT_EQ(events->log, (std::vector<std::string>{"send", "down"}));
}

class Strip : public olderforum::OlderForumTest {
 protected:
  void SetUp() override {
    OlderForumTest::SetUp();
    events = os::make<BarEvents>();
    strip = KYDiscuzNewPostImageShow::initWithReplyFrame(Rect(0, 0, 320, 200));
    strip->setDelegate(events.get());
    strip->setStringFid("37");
  }
  void add() {
    ++added;
    strip->addImage(picture(static_cast<std::uint8_t>(40 * added), 0, 0), std::to_string(1700000000 + added));
  }
  void uploadAll() {
    while (os::runningDetachedThreads() > 0 || strip->integerLoadingIndex() != -1) {
      finishRequests();
      deliver();
    }
  }
  KyDiscuzNewPostImageData* item(int i) const { return strip->itemAt(i); }
  // The pictures' numbers in the order the server received them.
  std::vector<int> uploads() const {
    std::vector<int> numbers;
    for (const auto& request : requests("forumupload"))
      for (const auto& part : request["parts"])
        if (part["name"] == "Filedata") numbers.push_back(std::stoi(part["filename"].get<std::string>().substr(0, 10)) - 1700000000);
    return numbers;
  }
  // The picture number of each item, left to right as the row shows them, with its attachment id
  // ("-" for none).
  std::vector<std::string> row() const {
    std::vector<std::pair<double, std::string>> placed;
    for (int i = 0; i < static_cast<int>(strip->arrayMain()->count()); ++i)
      placed.emplace_back(item(i)->buttonMain->frame().origin.x,
                          std::to_string(std::stoi(item(i)->stringName) - 1700000000) + ":" + item(i)->stringAttach.value_or("-"));
    std::sort(placed.begin(), placed.end());
    std::vector<std::string> out;
    for (const auto& p : placed) out.push_back(p.second);
    return out;
  }

  os::Ref<KYDiscuzNewPostImageShow> strip;
  os::Ref<BarEvents> events;
  int added = 0;
};

TEST_F(Strip, UploadsToTheOlderAddressAndEveryAnswerButAPositiveIntegerFails) {
  add();
  uploadAll();
  ASSERT_EQ(requests("forumupload").size(), 1u);
  nlohmann::json sent = requests("forumupload")[0];
  EXPECT_EQ(sent["raw_target"], "/api/tarvo/index.php?module=forumupload");
  EXPECT_EQ(sent["sign"]["matched"], true);
  // In the forum's session: its cookie goes with the picture.
  ASSERT_TRUE(KYCookieStore::sharedCookieStore().getCookie());
  EXPECT_EQ(sent["headers"].value("Cookie", ""), *KYCookieStore::sharedCookieStore().getCookie());
  nlohmann::json fields = paramsFrom(sent, "multipart");
  EXPECT_EQ(fields["filename"], "1700000001");
  EXPECT_EQ(fields["module"], "forumupload");
  EXPECT_EQ(fields["fid"], "37");
  EXPECT_EQ(fields["user_id"], olderforum::kTestUserId);  // from the signed set
  EXPECT_EQ(sent["parts"].back()["filename"], "1700000001.png");
  EXPECT_EQ(sent["parts"].back()["content_type"], "image/png");
  EXPECT_EQ(item(0)->stringAttach, "7001");
  EXPECT_EQ(item(0)->imageSmall->size(), (os::ui::Size{44, 44}));
  EXPECT_TRUE(item(0)->buttonMain->success());
  EXPECT_TRUE(item(0)->buttonMain->viewShow()->isHidden());
  EXPECT_EQ(events->log, (std::vector<std::string>{"ok 1"}));
  // The strip put the attachment viewer into the window once.
  EXPECT_TRUE(dynamic_cast<KYAttatchImageShowView*>(mainView->viewWithTag(KYDiscuzBasicViewController::kAttachmentViewerTag)));
  EXPECT_TRUE(strip->arratchShowMain()->isHidden());

  struct Answer {
    const char* body;
    std::optional<std::string> attach;
  };
  for (const Answer& answer : {Answer{"0", std::nullopt}, Answer{"", std::nullopt}, Answer{"error", std::nullopt},
                               Answer{"-12", std::nullopt}, Answer{"12abc", std::nullopt}, Answer{"+12", std::nullopt},
                               Answer{"8123\n", "8123"}}) {
    SCOPED_TRACE(answer.body);
    server->setSwitch("forumupload", {{"aid", answer.body}}, 1);
    add();
    uploadAll();
    KyDiscuzNewPostImageData* last = item(static_cast<int>(strip->arrayMain()->count()) - 1);
    EXPECT_EQ(last->stringAttach, answer.attach);
    const bool failed = !answer.attach;
    EXPECT_EQ(last->buttonMain->imageViewFailure()->isHidden(), !failed);
    EXPECT_EQ(last->buttonMain->success(), !failed);
    EXPECT_FALSE(last->buttonMain->activityViewMain()->isAnimating());
    EXPECT_EQ(messageView->isLocked() && !messageView->isHidden() &&
                  messageView->labelMessage()->text() == kKYDiscuzUploadFailedMessage,
              failed);
    os::ui::Driver::advance(4);  // the toast fades
  }
  // A failed thumbnail retries when tapped, and the queue goes on with every later one not done
  // (the other five failed ones); a done one does nothing.
  const std::size_t sentBefore = requests("forumupload").size();
  strip->showImageWithButton(item(0)->buttonMain.get());
  EXPECT_EQ(strip->integerLoadingIndex(), -1);
  strip->showImageWithButton(item(1)->buttonMain.get());
  EXPECT_TRUE(item(1)->buttonMain->activityViewMain()->isAnimating());
  uploadAll();
  EXPECT_EQ(requests("forumupload").size(), sentBefore + 6);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(item(i)->stringAttach) << i;
}

TEST_F(Strip, RetriesRemovalsAndResetsWhileAnUploadRuns) {
  // Steps: "add" a picture; "hold" lets the running upload end with its reply waiting; "step"
  // also hands the reply over; "all" runs the queue dry; "retry k", "remove k" tap item k's
  // thumbnail or badge; "reset" empties the strip. Answers: the k-th upload is answered with
  // attachment id 700k, except those the row makes fail.
  struct Row {
    const char* name;
    std::vector<std::string> steps;
    std::vector<int> failing;        // uploads (1-based) answered "error"
    std::vector<int> uploads;        // the pictures' numbers in the order they were sent
    std::vector<std::string> shown;  // picture:attachment, left to right
  };
  const Row rows[] = {
      {"three added while the first uploads: in turn, newest at the left",
       {"add", "add", "add", "all"}, {}, {1, 2, 3}, {"3:7003", "2:7002", "1:7001"}},
      {"the uploading one removed: its result dropped, the next one at its index sent",
       {"add", "add", "hold", "remove 0", "all"}, {}, {1, 2}, {"2:7002"}},
      {"the last and uploading one removed: its result dropped, the next one added sent once",
       {"add", "hold", "remove 0", "all", "add", "all"}, {}, {1, 2}, {"2:7002"}},
      {"one in front of the uploading one removed: the result lands on the one sent",
       {"add", "step", "add", "hold", "remove 0", "all"}, {}, {1, 2}, {"2:7002"}},
      {"image 0 retried while image 2 uploads: 2 dropped, 0 sent, 1 skipped, 2 sent again",
       {"add", "add", "add", "step", "step", "hold", "retry 0", "all"}, {1}, {1, 2, 3, 1, 3},
       {"3:7005", "2:7002", "1:7004"}},
      {"a retry behind the uploading one waits for the queue",
       {"add", "add", "step", "step", "retry 0", "retry 1", "all"}, {1, 2}, {1, 2, 1, 2}, {"2:7004", "1:7003"}},
      {"a reset while an upload runs: its late reply never lands on the next picture",
       {"add", "hold", "reset", "add", "all"}, {}, {1, 2}, {"2:7002"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    server->reset();
    strip->resetAllViewAndInfoWithFid("37");
    added = 0;
    // The answers are given one by one, each before its upload arrives.
    int sent = 0;
    auto answerNext = [&] {
      ++sent;
      const bool fail = std::find(r.failing.begin(), r.failing.end(), sent) != r.failing.end();
      server->setSwitch("forumupload", {{"aid", fail ? std::string("error") : "700" + std::to_string(sent)}}, 1);
    };
    answerNext();
    auto pumpOne = [&] {
      finishRequests();
      const std::size_t seen = requests("forumupload").size();
      if (static_cast<int>(seen) >= sent) answerNext();
    };
    for (const std::string& step : r.steps) {
      if (step == "add") {
        add();
      } else if (step == "hold") {
        pumpOne();
      } else if (step == "step") {
        pumpOne();
        deliver();
      } else if (step == "all") {
        while (os::runningDetachedThreads() > 0 || strip->integerLoadingIndex() != -1) {
          pumpOne();
          deliver();
        }
      } else if (step == "reset") {
        strip->resetAllViewAndInfoWithFid("37");
      } else {
        const int k = std::stoi(step.substr(step.find(' ') + 1));
        if (step.rfind("retry", 0) == 0)
          strip->showImageWithButton(item(k)->buttonMain.get());
        else
          strip->removeWithButton(item(k)->buttonMain->buttonClose());
      }
    }
    EXPECT_EQ(uploads(), r.uploads);
    EXPECT_EQ(row(), r.shown);
    EXPECT_EQ(strip->integerLoadingIndex(), -1);
    EXPECT_FALSE(strip->lock());
    // Item i sits at x = 5 + 54 x (count - 1 - i); the row is as wide as its items.
    const int count = static_cast<int>(strip->arrayMain()->count());
    for (int i = 0; i < count; ++i) EXPECT_EQ(item(i)->buttonMain->frame().origin.x, 5 + 54 * (count - 1 - i));
    EXPECT_EQ(strip->scrollViewMain()->contentSize().width, count * 54 + 20);
  }
}

}  // namespace
