// The older screens' frame through the driver: the switch bar's tabs and selection, the title
// bar's buttons and delegate connections, the base view's message view.
#include "REZuzIravurev/Screens/KYOlderScreenFrame.h"
#include "tests/REZuzIravurev/Screens/ScreenTestSupport.h"

namespace {

using os::Ref;
using os::ui::Rect;

// Puts the older frame's views into the fixture's key window and checks their geometry, images and
// delegate calls. Real touches go through the driver, and small recorder objects keep what the
// views report, so a test can tell a tap that reached a delegate from one that only landed on a
// button. Setup order matters in both tests: the switch bar gets its images before it builds its
// buttons, and the title bar gets its buttons before they are connected.
class Older : public screentest::ScreenTest {};

// Reads the index back from the bar inside the callback, so the recorded values also prove that
// the bar updates its selection before it tells the delegate.
class TabsHeard : public os::Object, public KYSwitchBarViewDelegate {
 public:
  void SwitchBarDidSelectedChange(KYSwitchBarView* bar) override { indexes.push_back(bar->currentSelectedIndex()); }
  std::vector<int> indexes;
};

TEST_F(Older, TheSwitchBarsTabsShareItsWidthAndSelectOnTouchDown) {
  std::vector<Ref<os::ui::Image>> normal, selected;
  for (const char* name : {"ky_setButtonUp.png", "ky_backButtonUp.png", "ky_closeBottonUp.png"})
    normal.push_back(KYResourceBundle::image(name));
  for (const char* name : {"ky_setButtonDown.png", "ky_backButtonDown.png", "ky_closeBottonDown.png"})
    selected.push_back(KYResourceBundle::image(name));
  Ref<KYSwitchBarView> bar = os::make<KYSwitchBarView>(Rect(0, 420, 320, 60), 0);
  bar->setButtonNormalImages(normal);
  bar->setButtonSelectedImages(selected);
  Ref<TabsHeard> heard = os::make<TabsHeard>();
  bar->setDelegate(heard.get());
  // The buttons exist only after this call, one for each normal image set above.
  bar->customSwitchBar();
  window->addSubview(bar);
  ASSERT_EQ(bar->buttons().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    Rect f = bar->buttons()[i]->frame();
    // A third of 320 is not a whole number: the tabs start at 0, about 106.67 and about 213.33,
    // hence the tolerance.
    EXPECT_NEAR(f.minX(), 320.0 / 3 * i, 1e-9);
    EXPECT_NEAR(f.size.width, 320.0 / 3, 1e-9);
    EXPECT_EQ(bar->buttons()[i]->tag(), i);
  }
  // Looks the image up afresh on each call and returns its pointer, so the checks ask for the very
  // image object that was handed in. A selected tab carries its selected image in the normal
  // state.
  auto normalOf = [&](int i) { return bar->buttons()[i]->backgroundImageForState(os::ui::kControlStateNormal).get(); };
  EXPECT_EQ(normalOf(0), selected[0].get());
  EXPECT_EQ(normalOf(1), normal[1].get());

  // The selected tab again: still selected, the index kept, the delegate told.
  ASSERT_TRUE(os::ui::Driver::tap(bar->buttons()[0].get()));
  EXPECT_EQ(bar->currentSelectedIndex(), 0);
  EXPECT_TRUE(bar->buttons()[0]->isSelected());
  ASSERT_TRUE(os::ui::Driver::tap(bar->buttons()[2].get()));
  EXPECT_EQ(bar->currentSelectedIndex(), 2);
  EXPECT_EQ(normalOf(0), normal[0].get());
  EXPECT_FALSE(bar->buttons()[0]->isSelected());
  EXPECT_EQ(normalOf(2), selected[2].get());
  EXPECT_EQ(heard->indexes, (std::vector<int>{0, 2}));

  // An index outside the tabs is ignored and the selection stays at 2.
  bar->setCurrentSelectedIndex(-1);
  EXPECT_EQ(bar->currentSelectedIndex(), 2);
  bar->setCurrentSelectedIndex(1);
  EXPECT_EQ(bar->currentSelectedIndex(), 1);
  EXPECT_EQ(heard->indexes.size(), 2u);  // only a tap tells the delegate

  // Without images there is nothing to divide the width by, and the bar must still build, with no
  // tabs.
  Ref<KYSwitchBarView> empty = os::make<KYSwitchBarView>(Rect(0, 0, 320, 60), -1);
  empty->customSwitchBar();
  EXPECT_TRUE(empty->buttons().empty());
}

class TopHeard : public os::Object, public SettingTopViewDelegate {
 public:
  bool answersLeftTouchDown() const override { return true; }
  bool answersRightTouchDown() const override { return true; }
  void leftTouchDown(os::ui::Control*) override { taps.push_back("left"); }
  void rightTouchDown(os::ui::Control*) override { taps.push_back("right"); }
  std::vector<std::string> taps;
};

TEST_F(Older, TheTitleBarConnectsItsButtonsOnlyThroughSetButtonDelegate) {
  Ref<KYControllerBaseView> base = os::make<KYControllerBaseView>(Rect(0, 0, 320, 480));
  window->addSubview(base);
  // Centred across the width: (320 - 162) / 2 = 79.
  EXPECT_EQ(base->messageView()->frame(), Rect(79, 90, 162, 87));
  KYSettingTopView* top = base->settingTopView();
  EXPECT_EQ(top->frame(), Rect(0, 0, 320, 46));
  top->setTitle("设置");
  // The title keeps 50 points free at either side: 320 - 2 * 50 = 220.
  EXPECT_EQ(top->labelTitle()->frame(), Rect(50, 0, 220, 46));
  top->addLeftButtonSetting(false);
  top->addRightButton();
  EXPECT_EQ(top->buttonLeft()->imageForState(os::ui::kControlStateNormal)->name(), "ReZuzIravurev_Resources_3.bundle/ky_backButtonUp.png");
  EXPECT_EQ(top->buttonRight()->frame(), Rect(260, 0, 60, 46));

  Ref<TopHeard> heard = os::make<TopHeard>();
  top->setDelegate(heard.get());
  // The tap lands on the button, yet setDelegate alone has connected nothing, so the recorder
  // stays empty.
  ASSERT_TRUE(os::ui::Driver::tap(top->buttonLeft()));
  EXPECT_TRUE(heard->taps.empty());
  top->setButtonDelegate(heard.get());
  top->setButtonDelegate(heard.get());  // connected once
  ASSERT_TRUE(os::ui::Driver::tap(top->buttonLeft()));
  ASSERT_TRUE(os::ui::Driver::tap(top->buttonRight()));
  // A second connection would have recorded each tap twice.
  EXPECT_EQ(heard->taps, (std::vector<std::string>{"left", "right"}));

  // Refitted into a wider superview: full width, the title centred, close at the right end.
  Ref<os::ui::View> wide = os::ui::View::make(Rect(0, 0, 480, 320));
  // Adding the bar here takes it out of the base view, so the refit measures the 480-point
  // superview: the centre falls at 240 and the 60-point button starts at 420.
  wide->addSubview(Ref<os::ui::View>(top));
  top->viewToRefit();
  EXPECT_EQ(top->frame().size.width, 480);
  EXPECT_EQ(top->labelTitle()->center().x, 240);
  EXPECT_EQ(top->buttonRight()->frame(), Rect(420, 0, 60, 46));
}

}  // namespace
