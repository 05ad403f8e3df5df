// The forum's pages in every device layout, as a player meets them on the phone in portrait and
// landscape and on the tablet in both orientations: each page at the frames of its device form,
// its popovers opened from the buttons they belong to, the picture buttons through the album (in a
// popover from the image strip on the tablet, full screen on the phone), the post page's reply
// area sliding by the device's distance, and a few pixels read back where the layout is the point.
#include <cmath>

#include "REZuzIravurev/Forum/Pages/KYBBSInfoListViewController.h"
#include "REZuzIravurev/Forum/Pages/KYBBSInfoViewController.h"
#include "REZuzIravurev/Forum/Pages/KYBBSNewPostViewController.h"
#include "REZuzIravurev/Forum/Pages/KYBBSPostDetailViewController.h"
#include "REZuzIravurev/Forum/Pages/KYBBSSearchViewController.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/Application.h"
#include "os/ui/ImagePickerController.h"
#include "os/ui/PopoverList.h"
#include "os/ui/Screen.h"
#include "tests/REZuzIravurev/ForumPages/ForumPagesFixture.h"

namespace {

using os::Ref;
using os::ui::Driver;
using os::ui::Point;
using os::ui::Rect;
using os::ui::Size;
using screentest::DeviceRow;
using screentest::opensBelow;
using screentest::shownGrey;
using C = KYBBSInfoView;

class TabletPages : public forumpages::ForumPageTest, public ::testing::WithParamInterface<DeviceRow> {
 protected:
  void SetUp() override {
    useDevice(GetParam().pad);
    forumpages::ForumPageTest::SetUp();
    ReZuzIravurev::defaultPlatform().KySetScreenOrientation(GetParam().orientation);
    os::ui::Application::shared().setStatusBarHidden(false);
  }
  bool pad() const { return GetParam().pad; }
  bool landscape() const { return GetParam().orientation == 3 || GetParam().orientation == 4; }
  // The value of this row's device form: the phone's portrait or landscape one, or the tablet's.
  template <class T>
  T byDevice(const T& portrait, const T& wide, const T& tablet) const {
    return pad() ? tablet : landscape() ? wide : portrait;
  }
  // The other orientation of the same kind of turn (portrait <-> landscape).
  int turned() const { return landscape() ? 1 : 3; }

  static bool near(int grey, int level) { return grey >= 0 && std::abs(grey - level) <= 4; }

  // The strip's add button tapped, the sheet's album entry chosen: on the tablet the album opens
  // in a popover whose arrow points down at the top of (-120, 0, 300, 300) of the strip; on the
  // phone it is a full-screen picker without a popover. Then the picture is picked and uploaded.
  void addPictureThroughTheAlbum(KYBBSNewPostImage* strip, std::size_t uploaded) {
    ASSERT_TRUE(Driver::tap(strip->addButton()));
    ASSERT_TRUE(Driver::clickSheetButton(1));
    Driver::advance(0.5);
    os::ui::ImagePickerController* picker = forumpages::shownAlbumPicker();
    ASSERT_NE(picker, nullptr);
    std::vector<os::ui::PopoverView*> popovers = Driver::shownPopovers();
    if (pad()) {
      ASSERT_EQ(popovers.size(), 1u);
      EXPECT_EQ(popovers[0]->arrowDirection(), os::ui::kPopoverArrowDown);
      const Point tip = popovers[0]->convertPointTo(popovers[0]->arrowTip(), strip);
      EXPECT_NEAR(tip.x, 30, 0.5);
      EXPECT_NEAR(tip.y, 0, 0.5);
      EXPECT_NEAR(popovers[0]->convertRectTo(popovers[0]->bounds(), strip).maxY(), 0, 0.5);
      EXPECT_TRUE(picker->view()->isDescendantOf(popovers[0]));
    } else {
      EXPECT_TRUE(popovers.empty());
    }
    ASSERT_TRUE(Driver::pickImage(forumpages::albumPicture(pictures)));
    Driver::advance(0.5);
    EXPECT_TRUE(os::ui::ImagePickerController::shownPickers().empty());
    EXPECT_TRUE(Driver::shownPopovers().empty());
    ASSERT_TRUE(runUntil([&] {
      os::RunLoop::main().runUntilIdle();
      std::size_t done = 0;
      for (const auto& item : *strip->arrayMain())
        if (auto* image = os::as<KyBBSNewPostImageData>(item); image && image->stringAttach) ++done;
      return done >= uploaded && os::waitForDetachedThreads(0);
    }));
    Driver::advance(1.1);
    EXPECT_TRUE(os::ui::Application::shared().isStatusBarHidden());
  }

