// The user centre's table of forum pages, as the client installs it: each entry makes the
// forum's own page with its arguments.
#include "REZuzIravurev/Forum/KYBBSDatasources.h"
#include "REZuzIravurev/Forum/Pages/KYBBSInfoListViewController.h"
#include "REZuzIravurev/Forum/Pages/KYBBSInfoViewController.h"
#include "REZuzIravurev/Forum/Pages/KYBBSNewPostViewController.h"
#include "REZuzIravurev/Forum/Pages/KYBBSPostDetailViewController.h"
#include "REZuzIravurev/Forum/Pages/KYBBSSearchViewController.h"
#include "REZuzIravurev/Forum/Pages/KYForumPages.h"
#include "REZuzIravurev/UserCenter/KYUserCenterViewController.h"
#include "tests/REZuzIravurev/ForumPages/ForumPagesFixture.h"

namespace {

// The fixture adds a cleanup to the shared forum page setup, because the test changes a table that
// outlives it.
class Wiring : public forumpages::ForumPageTest {
 protected:
  void TearDown() override {
    // pages() hands out a reference to one shared table, so what install() puts there would stay
    // for later tests in the same process. An empty table is assigned before the base fixture
    // comes down.
    KYUserCenterViewController::pages() = KYUserCenterViewController::Pages();
    forumpages::ForumPageTest::TearDown();
  }
};

TEST_F(Wiring, TheUserCentreOpensTheForumsOwnPages) {
  KYForumPages::install();
  KYUserCenterViewController::Pages& pages = KYUserCenterViewController::pages();
  os::Ref<os::Dictionary> thread = os::Dictionary::make();
  thread->setText("tid", "1001");
  // The cast gives null when the entry made some other page, and the assertion after it stops the
  // test before the pointer is used.
  auto post = os::cast<KYBBSPostDetailViewController>(pages.postDetail(thread, "帖子标题 2"));
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(post->dataManager()->stringTid(), "1001");
  auto newPost = os::cast<KYBBSNewPostViewController>(pages.newPost("36"));
  ASSERT_NE(newPost, nullptr);
  EXPECT_EQ(newPost->fid(), "36");
  auto profile = os::cast<KYBBSInfoViewController>(pages.forumProfile());
  ASSERT_NE(profile, nullptr);
  EXPECT_TRUE(profile->isOwnProfile());
  for (int type : {0, 1, 2}) {
    auto list = os::cast<KYBBSInfoListViewController>(pages.infoList(type));
    ASSERT_NE(list, nullptr);
    // Comparing both sides as booleans also proves the absence of the other sources: for type 1
    // this line expects false, the next one true and the last one false.
    EXPECT_EQ(dynamic_cast<KYBBSFavorDatasource*>(list->dataSource()) != nullptr, type == 0);
    EXPECT_EQ(dynamic_cast<KYBBSTopicDatasource*>(list->dataSource()) != nullptr, type == 1);
    EXPECT_EQ(dynamic_cast<KYBBSTopPostsDatasource*>(list->dataSource()) != nullptr, type == 2);
  }
  auto search = os::cast<KYBBSSearchViewController>(pages.search(3));
  ASSERT_NE(search, nullptr);
  EXPECT_NE(dynamic_cast<KYBBSSearchDatasource*>(search->dataSource()), nullptr);
  // Waiting for the detached threads as well as for exactly one request keeps a worker from
  // running on into the teardown.
  ASSERT_TRUE(runUntil([&] { return requests("getthreadtype").size() == 1 && os::waitForDetachedThreads(0); }));
}

}  // namespace
