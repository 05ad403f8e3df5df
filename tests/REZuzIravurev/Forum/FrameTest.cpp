// The forum's request frame through real managers against the loopback forum server: what each
// base reports for each kind of failure, the closing messages after the delegate's result, the
// server's toasts, the session items every reply refreshes, and the delegate rules.
#include "REZuzIravurev/Forum/KYBBSDatasources.h"
#include "REZuzIravurev/Forum/KYBBSListDataManagers.h"
#include "tests/REZuzIravurev/Forum/ForumFixture.h"

namespace {

using forumtest::ForumTest;
using forumtest::RecordingDelegate;

// One request through each of the three bases (the post list, the own threads, the game list),
// all on module "forumdisplay" or "mythread"; the delegate's results, in that order.
class FrameTest : public ForumTest {
 protected:
  void SetUp() override {
    ForumTest::SetUp();
    openForumSession();
  }

  std::vector<forumtest::Result> runAll(const nlohmann::json& sw) {
    server_->setSwitch("forumdisplay", sw, 2);
    server_->setSwitch("mythread", sw, 1);
    auto delegate = os::make<RecordingDelegate>(&events_);
    auto manager = KYBBSPostListDataManager::initWithUrl(server_->entry());
    manager->setType(1);
    manager->setDelegate(delegate.get());
    manager->startLoadWithDictionary(nullptr);
    settle();
    auto datasource = KYBBSBaseDatasource::kyBBSDatasourceType(1, server_->entry());
    datasource->setDelegate(delegate.get());
    datasource->startLoadWithDictionary(nullptr);
    settle();
    auto older = KYDiscuzGameDataManager::initWithUrl(server_->entry());
    older->setDelegate(delegate.get());
    older->startLoadWithDictionary(nullptr);
    settle();
    lastOlderReply = delegate->lastReply;
    return delegate->results;
  }

  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto& call : screens_.calls())
      if (call.operation == "toast") out.push_back(call.argument);
    return out;
  }
  int logins() const {
    int n = 0;
    for (const auto& call : screens_.calls()) n += call.operation == "showLoginPage";
    return n;
  }

  os::Ref<os::Dictionary> lastOlderReply;
};