  vorta::test::TempDir pictures;
};

// ---- the post page ----

TEST_P(TabletPages, ThePostPageTakesItsDevicesFramesAndSlidesItsReplyAreaByTheDevicesDistance) {
  Ref<os::Object> entry = os::parseJson(nlohmann::json{{"tid", "4242"}}.dump());
  Ref<KYBBSPostDetailViewController> page =
      KYBBSPostDetailViewController::initWithDictionary(os::cast<os::Dictionary>(entry), "帖子");
  push(page);
  KYBBSPostDetailView* view = page->postDetailView();
  // No request of the page runs and its page is shown, its script's next-page box set.
  auto settled = [&] {
    return runUntil([&] {
      return !page->requestLock() && !view->webView()->isLoading() && page->isWebNextButtonSetted() &&
             view->webView()->evaluateScript("document.readyState") == "complete" &&
             os::ui::ProgressOverlay::overlaysOf(view).empty() && os::waitForDetachedThreads(0);
    });
  };
  ASSERT_TRUE(settled());

  struct Frames {
    Size view;
    double web, bar, pictureX, gap, fieldY, field, fieldHeight, send, distance;
  };
  const Frames f = byDevice(Frames{{300, 446}, 349, 41, 10, 5, 5, 200, 30, 50, 100},
                            Frames{{446, 300}, 203, 44, 10, 5, 5, 344, 30, 50, 100},
                            Frames{{650, 550}, 429, 65, 20, 15, 15, 465, 35, 90, 125});
  const double w = f.view.width;
  EXPECT_EQ(view->frame().size, f.view);
  EXPECT_EQ(view->topBar()->frame(), Rect(0, 0, w, 56));
  EXPECT_EQ(view->webView()->frame(), Rect(0, 56, w, f.web));
  EXPECT_EQ(view->bottomView()->frame(), Rect(0, 56 + f.web, w, 180));
  EXPECT_EQ(view->replyBackground()->frame(), Rect(0, 0, w, f.bar));
  os::ui::Button* picture = view->uploadButton();
  EXPECT_EQ(picture->center(), (Point{picture->frame().size.width / 2 + f.pictureX, f.bar / 2}));
  const Rect field = view->replyTextField()->frame();
  EXPECT_EQ(field, Rect(picture->frame().maxX() + f.gap, f.fieldY, f.field, f.fieldHeight));
  const Rect send = view->sendButton()->frame();
  EXPECT_EQ(send, Rect(field.maxX() + f.gap, f.fieldY, f.send, f.fieldHeight));
  EXPECT_EQ(view->uploadImageScrollView()->frame(), Rect(35, f.bar + 11, pad() ? 470 : send.minX() - 35, 71));
  EXPECT_FALSE(view->isBottomShow());
  EXPECT_EQ(view->bottomDistance(), f.distance);
  EXPECT_EQ(view->topBar()->refreshButton() != nullptr, pad());
  // The page is laid out in the browser for the web view's width.
  EXPECT_NE(view->webView()->evaluateScript("document.getElementsByName('viewport')[0].content")
                .find("width=" + std::to_string(static_cast<int>(w)) + ".000000"),
            std::string::npos);

  // The reply bar's grey is at the bottom of the page, the web view's white above it.
  const Point barPoint{f.pictureX / 2, 56 + f.web + f.bar / 2};
  EXPECT_TRUE(near(shownGrey(view, barPoint), 242)) << shownGrey(view, barPoint);
  EXPECT_TRUE(near(shownGrey(view, Point{f.pictureX / 2, 56 + f.web - 4}), 255));

  // The more menu opens under the more button with the page's four entries; the first reloads.
  ASSERT_TRUE(Driver::tap(view->topBar()->moreButton()));
  ASSERT_EQ(Driver::shownPopovers().size(), 1u);
  auto* menu = dynamic_cast<os::ui::PopoverList*>(Driver::shownPopovers()[0]);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->items(), (std::vector<std::string>{"刷新本帖", "收藏本帖", "倒序查看", "回复主题"}));
  const Rect more = view->topBar()->moreButton()->frame();
  const Point tip = menu->convertPointTo(menu->arrowTip(), view);
  EXPECT_NEAR(tip.x, more.midX(), 0.5);
  EXPECT_NEAR(tip.y, more.midY() + 10, 0.5);
  EXPECT_TRUE(opensBelow(menu, view, tip));
  const std::size_t asked = requests("viewthread").size();
  ASSERT_TRUE(Driver::tapPopoverListRow(0));
  EXPECT_TRUE(Driver::shownPopovers().empty());
  ASSERT_TRUE(runUntil([&] { return requests("viewthread").size() == asked + 1; }) && settled());
  // The tablet's refresh button reloads as well.
  if (pad()) {
    ASSERT_TRUE(Driver::tap(view->topBar()->refreshButton()));
    ASSERT_TRUE(runUntil([&] { return requests("viewthread").size() == asked + 2; }) && settled());
  }

