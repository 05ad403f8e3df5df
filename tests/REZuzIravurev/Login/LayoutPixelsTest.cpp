// The login views over the running game on the headless platform view, on the phone in both
// orientations and on the tablet: every subview at its frame of the device layout, and the frame
// read back there showing its image file. The GL view does not turn with the
// status bar, so in landscape the container lies unturned over the portrait frame and only the
// points on the screen are read. Each frame is kept as a PNG.
#include <gtest/gtest.h>

#include <fstream>

#include "REZuzIravurev/KYScreens.h"
#include "REZuzIravurev/Screens/Login/KYLoginExtViewController.h"
#include "REZuzIravurev/Screens/Login/KYRetrieveTempAccountViewController.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/ui/ImageContext.h"
#include "os/ui/Screen.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tests/REZuzIravurev/Login/LoginTestSupport.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/images/ShownImages.h"

namespace {

using os::Ref;
using os::ui::Point;
using os::ui::Rect;

struct LayoutRow {
  bool pad;
  int orientation;
  const char* name;
};
// Orientation 1 is portrait and 3 is landscape. The tablet is run in portrait only.
const LayoutRow kLayoutRows[] = {{false, 1, "PhonePortrait"}, {false, 3, "PhoneLandscape"}, {true, 1, "Pad"}};
// gtest puts this name at the end of the test's own, as in
// Devices/LoginLayout.TheAccountFormAndTheRecoveryFormStandAtTheirFrames/Pad, so the names in the
// table must be unique and hold only letters, digits or underscores.
std::string layoutRowName(const ::testing::TestParamInfo<LayoutRow>& info) { return info.param.name; }

// One subview: its frame in its superview, where its image is read (its own points) and which.
struct Spot {
  const char* what;
  os::ui::View* view;
  Rect frame;
  Point sample;
  const char* image;
};

class LoginLayout : public uitest::UiTest, public ::testing::WithParamInterface<LayoutRow> {
 protected:
  void SetUp() override {
    // The tablet screen goes in before the base SetUp, the engine and the pages, so that all of
    // them start on it. On the phone rows the optional stays empty.
    if (GetParam().pad) pad.emplace();
    uitest::UiTest::SetUp();
    view = vorta::launchEngine();
    ASSERT_NE(view, nullptr);
    game = os::make<screentest::GameController>();
    // The engine's view becomes the view of the window's root controller, so the kit's pages come
    // up over a running game. The orientation is set only once this root is in place, and then one
    // frame of 1/60 second is run.
    game->setView(Ref<os::ui::View>(view->uiView()));
    view->uiView()->window()->setRootViewController(game);
    ReZuzIravurev::defaultPlatform().KySetScreenOrientation(GetParam().orientation);
    os::RunLoop::main().advance(1.0 / 60);
    scale = os::ui::Screen::main().scale;
  }
  void TearDown() override {
    // The form test leaves its container open and the entry-view test closes its own, so there may
    // be none here. The pages go first, then the director, then the view they were all drawn over.
    if (KYSDKRootViewController* c = KYSDKRootViewController::currentSDKRootViewController()) c->dismiss();
    os::RunLoop::main().advance(1.0 / 60);
    KYSDKRootViewController::dismissCurrent();
    tessera::Director::getInstance()->end();
    os::RunLoop::main().advance(1.0 / 60);
    // The controller holds a Ref to the engine view's UIView, so it is let go before the engine
    // view is deleted. The fixture owns that view through a plain pointer and has to delete it
    // itself.
    game = nullptr;
    delete view;
    // An image name that the bundle could not find during the test makes it fail here, even when
    // no spot read that image.
    EXPECT_TRUE(KYResourceBundle::missingNames().empty());
    uitest::UiTest::TearDown();
  }
  // Shows the frame and checks every spot: its frame, and its image's colour on the screen.
  void check(const std::string& name, const std::vector<Spot>& spots) {
    // Layout comes first and two frames are run after it, so that the picture read back shows the
    // views at the frames compared below.
    os::ui::Driver::layout();
    os::RunLoop::main().advance(1.0 / 60);
    os::RunLoop::main().advance(1.0 / 60);
    shot = os::ui::Driver::screenshot(&width, &height);
    ASSERT_FALSE(shot.empty());
    // The PNG's name is made of the page and the device, for example
    // LoginLayout.AccountForm.Pad.png, so the pages and devices do not overwrite each other's
    // pictures.
    std::ofstream(vorta::test::outputDir() + "/LoginLayout." + name + "." + GetParam().name + ".png", std::ios::binary)
        << os::ui::ImageContext::keyWindowImage()->pngData();
    int read = 0;
    for (const Spot& s : spots) {
      ASSERT_NE(s.view, nullptr) << s.what;
      EXPECT_EQ(s.view->frame(), s.frame) << name << ": " << s.what;
      const Point p = s.view->convertPointTo(s.sample, nullptr);
      // The point is in screen points and the picture in pixels, hence the factor. With a scale of
      // 2 and a width of 640, x = 320 gives 640 and is already outside. In landscape some spots do
      // fall outside; their frames were still compared above, only the image is not read.
      if (p.x < 0 || p.y < 0 || p.x * scale >= width || p.y * scale >= height) continue;
      ++read;
      // The image file around the sample point (sixteen points square).
      EXPECT_TRUE(vorta::test::showsBundleImage(vorta::test::ShownFrame{shot, width, height, scale}, s.view, s.image,
                                                Rect(s.sample.x - 8, s.sample.y - 8, 16, 16)))
          << name << ": " << s.what << " at " << p.x << ", " << p.y;
    }
    // Without this a page lying wholly off the picture would pass with no image read. The half is
    // rounded down: eleven spots need five read, three need one.
    EXPECT_GE(read, int(spots.size()) / 2) << name << ": most spots are on the screen";
  }
  // The centre of a button's image, in the button's points.
  static Point imageCentre(os::ui::Button* b) {
    // The image view's frame is in the button's own points, which is what a Spot's sample expects,
    // so the centre can be passed on without conversion.
    const Rect r = b->imageView()->frame();
    return Point{r.midX(), r.midY()};
  }
  static Point middle(os::ui::View* v) { return Point{v->bounds().size.width / 2, v->bounds().size.height / 2}; }
  // Backgrounds are read near the left end, away from the middle of the button. For a button of
  // 280 x 42 the point is (6.5, 21).
  static Point leftEdge(os::ui::View* v) { return Point{6.5, v->bounds().size.height / 2}; }

