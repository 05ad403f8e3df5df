// The forum's list cells in a table on the screen, filled from the loopback forum server's lists
// and drawn by the view tree (pixels read back), in the phone's and the tablet's forms: the post
// list's "回复 24" under the subject, the favourites' "收藏于 …" on the right.
#include "REZuzIravurev/Forum/KYBBSDatasources.h"
#include "REZuzIravurev/Forum/KYBBSListDataManagers.h"
#include "REZuzIravurev/Forum/KYBBSTableViewCell.h"
#include "REZuzIravurev/Forum/KYTableListCell.h"
#include "os/input/TouchSource.h"
#include "os/ui/Application.h"
#include "os/ui/Compositor.h"
#include "os/ui/Window.h"
#include "tests/REZuzIravurev/Forum/ForumFixture.h"

namespace {

using os::ui::Rect;

// One form of the device to test. Width, height and listWidth are in points, and scale is the
// number of pixels per point, so the phone's 320 by 480 screen becomes a buffer of 640 by 960
// pixels.
struct Screen {
  const char* idiom;
  int width, height;
  double scale;
  double listWidth;
};

// GoogleTest finds this by argument lookup and names the form in failure messages, instead of
// dumping the struct's bytes.
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.idiom; }

// Runs the test body once per form. SetUp builds the screen and the forum session, show() lays out
// and draws a table into pixels_, and textPixels() counts in that drawing, so a count refers to
// the table shown last.
class CellsTest : public forumtest::ForumTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    // The base comes first because openForumSession below needs its server and the logged-in
    // player. The device settings precede the application's reset and the window, so both start
    // with the form under test.
    ForumTest::SetUp();
    const Screen& s = GetParam();
    settings_.push_back(std::make_unique<vorta::test::ScopedSetting>("device.idiom", s.idiom));
    settings_.push_back(std::make_unique<vorta::test::ScopedSetting>("device.width", s.width));
    settings_.push_back(std::make_unique<vorta::test::ScopedSetting>("device.height", s.height));
    settings_.push_back(std::make_unique<vorta::test::ScopedSetting>("device.scale", s.scale));
    os::ui::Application::shared().reset();
    os::input::TouchSource::shared().reset();
    window_ = os::ui::Window::make();
    window_->setBackgroundColor(os::ui::Color::white(1));
    window_->makeKeyAndVisible();
    openForumSession();
  }
  void TearDown() override {
    // The window is released before the application's reset. The settings stay in settings_ until
    // the fixture is destroyed, so this reset still runs under the tested form.
    window_ = nullptr;
    os::ui::Application::shared().reset();
    ForumTest::TearDown();
  }

  os::Ref<os::ui::TableView> show(os::ui::TableViewDataSource* source) {
    // At 78 points a row, the 400 points of height reach into a sixth row, so a ten-row page fills
    // the table and three favourites (234 points) fit whole.
    auto table = os::ui::TableView::make(Rect(0, 56, GetParam().listWidth, 400));
    table->setRowHeight(78);
    table->setSeparatorStyle(0);
    table->setDataSource(source);
    window_->addSubview(table);
    // Layout goes from the outside in: the window, the table, which gives the visible cells, then
    // the labels inside them. Drawing comes last, so that the pixels match the frames the test
    // reads.
    window_->layoutIfNeeded();
    table->layoutIfNeeded();
    for (os::ui::TableViewCell* cell : table->visibleCells()) cell->layoutIfNeeded();
    const Screen& s = GetParam();
    pixels_ = os::ui::Compositor::renderTree(static_cast<int>(s.width * s.scale), static_cast<int>(s.height * s.scale), s.scale);
    return table;
  }

  // Pixels of a view's frame (in window points) that are the label's grey text, not the white ground.
  int textPixels(const os::ui::View& view, int grey) const {
    const Screen& s = GetParam();
    // The view must lie within the screen: the index below is computed from this rectangle without
    // clipping.
    Rect r = view.convertRectTo(view.bounds(), nullptr);
    const int width = static_cast<int>(s.width * s.scale);
    int n = 0;
    for (int y = static_cast<int>(r.minY() * s.scale); y < static_cast<int>(r.maxY() * s.scale); ++y)
      for (int x = static_cast<int>(r.minX() * s.scale); x < static_cast<int>(r.maxX() * s.scale); ++x) {
        // Rows follow one another at four bytes a pixel: on the phone, pixel x 10, y 2 starts at
        // byte (2 * 640 + 10) * 4 = 5160.
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width + x) * 4];
        // The first three bytes must each be within 39 of the grey. For 0x92 (146) that accepts
        // 107 to 185, which takes in softened glyph edges and leaves out white at 255.
        n += std::abs(p[0] - grey) < 40 && std::abs(p[1] - grey) < 40 && std::abs(p[2] - grey) < 40;
      }
    return n;
  }

  std::vector<std::unique_ptr<vorta::test::ScopedSetting>> settings_;
  os::Ref<os::ui::Window> window_;
  std::vector<std::uint8_t> pixels_;
};

