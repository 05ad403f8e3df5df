// The image strip against the loopback forum server: uploads one at a time in the order added,
// the multipart layout, retries, removals and resets while an upload runs, the aid rules, and the
// thumbnails' order on the screen.
#include "REZuzIravurev/Forum/KYBBSNewPostImage.h"
#include "os/input/TouchSource.h"
#include "os/ui/Application.h"
#include "os/ui/Compositor.h"
#include "os/ui/Window.h"
#include "tests/REZuzIravurev/Forum/ForumFixture.h"

namespace {

using os::ui::Rect;

struct StripEvents : os::Object, KYBBSNewPostImageDelegate {
  void uploadImageSuccess(bool, int index) override { log.push_back("ok " + std::to_string(index)); }
  void uploadImageFailed(const std::string& message) override { log.push_back("failed " + message); }
  void deleteImage(int index) override { log.push_back("deleted " + std::to_string(index)); }
  std::vector<std::string> log;
};

class UploadsTest : public forumtest::ForumTest {
 protected:
  void SetUp() override {
    ForumTest::SetUp();
    openForumSession();
    strip = KYBBSNewPostImage::initWithFrame(Rect(0, 100, 320, 200));
    events = os::make<StripEvents>();
    strip->setDelegate(events.get());
  }

  // A 120 x 90 image of one colour, named as the pages name them (the picking time).
  void add(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 120 * 90; ++i) rgba.insert(rgba.end(), {red, green, blue, 255});
    strip->addImage(os::ui::Image::fromPixels(120, 90, std::move(rgba)), std::to_string(1700000000 + ++added));
  }
  // Every running upload ends and its reply waits on the main loop; then the loop runs them.
  static void finishUploads() { ASSERT_TRUE(os::waitForDetachedThreads(20)); }
  static void deliver() { os::RunLoop::main().runUntilIdle(); }
  void uploadAll() {
    while (os::runningDetachedThreads() > 0 || strip->integerLoadingIndex() != -1) {
      finishUploads();
      deliver();
    }
  }

  KyBBSNewPostImageData* image(int i) const { return os::as<KyBBSNewPostImageData>(strip->arrayMain()->at(i)); }
  // The file names of the uploads the server received, in order.
  std::vector<std::string> uploads() {
    std::vector<std::string> names;
    for (const auto& request : requests("forumupload"))
      for (const auto& part : request["parts"])
        if (part["name"] == "Filedata") names.push_back(part["filename"]);
    return names;
  }
  std::string name(int n) const { return std::to_string(1700000000 + n) + ".png"; }
  static void tap(os::ui::Control* control) { control->sendActionsForControlEvents(os::ui::kControlEventTouchUpInside); }

  os::Ref<KYBBSNewPostImage> strip;
  os::Ref<StripEvents> events;
  int added = 0;
};