  std::optional<uitest::PadScreen> pad;
  tessera::CCEAGLView* view = nullptr;
  Ref<screentest::GameController> game;
  vorta::test::ScopedAppHome home;
  KYPlatformPages pages;
  std::vector<std::uint8_t> shot;
  int width = 0, height = 0;
  double scale = 1;
};

// The rows both entry views share, in the device's frames.
std::vector<Spot> entryRow(bool pad, os::ui::View* left, os::ui::View* caption, os::ui::View* right,
                           KYPlainSegmentedView* row, KYButton* close, double viewWidth) {
  // The dashes are one point high, so they are sampled at y = 0.5, the middle of the line.
  std::vector<Spot> spots = {
      {"left dash", left, pad ? Rect(23, 248, 120, 1) : Rect(10, 190, 90, 1), Point{40, 0.5},
       "login_other_account_login_seperator.png"},
      {"right dash", right, pad ? Rect(232, 248, 120, 1) : Rect(200, 190, 90, 1), Point{40, 0.5},
       "login_other_account_login_seperator.png"},
      {"caption", caption, pad ? Rect(150, 240, 76, 17) : Rect(100, 184, 100, 13), Point{1, 1},
       "login_other_account_login_seperator.png"},
      {"row", row, pad ? Rect(23, 260, 330, 70) : Rect(10, 207, 280, 54), Point{}, nullptr},
  };
  spots.pop_back();
  spots.pop_back();  // the caption and the row show no image of their own: frames only
  EXPECT_EQ(caption->frame(), pad ? Rect(150, 240, 76, 17) : Rect(100, 184, 100, 13));
  EXPECT_EQ(row->frame(), pad ? Rect(23, 260, 330, 70) : Rect(10, 207, 280, 54));
  const Rect c = close->frame();
  // The close button's frame is not given outright: it must touch the right edge of the view and
  // its top, whatever its size. The width is 300 on the phone and 376 on the tablet.
  EXPECT_EQ(c.maxX(), viewWidth);
  EXPECT_EQ(c.minY(), 0);
  return spots;
}

TEST_P(LoginLayout, TheFirstLoginAndAccountListViewsStandAtTheirFrames) {
  const bool pad = GetParam().pad;
  ReZuzIravurev::setKyLoginCloseButton(true);
  for (bool list : {false, true}) {
    // A null list brings up the first-login view and a list with one account the account-list
    // view. That account has type 1, which is why the drop-down is expected to show the QQ icon.
    KYScreens::current().showLoginPage(list ? logintest::entries({logintest::entry("晨星", 1, "a", "1")}) : nullptr);
    os::RunLoop::main().advance(1.0 / 60);
    auto* page = dynamic_cast<KYLoginViewController*>(
        KYSDKRootViewController::currentSDKRootViewController()->rootViewController());
    ASSERT_NE(page, nullptr);
    std::vector<Spot> spots;
    if (list) {
      KYAccountListLoginView* v = page->accountListLoginView();
      // The parentheses around the conditional are needed: the preprocessor does not treat braces
      // as grouping, so the comma in {376, 340} would split the macro's arguments.
      EXPECT_EQ(v->frame().size, (pad ? os::ui::Size{376, 340} : os::ui::Size{300, 273}));
      spots = entryRow(pad, v->loginOthersLeftDashSeparator(), v->loginOthersTitleLabel(),
                       v->loginOthersRightDashSeparator(), v->loginOthersView(), v->dismissButton(), v->frame().size.width);
      // The logo is centred across the view: (376 - 60) / 2 = 158 on the tablet and (300 - 41) / 2
      // = 129.5 on the phone.
      spots.push_back({"logo", v->logoImageView(), pad ? Rect(158, 25, 60, 60) : Rect(129.5, 15, 41, 41),
                       middle(v->logoImageView()), pad ? "login_logo_big.png" : "login_logo_big_iphone.png"});
      // The arrow and the icon below are given their own current frame as the expected one, so for
      // these two it is the image that is being tested and not the place.
      spots.push_back({"drop-down arrow", v->accountSelectView()->rightView(), v->accountSelectView()->rightView()->frame(),
                       Point{22, 22}, "login_accountlist_rightdown.png"});
      spots.push_back({"drop-down's icon", v->accountSelectView()->leftView(), v->accountSelectView()->leftView()->frame(),
                       Point{15, 22}, "bbs_setting_qq_icon.png"});
      EXPECT_EQ(v->accountSelectView()->frame(), pad ? Rect(22, 108, 332, 49) : Rect(10, 70, 280, 42));
      spots.push_back({"login", v->loginButton(), pad ? Rect(22, 173, 332, 49) : Rect(10, 125, 280, 42),
                       leftEdge(v->loginButton()), "common_button_redbackground.png"});
      const char* icons[] = {"login_thirdparty_tarvo.png", "login_thirdparty_sina.png", "login_thirdparty_qq.png",
                             "login_thirdparty_kyrano.png"};
      for (int i = 0; i < 4; ++i) {
        auto* b = static_cast<os::ui::Button*>(v->loginOthersView()->lSubviews()[i].get());
        spots.push_back({icons[i], b, b->frame(), imageCentre(b), icons[i]});
      }
      spots.push_back({"close", v->dismissButton(), v->dismissButton()->frame(), imageCentre(v->dismissButton()),
                       "login_close_button.png"});
    } else {
      KYFirstLoginView* v = page->firstLoginView();
      EXPECT_EQ(v->frame().size, (pad ? os::ui::Size{376, 340} : os::ui::Size{300, 273}));
      spots = entryRow(pad, v->loginOthersLeftDashSeparator(), v->loginOthersTitleLabel(),
                       v->loginOthersRightDashSeparator(), v->loginOthersView(), v->dismissButton(), v->frame().size.width);
      spots.push_back({"logo", v->logoImageView(), pad ? Rect(158, 25, 60, 60) : Rect(129.5, 15, 41, 41),
                       middle(v->logoImageView()), pad ? "login_logo_big.png" : "login_logo_big_iphone.png"});
      spots.push_back({"quick start", v->fastLoginButton(), pad ? Rect(22, 108, 332, 49) : Rect(10, 70, 280, 42),
                       leftEdge(v->fastLoginButton()), "common_button_redbackground.png"});
      // The quick-start button appears twice in the list, since it shows two images: its
      // background, read near the left edge, and its icon, read at the centre of the image view.
      spots.push_back({"quick start icon", v->fastLoginButton(), v->fastLoginButton()->frame(),
                       imageCentre(v->fastLoginButton()), "login_fastlogin_icon.png"});
      spots.push_back({"platform account", v->pelkoLoginButton(), pad ? Rect(22, 173, 332, 49) : Rect(10, 125, 280, 42),
                       leftEdge(v->pelkoLoginButton()), "common_button_brownbackground.png"});
      const char* icons[] = {"login_thirdparty_sina.png", "login_thirdparty_qq.png", "login_thirdparty_kyrano.png"};
      for (int i = 0; i < 3; ++i) {
        auto* b = static_cast<os::ui::Button*>(v->loginOthersView()->lSubviews()[i].get());
        EXPECT_EQ(b->frame().size, (os::ui::Size{80, 54}));
        spots.push_back({icons[i], b, b->frame(), imageCentre(b), icons[i]});
      }
    }
    // The view is centred in the page, the page fills the content area.
    const Rect content = KYSDKRootViewController::currentSDKRootViewController()->contentController()->view()->frame();
    // The two views have different types, so one branch is cast to the common base to give the
    // conditional a single pointer type.
    os::ui::View* entryView = list ? static_cast<os::ui::View*>(page->accountListLoginView()) : page->firstLoginView();
    // The centre is converted into the container's view, because the content frame it is compared
    // with is given in that view's points. The half point allowed below leaves room for rounding.
    const Point centre = entryView->convertPointTo(middle(entryView), content.size.width ? KYSDKRootViewController::currentSDKRootViewController()->view() : nullptr);
    EXPECT_NEAR(centre.x, content.midX(), 0.5);
    EXPECT_NEAR(centre.y, content.midY(), 0.5);
    check(list ? "AccountList" : "FirstLogin", spots);
    // The container is closed and a frame run, so that the second pass opens its page in a new
    // container and not on top of this one.
    KYSDKRootViewController::currentSDKRootViewController()->dismiss();
    os::RunLoop::main().advance(1.0 / 60);
  }
}

TEST_P(LoginLayout, TheAccountFormAndTheRecoveryFormStandAtTheirFrames) {
  const bool pad = GetParam().pad;
  const bool landscape = GetParam().orientation == 3;
  KYScreens::current().showLoginPage(nullptr);
  os::RunLoop::main().advance(1.0 / 60);
  KYScreens::current().showAccountLoginForm("");
  os::ui::Driver::advance(1);
  KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController();
  auto* form = dynamic_cast<KYLoginExtViewController*>(container->contentController()->topViewController());
  ASSERT_NE(form, nullptr);
  KYLoginExtView* v = form->loginExtView();
  EXPECT_EQ(v->frame(), pad ? Rect(0, 0, 650, 550) : landscape ? Rect(0, 0, 446, 300) : Rect(0, 0, 300, 446));
  EXPECT_EQ(v->textFieldArea()->frame(), pad ? Rect(20, 70, 612, 100) : landscape ? Rect(10, 70, 426, 100) : Rect(10, 70, 280, 100));
  // The text fields keep 10 points free on each side of their area: 280 - 20 = 260 in portrait,
  // 426 - 20 = 406 in landscape and 612 - 20 = 592 on the tablet. A change to the area's width has
  // to be followed here.
  EXPECT_EQ(v->accountTextField()->frame(), pad ? Rect(10, 5, 592, 40) : landscape ? Rect(10, 5, 406, 40) : Rect(10, 5, 260, 40));
  EXPECT_EQ(v->passwordTextField()->frame(), pad ? Rect(10, 55, 592, 40) : landscape ? Rect(10, 55, 406, 40) : Rect(10, 55, 260, 40));
  EXPECT_EQ(v->additionButtonsArea()->frame(), pad ? Rect(370, 270, 252, 32) : landscape ? Rect(210, 260, 226, 18) : Rect(64, 250, 226, 18));
  EXPECT_EQ(v->forgetPasswordButton()->frame().size, (pad ? os::ui::Size{110, 30} : os::ui::Size{110, 18}));
  EXPECT_EQ(v->loginButtonsSeperatorView()->isHidden(), !pad);
  EXPECT_EQ(v->topBar()->frame(), Rect(0, 0, pad ? 650 : v->frame().size.width, 56));
  // In landscape the buttons stand side by side.
  EXPECT_EQ(v->registerButton()->frame().minY() == v->loginButton()->frame().minY(), landscape || pad);
  // Side by side, the buttons leave equal margins. In landscape register ends at 217, login starts
  // at 229 and ends at 436, 10 short of 446. On the tablet the gap runs from 292 to 358 with the
  // separator in its middle at 325. The field area is sampled at (4, 50), left of both fields and
  // level with the gap between them.
  std::vector<Spot> spots = {
      {"field area", v->textFieldArea(), v->textFieldArea()->frame(), Point{4, 50}, "common_double_input.png"},
      {"login", v->loginButton(),
       pad ? Rect(358, 205, 272, 50) : landscape ? Rect(229, 190, 207, 50) : Rect(10, 190, 280, 50),
       leftEdge(v->loginButton()), "common_button_redbackground.png"},
      {"register", v->registerButton(),
       pad ? Rect(20, 205, 272, 50) : landscape ? Rect(10, 190, 207, 50) : Rect(10, 375, 280, 50),
       leftEdge(v->registerButton()), "common_button_brownbackground.png"},
  };
  // The separator is hidden on the phone, so it has an image to read only on the tablet.
  if (pad)
    spots.push_back({"separator", v->loginButtonsSeperatorView(), Rect(325, 205, 1, 50), Point{0.5, 25},
                     "login_thirdparty_login_seperator.png"});
  check("AccountForm", spots);

  // The recovery page is pushed straight onto the content controller without animation; the link
  // that leads to it is not part of this test. The form stays beneath it in the same container.
  container->contentController()->pushViewController(os::make<KYRetrieveTempAccountViewController>(), false);
  os::ui::Driver::advance(1);
  auto* retrieve = dynamic_cast<KYRetrieveTempAccountViewController*>(container->contentController()->topViewController());
  ASSERT_NE(retrieve, nullptr);
  KYRetrieveTempAccountView* r = retrieve->retrieveTempAccountView();
  // The scroll view starts at 70 and fills the rest of the page in each layout: 70 + 480 = 550, 70
  // + 230 = 300 and 70 + 376 = 446.
  EXPECT_EQ(r->scrollView()->frame(), pad ? Rect(0, 70, 650, 480) : landscape ? Rect(0, 70, 446, 230) : Rect(0, 70, 300, 376));
  EXPECT_EQ(r->tipsLabel()->frame(), pad ? Rect(20, 0, 610, 25) : landscape ? Rect(10, 0, 426, 35) : Rect(10, 0, 280, 35));
  EXPECT_EQ(r->accountUIDTextField()->frame(), pad ? Rect(10, 5, 592, 40) : landscape ? Rect(10, 5, 406, 40) : Rect(10, 5, 260, 40));
  EXPECT_EQ(r->retrieveCodeTextField()->frame(), pad ? Rect(10, 55, 592, 40) : landscape ? Rect(10, 55, 406, 40) : Rect(10, 55, 260, 40));
  // On the phone the content is 240 points high in both orientations. That is more than the 230
  // visible in landscape, so the page scrolls there, while portrait with 376 shows it whole.
  if (!pad) {
    EXPECT_EQ(r->scrollView()->contentSize(), (os::ui::Size{r->scrollView()->frame().size.width, 240}));
  }
  // The submit button is centred across the page: (650 - 272) / 2 = 189 on the tablet, (446 - 135)
  // / 2 = 155.5 in landscape and (300 - 135) / 2 = 82.5 in portrait.
  check("Retrieval",
        {{"field area", r->textFieldArea(), pad ? Rect(20, 30, 612, 100) : landscape ? Rect(10, 50, 426, 100) : Rect(10, 50, 280, 100),
          Point{4, 50}, "common_double_input.png"},
         {"submit", r->submitButton(),
          pad ? Rect(189, 157, 272, 50) : landscape ? Rect(155.5, 170, 135, 50) : Rect(82.5, 170, 135, 50),
          leftEdge(r->submitButton()), "common_button_redbackground.png"}});
}

// Each of the two tests runs once for every row of the table, with a fixture and an engine of its
// own. A row added to the table also needs its own expected frames, since the tests only tell
// tablet, landscape and portrait apart.
INSTANTIATE_TEST_SUITE_P(Devices, LoginLayout, ::testing::ValuesIn(kLayoutRows), layoutRowName);

}  // namespace
