// The personal page over the running game on the headless platform view: after the account and
// its pictures arrive from the loopback image host, the frame shows each game icon's colour at its
// frame and the avatar's inside its rounded corners. The frame is kept as a PNG.
#include <array>

#include "REZuzIravurev/UserCenter/KYPersonalSettingView.h"
#include "tests/REZuzIravurev/UserCenter/CentreOverGameFixture.h"

namespace {

using os::ui::Point;

using PersonalPagePixels = uctest::CentreOverGame;

TEST_F(PersonalPagePixels, TheFrameShowsTheIconsAndTheAvatarFromTheImageHostAtTheirFrames) {
  KYUserCenterViewController* page = personalPageSettled();
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(HasFailure());
  KYPersonalSettingView* personal = page->bbsView()->personalSettingView();
  const uctest::FramePixels frame("PersonalPagePixels");
  ASSERT_TRUE(frame.complete());
  auto at = [&](const os::ui::View* v, Point p) { return frame.at(v, p); };
  auto near = &uctest::FramePixels::near;
  const std::array<int, 3> colours[] = {{30, 160, 40}, {40, 60, 200}, {220, 200, 30}};
  const std::vector<os::Ref<os::ui::View>>& icons = personal->myGameScrollView()->subviews();
  ASSERT_EQ(icons.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k)
    for (Point p : {Point{28.5, 28.5}, Point{4, 4}, Point{53, 53}}) EXPECT_TRUE(near(at(icons[k].get(), p), colours[k])) << k;
  EXPECT_TRUE(near(at(personal->avatarImageView(), Point{34, 34}), {200, 40, 40}));
  EXPECT_TRUE(near(at(personal->avatarImageView(), Point{34, 3}), {200, 40, 40}));
}

}  // namespace