  // A picture of a post opens the viewer over the whole turned screen, black behind the picture,
  // its save button at the bottom right.
  KYAttatchImageShowView* viewer = page->attatchImageView();
  const std::string link = view->webView()->evaluateScript("document.getElementById('jpeg').getAttribute('href')");
  ASSERT_EQ(link.rfind("imageindex://", 0), 0u) << link;
  view->webView()->navigate(link);
  ASSERT_TRUE(runUntil([&] {
    return !viewer->isHidden() && !viewer->scrollViewMain()->lock() && os::waitForDetachedThreads(0);
  }));
  os::RunLoop::main().runUntilIdle();
  const Size screen = os::ui::Screen::main().bounds.size;
  const Size turnedScreen = landscape() ? Size{screen.height, screen.width} : screen;
  EXPECT_EQ(viewer->frame(), Rect(0, 0, turnedScreen.width, turnedScreen.height));
  EXPECT_EQ(viewer->scrollViewMain()->frame(), viewer->bounds());
  EXPECT_EQ(viewer->buttonStore()->frame(), Rect(turnedScreen.width - 64, turnedScreen.height - 61, 24, 21));
  EXPECT_TRUE(near(shownGrey(viewer, Point{8, 8}), 0));
  EXPECT_TRUE(near(shownGrey(viewer, Point{turnedScreen.width - 8, 8}), 0));
  viewer->hidden();
  Driver::advance(0.5);
  ASSERT_TRUE(viewer->isHidden());

  // The picture button slides the reply area up by the device's distance: the bar is drawn higher
  // and the strip below it comes into sight and takes taps.
  ASSERT_TRUE(Driver::tap(view->uploadButton()));
  Driver::advance(0.3);
  EXPECT_TRUE(view->isBottomShow());
  EXPECT_EQ(view->bottomView()->frame(), Rect(0, 56 + f.web - f.distance, w, 180));
  EXPECT_EQ(view->webView()->frame(), Rect(0, 56, w, f.web - f.distance));
  EXPECT_TRUE(near(shownGrey(view, Point{barPoint.x, barPoint.y - f.distance}), 242));
  EXPECT_TRUE(near(shownGrey(view, barPoint), 255)) << shownGrey(view, barPoint);
  addPictureThroughTheAlbum(view->uploadImageScrollView(), 1);
  EXPECT_EQ(page->uploadImageCount(), 1);
  EXPECT_TRUE(view->isBottomShow());

  // Turning the device: the phone's page takes the other orientation's size with the area down;
  // the tablet's keeps its layout, the area where it was.
  ASSERT_TRUE(Driver::setOrientation(turned()));
  Driver::advance(0.5);
  page->deviceOrientationDidChange();
  if (pad()) {
    EXPECT_EQ(view->frame().size, f.view);
    EXPECT_TRUE(view->isBottomShow());
    EXPECT_EQ(view->bottomView()->frame(), Rect(0, 56 + f.web - f.distance, w, 180));
  } else {
    EXPECT_EQ(view->frame().size, (Size{f.view.height, f.view.width}));
    EXPECT_FALSE(view->isBottomShow());
    EXPECT_EQ(view->bottomView()->frame().minY(), view->webView()->frame().maxY());
    EXPECT_EQ(view->topBar()->frame(), Rect(0, 0, f.view.height, 56));
    const Rect moved = view->topBar()->moreButton()->frame();
    EXPECT_EQ(view->morePopoverCenter(), (Point{moved.midX(), moved.midY() + 10}));
  }
}