TEST_P(CellsTest, ThePostListsRowsShowTheReplyCountUnderTheSubjectAndTheFavouritesTheirDate) {
  auto list = KYBBSPostListDataManager::initWithUrl(server_->entry());
  list->setType(1);
  auto delegate = os::make<forumtest::RecordingDelegate>();
  list->setDelegate(delegate.get());
  // SetUp has already opened the session, so the list loads directly, without setForum. The settle
  // that follows must come before show(), which draws the rows the list holds by then.
  list->startLoadWithDictionary(nullptr);
  settle();
  os::Ref<os::ui::TableView> table = show(list.get());
  std::vector<os::ui::TableViewCell*> cells = table->visibleCells();
  ASSERT_GE(cells.size(), 4u);
  auto* row = dynamic_cast<KYBBSTableViewCell*>(cells[0]);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->reuseIdentifier(), "KYBBSCell");
  EXPECT_EQ(row->titleLabel()->text(), "帖子标题 1");
  EXPECT_EQ(row->replyLabel()->text(), "回复 24");
  EXPECT_EQ(row->postUserLabel()->text(), "作者0");
  // The length alone is compared, which fixes the shape of the time but not its digits.
  EXPECT_EQ(row->postTimeLabel()->text().size(), std::string("11-15 06:13").size());
  const bool pad = std::string(GetParam().idiom) == "pad";
  // Where the forms put the reply count: under the title, from the title's left edge.
  EXPECT_EQ(row->replyLabel()->frame(), pad ? Rect(row->titleIcon()->frame().maxX() + 7, 44, 140, 20)
                                            : Rect(row->titleIcon()->frame().maxX() + 7, 44, 80, 20));
  EXPECT_GT(textPixels(*row->replyLabel(), 0x92), 20);   // the grey text is drawn there
  EXPECT_GT(textPixels(*row->postTimeLabel(), 0xB6), 20);
  EXPECT_EQ(textPixels(*row->separator(), 0x00), 0);
  // The table was added last, so it is the back subview. Removing it keeps the posts out of the
  // second drawing.
  window_->subviews().back()->removeFromSuperview();

  auto favourites = KYBBSBaseDatasource::kyBBSDatasourceType(0, server_->entry());
  favourites->setDelegate(delegate.get());
  favourites->startLoadWithDictionary(nullptr);
  settle();
  table = show(favourites.get());
  cells = table->visibleCells();
  ASSERT_EQ(cells.size(), 3u);
  auto* favourite = dynamic_cast<KYTableListCell*>(cells[1]);
  ASSERT_TRUE(favourite);
  EXPECT_EQ(favourite->reuseIdentifier(), "dataSourceCell");
  EXPECT_EQ(favourite->titleLabel()->text(), "收藏的帖子 2");
  // rfind from position 0 can match just at the start, so this is a prefix test that leaves the
  // date itself open.
  EXPECT_EQ(favourite->rightBottomLabelB()->text().rfind("收藏于 ", 0), 0u);
  EXPECT_EQ(favourite->leftBottomLabelA()->text(), "");
  EXPECT_EQ(favourite->rightBottomLabelA()->text(), "");
  const double width = GetParam().listWidth, inset = pad ? 20 : 10;
  // The date ends 10 points from the list's edge on the phone (290 of 300) and 20 on the pad (630
  // of 650).
  EXPECT_EQ(favourite->rightBottomLabelB()->frame().maxX(), width - inset);
  EXPECT_GT(textPixels(*favourite->rightBottomLabelB(), 0xB6), 20);
  EXPECT_EQ(textPixels(*favourite->leftBottomLabelA(), 0x92), 0);
  // The phone's 300-point list gives the title two lines.
  EXPECT_EQ(favourite->titleLabel()->frame().size.height, pad ? 20 : 36);
}

// The last argument names the instances by idiom, so a test name ends in /phone or /pad.
// GoogleTest needs these names to be unique.
INSTANTIATE_TEST_SUITE_P(Forms, CellsTest,
                         ::testing::Values(Screen{"phone", 320, 480, 2.0, 300}, Screen{"pad", 768, 1024, 1.0, 650}),
                         [](const auto& info) { return std::string(info.param.idiom); });

}  // namespace
