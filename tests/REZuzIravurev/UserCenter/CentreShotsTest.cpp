// The user centre's personal page over the running game, on the phone and on the tablet, once the
// account and its pictures have arrived from the loopback image host: the frame against its
// reference, and the account's badge and the tabs' icons drawn from their image files.
#include "tests/REZuzIravurev/UserCenter/CentreOverGameFixture.h"
#include "tests/support/images/ReferenceShots.h"

namespace {

class CentreShots : public uctest::CentreOverGame, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    useDevice(GetParam());
    uctest::CentreOverGame::SetUp();
  }
};

TEST_P(CentreShots, ThePersonalPageLooksAsItsReference) {
  KYUserCenterViewController* page = personalPageSettled();
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(HasFailure());
  KYPersonalSettingView* personal = page->bbsView()->personalSettingView();
  const vorta::test::ShownFrame frame = vorta::test::ShownFrame::last();
  // The page itself: the game's frame around it is the engine's drawing.
  EXPECT_TRUE(vorta::test::matchesReferenceShot(frame, std::string("UserCentre.") + (GetParam() ? "Pad" : "Phone"),
                                                vorta::test::screenPixelsOf(page->bbsView(), frame.scale)));
  // The account's source is the platform's own: its badge beside the name.
  EXPECT_TRUE(vorta::test::showsBundleImage(frame, personal, "bbs_setting_tarvo_icon.png"));
  // The personal tab selected, the forum's not.
  EXPECT_TRUE(vorta::test::showsBundleImage(frame, page->bbsView()->sideBar(), "bbs_avatar_default_highlighted.png"));
  EXPECT_TRUE(vorta::test::showsBundleImage(frame, page->bbsView()->sideBar(), "bbs_community_default_normal.png"));
}

INSTANTIATE_TEST_SUITE_P(Devices, CentreShots, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Pad" : "Phone"; });

}  // namespace