TEST_F(FrameTest, EachFailureReachesEachBaseAsItsOwnText) {
  struct Row {
    const char* name;
    nlohmann::json sw;
    // Post list, datasource, older manager: success and error.
    bool ok[3];
    std::optional<std::string> error[3];
  };
  const std::optional<std::string> none;
  const Row rows[] = {
      {"transport", {{"drop", true}}, {false, false, true}, {"加载失败,请重试", "社区繁忙, 请稍后再试", none}},
      {"empty body", {{"body", ""}}, {false, false, false}, {"网络连接错误", "网络连接错误", "网络连接错误"}},
      {"not JSON", {{"body", "<html>busy</html>"}}, {false, false, false}, {"网络连接错误", "网络连接错误", "网络连接错误"}},
      {"JSON array", {{"json", nlohmann::json::array()}}, {false, false, false}, {"网络连接错误", "网络连接错误", "网络连接错误"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<forumtest::Result> results = runAll(row.sw);
    ASSERT_EQ(results.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(results[i].success, row.ok[i]) << i;
      EXPECT_EQ(results[i].error, row.error[i]) << i;
    }
  }
  // The older base hands the transport's failure object to its check as a reply.
  runAll({{"drop", true}});
  ASSERT_TRUE(lastOlderReply);
  EXPECT_EQ(os::textOf(lastOlderReply->object("error")), "加载失败,请重试");
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(logins(), 0);
}

TEST_F(FrameTest, ClosingMessagesComeAfterTheDelegatesResultAndMessagesAreToasts) {
  // "replyperm_login_nopermission//1" closes for the managers and the datasources, after the result.
  std::vector<forumtest::Result> results = runAll({{"messageval", "replyperm_login_nopermission//1"}, {"messagestr", "请先登录"}});
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[0].success);
  EXPECT_TRUE(results[1].success);
  EXPECT_EQ(events_, (std::vector<std::string>{"delegate", "close", "delegate", "close", "delegate"}));
  EXPECT_EQ(logins(), 2);
  EXPECT_TRUE(toasts().empty());  // the close stops before the toast

  // "forum_nonexistence" closes for the managers only; the datasource shows its text instead.
  events_.clear();
  runAll({{"messageval", "forum_nonexistence"}, {"messagestr", "版块不存在"}});
  EXPECT_EQ(events_, (std::vector<std::string>{"delegate", "close", "delegate", "delegate"}));
  EXPECT_EQ(toasts(), (std::vector<std::string>{"版块不存在"}));

  // Any other message with a text is a toast, after the normal result; none without a text.
  events_.clear();
  runAll({{"messageval", "thread_deleted"}, {"messagestr", "帖子已删除"}});
  runAll({{"messageval", "quiet"}, {"messagestr", ""}});
  EXPECT_EQ(toasts(), (std::vector<std::string>{"版块不存在", "帖子已删除", "帖子已删除"}));
  EXPECT_EQ(logins(), 3);
}

TEST_F(FrameTest, RepliesRefreshTheSessionItemsUnlessTheDelegateDoesNotListen) {
  KYCookieStore& store = KYCookieStore::sharedCookieStore();
  // A manager's reply: a new form hash is taken, a null appfid keeps the board id.
  auto delegate = os::make<RecordingDelegate>();
  auto manager = KYBBSPostListDataManager::initWithUrl(server_->entry());
  manager->setType(1);
  manager->setDelegate(delegate.get());
  server_->setSwitch("forumdisplay", {{"formhash", "f0f0f0f0"}, {"variables", {{"appfid", nullptr}}}}, 1);
  manager->startLoadWithDictionary(nullptr);
  settle();
  EXPECT_EQ(store.stringFormHash(), "f0f0f0f0");
  EXPECT_EQ(os::intValue(store.stringFid()), 36);
  auto search = KYBBSBaseDatasource::kyBBSDatasourceType(3, server_->entry());
  search->setDelegate(delegate.get());

  // A datasource reply without formhash empties the stored one; its appfid becomes decimal text.
  server_->setSwitch("search", {{"json", {{"Variables", {{"appfid", 37}, {"perpage", 0}}}}}}, 1);
  search->startLoadWithDictionary(nullptr);
  settle();
  EXPECT_EQ(store.stringFormHash(), "");
  EXPECT_EQ(os::stringOf(store.stringFid()), "37");

  // A delegate that does not answer the result hears nothing and the reply changes nothing.
  struct Deaf : os::Object, KYBBSDelegate {};
  auto deaf = os::make<Deaf>();
  manager->setDelegate(deaf.get());
  server_->setSwitch("forumdisplay", {{"formhash", "abababab"}, {"messagestr", "不会出现"}}, 1);
  manager->startLoadWithDictionary(nullptr);
  settle();
  EXPECT_EQ(store.stringFormHash(), "");
  EXPECT_TRUE(toasts().empty());
  // A delegate gone before the reply arrives is never called.
  {
    auto brief = os::make<RecordingDelegate>();
    manager->setDelegate(brief.get());
    manager->startLoadWithDictionary(nullptr);
  }
  settle();
  EXPECT_EQ(store.stringFormHash(), "");
}

TEST_F(FrameTest, AManagersDelegateTroubleClosesThePageAndADatasourcesIsIgnored) {
  auto delegate = os::make<RecordingDelegate>(&events_);
  delegate->throws = true;
  auto manager = KYBBSPostListDataManager::initWithUrl(server_->entry());
  manager->setType(1);
  manager->setDelegate(delegate.get());
  server_->setSwitch("forumdisplay", {{"messagestr", "仍然提示"}, {"formhash", "c0c0c0c0"}}, 1);
  manager->startLoadWithDictionary(nullptr);
  settle();
  EXPECT_EQ(events_, (std::vector<std::string>{"delegate", "close"}));
  EXPECT_EQ(logins(), 1);
  // Then the reply's handling goes on: the toast and the session items.
  EXPECT_EQ(toasts(), (std::vector<std::string>{"仍然提示"}));
  EXPECT_EQ(KYCookieStore::sharedCookieStore().stringFormHash(), "c0c0c0c0");

  events_.clear();
  auto datasource = KYBBSBaseDatasource::kyBBSDatasourceType(1, server_->entry());
  datasource->setDelegate(delegate.get());
  datasource->startLoadWithDictionary(nullptr);
  settle();
  EXPECT_EQ(events_, (std::vector<std::string>{"delegate"}));
  EXPECT_EQ(logins(), 1);
}

TEST_F(FrameTest, TheServerGetsTheTransportsSignedSetOnceWithTheModuleInTheAddressAndTheBody) {
  clock_.clock().setWallClock(1700000123.0);
  auto manager = KYBBSPostListDataManager::initWithUrl(server_->entry());
  manager->setType(1);
  manager->setStringFid("37");
  manager->setPageIndex(2);
  manager->startLoadWithDictionary(nullptr);
  settle();
  nlohmann::json sent = requests("forumdisplay");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["method"], "POST");
  EXPECT_EQ(paramsFrom(sent[0], "query"), (nlohmann::json{{"module", "forumdisplay"}}));
  nlohmann::json form = paramsFrom(sent[0], "form");
  EXPECT_EQ(form["fid"], "37");
  EXPECT_EQ(form["ac"], "nosticky");
  EXPECT_EQ(form["page"], "2");
  EXPECT_EQ(form["t"], "1700000123");
  EXPECT_EQ(form["channel_id"], "3");
  EXPECT_EQ(sent[0]["sign"]["matched"], true);
  int signs = 0;
  for (const auto& p : sent[0]["params"]) signs += p["key"] == "sign";
  EXPECT_EQ(signs, 1);
}