// ---- the new-thread page ----

TEST_P(TabletPages, TheNewThreadFormLiesOnItsDevicesFramesAndItsTypeListOpensAtTheTypeButton) {
  Ref<KYBBSNewPostViewController> page = KYBBSNewPostViewController::initWithFid("36");
  push(page);
  KYBBSNewPostView* view = page->bbsNewPostView();
  ASSERT_TRUE(runUntil([&] {
    return requests("getthreadtype").size() == 1 && view->dropdownButton()->currentTitle() == "请选择";
  }));

  struct Form {
    Size view;
    Rect type, title;
    double panelGap, panelHeight;
    Rect body, text;
    Size send;
    double sendGap;
    Point listOffset;
    double listWidth, listMargin;
  };
  const Form f = byDevice(
      Form{{300, 446}, Rect(10, 20, 280, 45), Rect(10, 80, 280, 45), 10, 351, Rect(10, 10, 280, 205),
           Rect(5, 6, 270, 193), {50, 30}, 5.5, {120, 8 + 56}, 146, 130},
      Form{{446, 300}, Rect(10, 15, 135, 44), Rect(152, 15, 284, 44), 10, 302, Rect(10, 9, 426, 118),
           Rect(5, 6, 416, 106), {87, 37}, 6, {48, 5 + 56}, 140, 120},
      Form{{650, 550}, Rect(20, 76, 153, 49), Rect(188, 76, 443, 50), 20, 402, Rect(20, 20, 610, 280),
           Rect(5, 6, 600, 270), {87, 37}, 35, {55, 16}, 146, 130});
  EXPECT_EQ(view->frame().size, f.view);
  EXPECT_EQ(view->topBar()->frame(), Rect(0, 0, f.view.width, 56));
  EXPECT_EQ(view->dropdownButton()->frame(), f.type);
  EXPECT_EQ(view->titleTextField()->frame(), f.title);
  os::ui::View* panel = view->contentTextView()->superview()->superview();
  EXPECT_EQ(panel->frame(), Rect(0, f.title.maxY() + f.panelGap, f.view.width, f.panelHeight));
  const Rect body = view->contentTextView()->superview()->frame();
  EXPECT_EQ(body, f.body);
  EXPECT_EQ(view->contentTextView()->frame(), f.text);
  const Rect send = view->sendButton()->frame();
  EXPECT_EQ(send, Rect(body.maxX() - f.send.width, body.maxY() + f.sendGap, f.send.width, f.send.height));
  const Rect strip = view->uploadImageScrollView()->frame();
  if (pad()) {
    // The tablet's form lies on the page: no sliding area, no picture button, the strip beside
    // the send button.
    EXPECT_EQ(panel->superview(), view);
    EXPECT_EQ(view->uploadImageButton()->superview(), nullptr);
    EXPECT_EQ(strip, Rect(body.minX(), body.maxY() + 11, send.minX() - 5 - body.minX(), 71));
  } else {
    EXPECT_EQ(view->bottomView()->frame(), Rect(0, 56, f.view.width, f.view.height - 56 + 93));
    EXPECT_EQ(view->uploadImageButton()->frame().origin, (Point{body.minX(), body.maxY() + (landscape() ? 12 : 10)}));
    EXPECT_EQ(strip, Rect(10, send.maxY() + 11, landscape() ? 426 : 280, 71));
  }
  // The grey panel starts below the title field, on the page's white.
  const double panelTop = panel->convertPointTo(Point{0, 0}, view).y;
  EXPECT_TRUE(near(shownGrey(view, Point{5, panelTop + 5}), 242));
  EXPECT_TRUE(near(shownGrey(view, Point{5, panelTop - 5}), 255));

  // The type list: its arrow at the device's point near the type button, its width and margin.
  ASSERT_TRUE(Driver::tap(view->dropdownButton()));
  ASSERT_EQ(Driver::shownPopovers().size(), 1u);
  auto* list = dynamic_cast<os::ui::PopoverList*>(Driver::shownPopovers()[0]);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->items(), (std::vector<std::string>{"讨论", "求助"}));
  EXPECT_EQ(list->minimumWidth(), f.listWidth);
  EXPECT_EQ(list->arrowMargin(), f.listMargin);
  const Point tip = list->convertPointTo(list->arrowTip(), view);
  EXPECT_NEAR(tip.x, f.type.midX() + f.listOffset.x, 0.5);
  EXPECT_NEAR(tip.y, f.type.midY() + f.listOffset.y, 0.5);
  EXPECT_TRUE(opensBelow(list, view, tip));
  ASSERT_TRUE(Driver::tapPopoverListRow(1));
  EXPECT_TRUE(Driver::shownPopovers().empty());
  EXPECT_EQ(view->dropdownButton()->currentTitle(), "求助");

  // A picture: the phone slides its form up first; the tablet's strip is on the page.
  if (!pad()) {
    ASSERT_TRUE(Driver::tap(view->uploadImageButton()));
    Driver::advance(0.3);
    ASSERT_TRUE(view->isBottomShow());
  }
  addPictureThroughTheAlbum(view->uploadImageScrollView(), 1);
  EXPECT_EQ(page->uploadImageCount(), 1);

  // The tablet's album popover closed by a tap outside it, or its picker cancelled, hides the
  // status bar and picks nothing; the add button opens it again.
  if (pad()) {
    for (bool byTapOutside : {true, false}) {
      os::ui::Application::shared().setStatusBarHidden(false);
      ASSERT_TRUE(Driver::tap(view->uploadImageScrollView()->addButton()));
      ASSERT_TRUE(Driver::clickSheetButton(1));
      Driver::advance(0.5);
      ASSERT_EQ(Driver::shownPopovers().size(), 1u);
      ASSERT_TRUE(byTapOutside ? Driver::tapOutsidePopover() : Driver::cancelImagePicker());
      Driver::advance(0.5);
      EXPECT_TRUE(Driver::shownPopovers().empty());
      EXPECT_TRUE(os::ui::Application::shared().isStatusBarHidden());
      EXPECT_EQ(page->uploadImageCount(), 1);
    }
  }

  // The form's rotation: the phone's form takes the other orientation's frames with the area
  // down; the tablet's stays.
  ASSERT_TRUE(Driver::setOrientation(turned()));
  Driver::advance(0.5);
  page->deviceOrientationDidChange();
  if (pad()) {
    EXPECT_EQ(view->frame().size, f.view);
    EXPECT_EQ(view->dropdownButton()->frame(), f.type);
  } else {
    EXPECT_EQ(view->frame().size, (Size{f.view.height, f.view.width}));
    EXPECT_FALSE(view->isBottomShow());
    EXPECT_EQ(view->bottomView()->frame().minY(), 56);
    EXPECT_EQ(view->dropdownButton()->frame(), landscape() ? Rect(10, 20, 280, 45) : Rect(10, 15, 135, 44));
  }
}