TEST_F(UploadsTest, ImagesUploadInTurnAsMultipartFilesWithTheirFieldsAndTheNewestShowsLeft) {
  strip->setStringFid("37");
  add(200, 0, 0);
  add(0, 200, 0);
  add(0, 0, 200);
  EXPECT_EQ(strip->integerLoadingIndex(), 0);
  uploadAll();
  EXPECT_EQ(uploads(), (std::vector<std::string>{name(1), name(2), name(3)}));
  EXPECT_EQ(events->log, (std::vector<std::string>{"ok 1", "ok 2", "ok 3"}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(image(i)->buttonMain->success());
    EXPECT_TRUE(image(i)->stringAttach);
  }
  // The newest at the left, the oldest at the right end.
  EXPECT_EQ(image(2)->buttonMain->frame().origin.x, 0);
  EXPECT_EQ(image(0)->buttonMain->frame().origin.x, 152);
  EXPECT_EQ(image(0)->imageSmall->size(), (os::ui::Size{59, 59}));

  nlohmann::json sent = requests("forumupload")[0];
  EXPECT_EQ(sent["raw_target"], "/api/tarvo/index.php?module=forumupload&version=2");
  // The upload goes in the forum's session: its cookie, which the fake knows as the player's.
  ASSERT_TRUE(sent["headers"].contains("Cookie"));
  EXPECT_EQ(sent["headers"]["Cookie"], KYCookieStore::sharedCookieStore().getCookie().value_or("?"));
  EXPECT_EQ(sent["session_user"], forumtest::kTestUserId);
  EXPECT_EQ(sent["sign"]["matched"], true);
  nlohmann::json fields = paramsFrom(sent, "multipart");
  EXPECT_EQ(fields["filename"], "1700000001");
  EXPECT_EQ(fields["module"], "forumupload");
  EXPECT_EQ(fields["fid"], "37");
  EXPECT_EQ(fields["user_id"], forumtest::kTestUserId);
  const nlohmann::json& file = sent["parts"].back();
  EXPECT_EQ(file["name"], "Filedata");
  EXPECT_EQ(file["content_type"], "image/png");
  EXPECT_GT(file["size"].get<int>(), 100);

  // On the screen: the thumbnails' pictures from left to right are blue, green, red.
  os::ui::Application::shared().reset();
  os::input::TouchSource::shared().reset();
  vorta::test::ScopedSetting width("device.width", 640), height("device.height", 960), scale("device.scale", 2.0);
  auto window = os::ui::Window::make();
  window->setBackgroundColor(os::ui::Color::white(1));
  window->makeKeyAndVisible();
  window->addSubview(strip);
  window->layoutIfNeeded();
  std::vector<std::uint8_t> pixels = os::ui::Compositor::renderTree(640, 960, 2);
  auto at = [&](double x, double y) {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y * 2) * 640 + static_cast<std::size_t>(x * 2)) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(64 + 40, 100 + 50), (std::array<int, 3>{0, 0, 200}));
  EXPECT_EQ(at(64 + 76 + 40, 100 + 50), (std::array<int, 3>{0, 200, 0}));
  EXPECT_EQ(at(64 + 152 + 40, 100 + 50), (std::array<int, 3>{200, 0, 0}));
  os::ui::Application::shared().reset();
}

TEST_F(UploadsTest, EachKindOfReplyAndEachChangeWhileAnUploadRuns) {
  // A failed first image, a good second and a failed third (an aid that is no number).
  server_->setSwitch("forumupload", {{"body", "<html>oops</html>"}}, 1);
  add(10, 0, 0);
  uploadAll();
  add(20, 0, 0);
  uploadAll();
  server_->setSwitch("forumupload", {{"aid", "7&attachnew[1]=x"}}, 1);
  add(30, 0, 0);
  uploadAll();
  EXPECT_EQ(events->log, (std::vector<std::string>{"failed 图片上传失败，请点击重发。", "ok 2", "failed 图片上传失败，请点击重发。"}));
  EXPECT_FALSE(image(0)->stringAttach);
  EXPECT_FALSE(image(2)->stringAttach);
  EXPECT_FALSE(image(0)->buttonMain->imageViewFailure()->isHidden());
  // Tapping the first retries it, then the queue goes on with the third, not the second.
  tap(image(1)->buttonMain.get());  // uploaded: nothing
  EXPECT_EQ(strip->integerLoadingIndex(), -1);
  tap(image(0)->buttonMain.get());
  uploadAll();
  EXPECT_EQ(uploads(), (std::vector<std::string>{name(1), name(2), name(3), name(1), name(3)}));
  EXPECT_TRUE(image(0)->buttonMain->success() && image(2)->buttonMain->success());

  struct Row {
    const char* name;
    nlohmann::json aid;
    std::optional<std::string> kept;
  };
  for (const Row& row : {Row{"null", nullptr, "0"}, Row{"text digits", "8123", "8123"}, Row{"negative", -4, std::nullopt},
                         Row{"real", 1.5, std::nullopt}, Row{"empty", "", std::nullopt}, Row{"missing", "(none)", std::nullopt}}) {
    SCOPED_TRACE(row.name);
    if (row.aid == "(none)")
      server_->setSwitch("forumupload", {{"no_aid", true}}, 1);
    else
      server_->setSwitch("forumupload", {{"aid", row.aid}}, 1);
    add(40, 0, 0);
    uploadAll();
    EXPECT_EQ(image(strip->arrayMain()->count() - 1)->stringAttach, row.kept);
  }
}