// Player 27183's requests through the three bases are held by the fake while the game logs out
// and player 31416 signs in. Their replies, each with 27183's cookie, form hash, board and a
// message, land in 31416's time and change nothing: no delegate hears them, no toast shows and the
// store keeps no forum session. 31416's own list then logs 31416 into the forum and runs in that
// session.
TEST_F(FrameTest, RepliesOfTheLastPlayersSessionChangeNothingAndTheNextPlayerLogsIn) {
  KYCookieStore& store = KYCookieStore::sharedCookieStore();
  auto delegate = os::make<RecordingDelegate>(&events_);
  const nlohmann::json held = {{"hold", true}, {"messagestr", "上一位玩家的提示"}};
  server_->setSwitch("forumdisplay", held, 2);
  server_->setSwitch("mythread", held, 1);
  auto list = KYBBSPostListDataManager::initWithUrl(server_->entry());
  list->setDelegate(delegate.get());
  list->setForum();
  auto topics = KYBBSBaseDatasource::kyBBSDatasourceType(1, server_->entry());
  topics->setDelegate(delegate.get());
  topics->startLoadWithDictionary(nullptr);
  auto older = KYDiscuzGameDataManager::initWithUrl(server_->entry());
  older->setDelegate(delegate.get());
  older->startLoadWithDictionary(nullptr);
  ASSERT_TRUE(seen("forumdisplay", 2) && seen("mythread", 1));

  nextPlayerSignsIn();
  EXPECT_EQ(server_->release("forumdisplay"), 2);
  EXPECT_EQ(server_->release("mythread"), 1);
  settle();
  EXPECT_TRUE(delegate->results.empty());
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(store.getCookie(), std::nullopt);
  EXPECT_EQ(store.dictionaryCookie(), nullptr);
  EXPECT_EQ(store.stringFormHash(), std::nullopt);
  EXPECT_EQ(store.stringFid(), nullptr);
  EXPECT_TRUE(list->arrayMain()->count() == 0 && topics->arrayMain()->count() == 0 && older->arrayMain()->count() == 0);

  auto next = KYBBSPostListDataManager::initWithUrl(server_->entry());
  next->setDelegate(delegate.get());
  next->setForum();
  settle();
  nlohmann::json logins = requests("login");
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(paramsFrom(logins[1], "query")["user_id"], forumtest::kNextUserId);
  nlohmann::json lists = requests("forumdisplay");
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[2]["session_user"], forumtest::kNextUserId);
  ASSERT_EQ(delegate->results.size(), 1u);
  EXPECT_TRUE(delegate->results[0].success);
  EXPECT_EQ(next->arrayMain()->count(), 10u);
}

}  // namespace