// ---- the forum profile, its lists and the search ----

TEST_P(TabletPages, TheProfilesFiguresFillTheDevicesColumnsAndItsButtonsOpenTheListsInTheirLayouts) {
  struct Layout {
    Rect avatar, favourites, firstLeft;
    double rightX, rightWidth, step, secondTop, contentHeight;
  };
  // One column on the phone in portrait (the right values unused), two elsewhere.
  const Layout k = byDevice(Layout{Rect(10, 15, 34, 34), Rect(10, 64, 0, 50), Rect(10, 134, 280, 50), 0, 0, 49, 400, 0},
                            Layout{Rect(10, 10, 34, 34), Rect(10, 59, 207, 44), Rect(10, 123, 213, 44), 221, 214, 43,
                                   273, 370},
                            Layout{Rect(20, 15, 34, 34), Rect(20, 69, 300, 50), Rect(20, 139, 305, 50), 324, 306, 49,
                                   307, 510});
  const bool columns = pad() || landscape();
  Ref<KYBBSInfoViewController> ownProfile;
  for (bool own : {false, true}) {
    SCOPED_TRACE(own ? "own profile" : "another player's");
    Ref<KYBBSInfoViewController> profile = os::make<KYBBSInfoViewController>();
    if (!own) profile->setStringUserId(std::string("7"));
    if (own) ownProfile = profile;
    push(profile);
    ASSERT_TRUE(runUntil([&] {
      os::RunLoop::main().runUntilIdle();
      return os::ui::ProgressOverlay::overlaysOf(profile->bbsInfoView()).empty() && os::waitForDetachedThreads(0);
    }));
    os::RunLoop::main().runUntilIdle();
    KYBBSInfoView* view = profile->bbsInfoView();
    EXPECT_EQ(view->frame().size, byDevice(Size{300, 446}, Size{446, 300}, Size{650, 550}));
    EXPECT_EQ(view->topBar()->frame(), Rect(0, 0, view->frame().size.width, 56));
    EXPECT_EQ(view->avatarImageView()->frame(), k.avatar);
    EXPECT_EQ(view->userNameLabel()->text(), own ? "沃塔玩家" : "七号玩家");
    // Without the buttons the figures move up to where they were.
    const double shift = own ? 0 : k.firstLeft.minY() - k.favourites.minY();
    const Rect first = k.firstLeft.offsetBy(0, -shift);
    EXPECT_EQ(view->cell(C::kUserGroup)->frame(), first);
    EXPECT_EQ(view->cell(C::kIntegral)->frame(), Rect(first.minX(), k.secondTop - shift, first.size.width, first.size.height));
    EXPECT_EQ(view->cell(C::kOther)->isHidden(), !columns);
    if (columns) {
      const int right[] = {C::kRegistDate, C::kLastLoginDate, C::kOther, C::kCoin, C::kPopular};
      const double rows[] = {0, 1, 2, 0, 1};
      for (int i = 0; i < 5; ++i) {
        const double top = (i < 3 ? first.minY() : k.secondTop - shift) + rows[i] * k.step;
        EXPECT_EQ(view->cell(right[i])->frame(), Rect(k.rightX, top, k.rightWidth, first.size.height)) << right[i];
      }
      EXPECT_EQ(view->cell(C::kLastPostDate)->frame().minY(), first.minY() + 2 * k.step);
      const std::pair<int, std::uint32_t> corners[] = {{C::kUserGroup, 1},    {C::kRegistDate, 2}, {C::kLastPostDate, 4},
                                                       {C::kOther, 8},        {C::kOnLineTime, 0}, {C::kIntegral, 1},
                                                       {C::kCoin, 2},         {C::kPrestige, 4},   {C::kPopular, 8}};
      for (const auto& [cell, mask] : corners) EXPECT_EQ(view->cell(cell)->corners(), mask) << cell;
      if (!pad()) {
        EXPECT_EQ(view->scrollContentView()->contentSize().height, k.contentHeight - shift);
      } else {
        EXPECT_EQ(view->scrollContentView()->contentSize(), (Size{650, 510}));
      }
      EXPECT_EQ(view->scrollContentView()->frame(), Rect(0, 56, view->frame().size.width, view->frame().size.height - 56));
    } else {
      for (int n = 0; n < 5; ++n) EXPECT_EQ(view->cell(C::kUserGroup + n)->frame(), first.offsetBy(0, 49 * n));
      EXPECT_EQ(view->cell(C::kUserGroup)->corners(), 3u);
      EXPECT_EQ(view->cell(C::kLastPostDate)->corners(), 12u);
      EXPECT_EQ(view->cell(C::kPopular)->frame().minY(), k.secondTop - shift + 3 * 49);
    }
    EXPECT_EQ(view->myFavorButton()->isHidden(), !own);
    EXPECT_EQ(view->myThreadButton()->isHidden(), !own);
    if (!own) {
      container->contentController()->popViewController(false);
      Driver::advance(0);
      continue;
    }
    const Rect favourites = view->myFavorButton()->frame(), threads = view->myThreadButton()->frame();
    if (columns) {
      EXPECT_EQ(favourites, k.favourites);
      EXPECT_EQ(threads, k.favourites.offsetBy(k.favourites.size.width + 10, 0));
    } else {
      // The phone's portrait row holds both buttons, apart, each reachable.
      EXPECT_EQ(favourites.minY(), 64);
      EXPECT_EQ(threads.minY(), 64);
      EXPECT_EQ(favourites.size.height, 50);
      EXPECT_GE(favourites.minX(), 10);
      EXPECT_LE(favourites.maxX(), threads.minX());
      EXPECT_LE(threads.maxX(), 290);
    }

    // Each button opens its list, laid out for the device.
    const char* titles[] = {"我的收藏", "我的主题"};
    for (int type = 0; type < 2; ++type) {
      ASSERT_TRUE(Driver::tap(type == 0 ? view->myFavorButton() : view->myThreadButton()));
      Driver::advance(0.5);
      auto* list = dynamic_cast<KYBBSInfoListViewController*>(topPage());
      ASSERT_NE(list, nullptr);
      ASSERT_TRUE(runUntil([&] { return !list->isRefreshing(); }));
      KYBBSInfoListView* listView = list->infoListView();
      EXPECT_EQ(listView->topBar()->title(), titles[type]);
      EXPECT_EQ(listView->frame().size, byDevice(Size{300, 446}, Size{446, 300}, Size{650, 550}));
      EXPECT_EQ(listView->tableView()->frame(), byDevice(Rect(0, 56, 300, 390), Rect(0, 56, 446, 244), Rect(0, 56, 650, 494)));
      EXPECT_EQ(listView->tableView()->rowHeight(), byDevice(90.0, 65.0, 78.0));
      ASSERT_TRUE(Driver::tap(listView->topBar()->postButton()));
      Driver::advance(1);
      EXPECT_EQ(topPage(), profile.get());
    }
  }

  // The search: its field is the top bar's title view at the device's size, centred on the bar,
  // and the results are rows of the device's height.
  Ref<KYBBSSearchViewController> search = KYBBSSearchViewController::initWithDatasourceType(3);
  push(search);
  KYProTopBar* bar = search->infoListView()->topBar();
  KYSearchField* field = search->searchField();
  EXPECT_EQ(field->frame().size, byDevice(Size{226, 27}, Size{365, 27}, Size{528, 27}));
  EXPECT_EQ(field->center(), (Point{bar->bounds().midX(), bar->bounds().midY()}));
  EXPECT_EQ(field->searchBtn()->frame(), Rect(field->frame().size.width - 37, 0, 37, 27));
  ASSERT_TRUE(Driver::tap(field->searchTextField()));
  Driver::typeText("帖子");
  ASSERT_TRUE(Driver::tap(field->searchBtn()));
  ASSERT_TRUE(runUntil([&] {
    return requests("search").size() == 1 && !search->isSearching() && os::waitForDetachedThreads(0);
  }));
  EXPECT_EQ(forumpages::ForumPageTest::form(requests("search")[0])["srchtxt"], "帖子");
  EXPECT_GT(search->dataSource()->arrayMain()->count(), 0u);
  Driver::layout();
  os::ui::TableView* table = search->infoListView()->tableView();
  EXPECT_EQ(table->rowHeight(), byDevice(90.0, 65.0, 78.0));
  ASSERT_NE(table->cellForRow(os::ui::IndexPath{0, 0}), nullptr);
  EXPECT_EQ(table->cellForRow(os::ui::IndexPath{0, 0})->frame().size.width, table->frame().size.width);

  // Turning the device: the phone's profile and search take the other orientation's layouts; the
  // tablet's stay as they are.
  ASSERT_TRUE(Driver::setOrientation(turned()));
  Driver::advance(0.5);
  ownProfile->deviceOrientationDidChange();
  search->deviceOrientationDidChange();
  KYBBSInfoView* view = ownProfile->bbsInfoView();
  if (pad()) {
    EXPECT_EQ(view->frame().size, (Size{650, 550}));
    EXPECT_EQ(view->cell(C::kUserGroup)->frame(), k.firstLeft);
    EXPECT_EQ(field->frame().size, (Size{528, 27}));
    EXPECT_EQ(table->rowHeight(), 78);
  } else {
    EXPECT_EQ(view->frame().size, (landscape() ? Size{300, 446} : Size{446, 300}));
    EXPECT_EQ(view->cell(C::kOther)->isHidden(), landscape());
    EXPECT_EQ(view->cell(C::kUserGroup)->frame(), landscape() ? Rect(10, 134, 280, 50) : Rect(10, 123, 213, 44));
    EXPECT_EQ(view->myThreadButton()->frame().minY(), view->myFavorButton()->frame().minY());
    EXPECT_EQ(field->frame().size, (landscape() ? Size{226, 27} : Size{365, 27}));
    EXPECT_EQ(field->center(), (Point{bar->bounds().midX(), bar->bounds().midY()}));
    EXPECT_EQ(table->rowHeight(), landscape() ? 90 : 65);
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, TabletPages, ::testing::ValuesIn(screentest::kDeviceRows), screentest::rowName);

}  // namespace