TEST_F(UploadsTest, RemovalsAndResetsKeepEachReplyOnItsOwnImage) {
  // Removing an image older than the one uploading: the result lands on the right thumbnail.
  add(1, 0, 0);
  uploadAll();
  add(2, 0, 0);  // uploading at index 1
  tap(image(0)->buttonMain->buttonClose());
  EXPECT_EQ(strip->integerLoadingIndex(), 0);
  uploadAll();
  ASSERT_EQ(strip->arrayMain()->count(), 1u);
  EXPECT_TRUE(image(0)->buttonMain->success());
  EXPECT_EQ(image(0)->stringName, "1700000002");

  // Removing the uploading image drops its reply and goes on with the one that followed it.
  strip->resetAllViewAndInfoWithFid(std::nullopt);
  add(3, 0, 0);
  add(4, 0, 0);
  tap(image(0)->buttonMain->buttonClose());
  EXPECT_TRUE(strip->lock());
  uploadAll();
  ASSERT_EQ(strip->arrayMain()->count(), 1u);
  EXPECT_TRUE(image(0)->buttonMain->success());
  EXPECT_EQ(uploads().back(), name(4));

  // The last image removed while uploading: the next one added waits, is uploaded once, its reply used.
  strip->resetAllViewAndInfoWithFid(std::nullopt);
  add(5, 0, 0);
  tap(image(0)->buttonMain->buttonClose());
  add(6, 0, 0);
  uploadAll();
  std::vector<std::string> names = uploads();
  EXPECT_EQ(std::count(names.begin(), names.end(), name(6)), 1);
  EXPECT_TRUE(image(0)->buttonMain->success());

  // A reset while an upload runs: the strip is empty; the late reply changes nothing, also when a
  // new image's upload has started since (its own reply is the one it keeps).
  strip->resetAllViewAndInfoWithFid("38");
  add(7, 0, 0);
  finishUploads();  // image 7's reply waits on the main loop
  strip->resetAllViewAndInfoWithFid("38");
  EXPECT_EQ(strip->arrayMain()->count(), 0u);
  EXPECT_EQ(strip->integerLoadingIndex(), -1);
  add(8, 0, 0);
  finishUploads();  // image 8's reply waits behind image 7's
  events->log.clear();
  deliver();
  uploadAll();
  EXPECT_EQ(events->log, (std::vector<std::string>{"ok 1"}));
  nlohmann::json sent = requests("forumupload");
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(paramsFrom(sent.back(), "multipart")["fid"], "38");
  EXPECT_TRUE(image(0)->stringAttach);
  EXPECT_NE(image(0)->stringAttach, std::optional<std::string>("7007"));  // 7007 was image 7's
  EXPECT_EQ(image(0)->stringAttach, "7008");
  // Without a board no "fid" field goes.
  EXPECT_FALSE(paramsFrom(sent.front(), "multipart").contains("fid"));
}

// An upload of the last player's session whose answer comes after the next player signed in
// (another token, no logout between): no attachment is kept and the store keeps the next player's
// session; the image shows the failure mark, and a tap sends it again in the new session.
TEST_F(UploadsTest, AnAnswerOfTheLastPlayersSessionGivesNoAttachmentAndATapSendsItAgain) {
  KYCookieStore& store = KYCookieStore::sharedCookieStore();
  add(50, 0, 0);
  finishUploads();  // its answer, with the first player's cookie, waits on the main loop
  ReZuzIravurev::setUserId(std::string(forumtest::kNextUserId));
  ReZuzIravurev::setSessionId(std::string(forumtest::kNextToken));
  openForumSession();
  const std::optional<std::string> next = store.getCookie();
  deliver();
  EXPECT_EQ(events->log, (std::vector<std::string>{"failed 图片上传失败，请点击重发。"}));
  EXPECT_FALSE(image(0)->stringAttach);
  EXPECT_FALSE(image(0)->buttonMain->imageViewFailure()->isHidden());
  EXPECT_EQ(store.getCookie(), next);
  EXPECT_EQ(strip->integerLoadingIndex(), -1);

  tap(image(0)->buttonMain.get());
  uploadAll();
  nlohmann::json sent = requests("forumupload");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["session_user"], forumtest::kTestUserId);
  EXPECT_EQ(sent[1]["session_user"], forumtest::kNextUserId);
  EXPECT_TRUE(image(0)->buttonMain->success());
  EXPECT_TRUE(image(0)->stringAttach);
  EXPECT_EQ(store.getCookie(), next);
}

}  // namespace
