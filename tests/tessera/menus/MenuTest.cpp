/*
 * Checks where a menu's alignment calls put its items and which item a touch activates. The layout
 * half is one parameterised test fed by a table of sizes, counts and expected positions. The touch
 * half runs a scene with a menu and a plain touch layer and sends touches through the dispatcher.
 * Items and layer write to one log, so an entry from the layer means the menu let the touch pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tessera/base/Array.h"
#include "tessera/base/Integer.h"
#include "tessera/input/TouchHandler.h"
#include "tessera/layers/Layer.h"
#include "tessera/menus/Menu.h"
#include "tessera/menus/MenuItem.h"
#include "tests/tessera/menus/MenuTestSupport.h"

namespace {

using namespace tessera;

enum class Layout { Vertical, HorizontalPadding10, Columns, Rows };

struct LayoutCase {
    const char* name;
    Layout layout;
    std::vector<Size> sizes;
    std::vector<int> counts;
    std::vector<Point> expected;  // NAN: the child keeps its position
};

// GoogleTest finds this by argument-dependent lookup, so it must share the namespace of
// LayoutCase; without it a failing case would print as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

Array* integers(const std::vector<int>& values) {
    Array* list = Array::create();
    for (int v : values) list->addObject(Integer::create(v));
    return list;
}

class MenuLayoutTest : public menu_test::MenuFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(MenuLayoutTest, PlacesItemsAroundTheOrigin) {
    const LayoutCase& c = GetParam();
    Menu* menu = Menu::create();
    ASSERT_NE(menu, nullptr);
    for (const Size& size : c.sizes) {
        MenuItem* item = MenuItem::create();
        item->setContentSize(size);
        // A starting place far from the expected results, so that an item the layout skips can be
        // told from one it placed.
        item->setPosition(Point(1000, 1000));
        menu->addChild(item);
    }
    switch (c.layout) {
        case Layout::Vertical: menu->alignItemsVertically(); break;
        case Layout::HorizontalPadding10: menu->alignItemsHorizontallyWithPadding(10); break;
        case Layout::Columns: menu->alignItemsInColumns(integers(c.counts)); break;
        case Layout::Rows: menu->alignItemsInRows(integers(c.counts)); break;
    }
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        SCOPED_TRACE(i);
        const Point& p = static_cast<Node*>(menu->getChildren()->getObjectAtIndex(i))->getPosition();
        // NAN equals nothing, itself included, so the marker is detected with isnan, on x alone.
        Point want = std::isnan(c.expected[i].x) ? Point(1000, 1000) : c.expected[i];
        EXPECT_NEAR(p.x, want.x, 0.01);
        EXPECT_NEAR(p.y, want.y, 0.01);
    }
}

constexpr float kKept = NAN;

// Vertical: 3 x 40 plus two gaps of 5 is 130, so the first centre is 65 - 20 = 45 and the next 45
// lower. Columns: a row is as high as its tallest item, so -5 + 45 + 55 = 95, halved to a whole
// 47; the first row sits at 47 - 15 = 32 and 47 - 20 = 27, the last item at 47 - 45 - 25 = -23. A
// row of two splits 640 in three: 213.333 - 320 = -106.667. Rows: y starts at the column height
// less 960 / 2, and the second item is 30 + 10 = 40 lower.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuLayoutTest,
    ::testing::Values(
        LayoutCase{"vertical", Layout::Vertical, {{50, 40}, {50, 40}, {50, 40}}, {}, {{0, 45}, {0, 0}, {0, -45}}},
        LayoutCase{"horizontal", Layout::HorizontalPadding10, {{100, 20}, {100, 20}}, {}, {{-55, 0}, {55, 0}}},
        LayoutCase{"columns",
                   Layout::Columns,
                   {{10, 30}, {10, 40}, {10, 50}},
                   {2, 1},
                   {{-106.667f, 32}, {106.667f, 27}, {0, -23}}},
        // Two items in one column of 20 x 30: width -10 + 30 = 20, column height -5 + 35 + 35.
        LayoutCase{"rows", Layout::Rows, {{20, 30}, {20, 30}}, {2}, {{0, 65 - 480}, {0, 25 - 480}}},
        // A list covering fewer children than there are: the rest stay where they were.
        LayoutCase{"columns list too short",
                   Layout::Columns,
                   {{10, 30}, {10, 40}, {10, 50}},
                   {2},
                   {{-106.667f, 5}, {106.667f, 0}, {kKept, kKept}}},
        LayoutCase{"rows list too short", Layout::Rows, {{20, 30}, {20, 30}, {20, 30}}, {1}, {{0, 30 - 480}, {kKept, kKept}, {kKept, kKept}}},
        // A list promising more than there are: the unfilled last row is placed as it stands.
        LayoutCase{"columns list too long",
                   Layout::Columns,
                   {{10, 30}, {10, 40}},
                   {1, 2},
                   {{0, 22}, {-106.667f, -18}}},
        LayoutCase{"rows list too long", Layout::Rows, {{20, 30}}, {3}, {{0, 30 - 480}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so the spaces
        // have to go.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

// A touch layer of priority 0 that records the touches reaching it.
class Below : public Layer {
public:
    explicit Below(std::vector<std::string>* log) : _log(log) {}
    bool ccTouchBegan(Touch*, void*) override {
        _log->push_back("below.began");
        return true;
    }
    void ccTouchEnded(Touch*, void*) override { _log->push_back("below.ended"); }

private:
    std::vector<std::string>* _log;
};

class MenuTouchTest : public menu_test::MenuFixture {
protected:
    // Items A (tag 1) at menu (0, 100) and B (tag 2) at (0, -100), 200 x 80 each: A covers GL
    // x 220..420, y 540..620; B y 340..420.
    void SetUp() override {
        MenuFixture::SetUp();
        // GTEST_SKIP in the base SetUp returns from that function alone; without this check the
        // scene would be built with no GL.
        if (IsSkipped()) return;
        a = item(1, Point(0, 100));
        b = item(2, Point(0, -100));
        menu = Menu::create(a, b, nullptr);
        below = adoptRetained(new Below(&log));
        below->init();
        below->setTouchMode(TouchMode::OneByOne);
        below->setTouchEnabled(true);
        scene = Scene::create();
        scene->addChild(below);
        scene->addChild(menu);
        director->runWithScene(scene);
        // A frame is run so that the scene is live, with menu and layer registered, before a test
        // sends its first touch.
        frame();
    }
    MenuItem* item(int tag, Point position) {
        MenuItem* it = MenuItem::create([this, tag](Object*) { log.push_back("activate:" + std::to_string(tag)); });
        it->setTag(tag);
        it->setContentSize(Size(200, 80));
        it->setPosition(position);
        return it;
    }
    std::vector<std::string> log;
    MenuItem* a = nullptr;
    MenuItem* b = nullptr;
    Menu* menu = nullptr;
    Scene* scene = nullptr;
    // Declared after log, which Below writes to through a raw pointer, so this reference is
    // released first.
    Retained<Below> below;
};

TEST_F(MenuTouchTest, UnclaimedOutsideReachesLowerHandlers) {
    began(20, 20);
    ended(20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"below.began", "below.ended"}));
    EXPECT_EQ(menu->getState(), MenuState::Idle);
    // Just inside A's corner: claimed and swallowed.
    log.clear();
    // The menu's origin is (320, 480), so A's centre is (320, 580) and its lower left corner (220,
    // 540), one unit away on both axes.
    began(221, 541);
    EXPECT_EQ(menu->getState(), MenuState::Tracking);
    EXPECT_TRUE(a->isSelected());
    ended(221, 541);
    EXPECT_EQ(log, (std::vector<std::string>{"activate:1"}));
}

TEST_F(MenuTouchTest, MovingFromAToBActivatesBAndEmptySpaceNothing) {
    began(320, 580);
    EXPECT_TRUE(a->isSelected());
    moved(320, 380);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    ended(320, 380);
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(log, (std::vector<std::string>{"activate:2"}));

    log.clear();
    began(320, 580);
    moved(320, 480);  // between the items
    EXPECT_FALSE(a->isSelected());
    // Nothing is selected, yet the menu still owns the touch: its end reaches neither an item nor
    // the layer below.
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    ended(320, 480);
    began(320, 580);
    cancelled(320, 580);  // a cancelled touch never activates
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(menu->getState(), MenuState::Idle);
}

TEST_F(MenuTouchTest, DisabledItemDisabledMenuAndInvisibleParentClaimNothing) {
    a->setEnabled(false);
    began(320, 580);
    ended(320, 580);
    a->setEnabled(true);
    a->setVisible(false);
    began(320, 580);
    ended(320, 580);
    a->setVisible(true);
    menu->setEnabled(false);
    began(320, 580);
    ended(320, 580);
    menu->setEnabled(true);
    // Into an invisible parent: no touch is claimed.
    Node* parent = Node::create();
    // Removal drops the scene's reference, so one is held by hand until the new parent has the
    // menu.
    menu->retain();
    menu->removeFromParentAndCleanup(false);
    parent->addChild(menu);
    menu->release();
    scene->addChild(parent);
    parent->setVisible(false);
    began(320, 580);
    ended(320, 580);
    // Four refusals, for the disabled item, the hidden item, the disabled menu and the hidden
    // parent, with one began and ended pair from the layer for each.
    EXPECT_EQ(log, (std::vector<std::string>{"below.began", "below.ended", "below.began", "below.ended",
                                             "below.began", "below.ended", "below.began", "below.ended"}));
    parent->setVisible(true);
    log.clear();
    began(320, 580);
    ended(320, 580);
    EXPECT_EQ(log, (std::vector<std::string>{"activate:1"}));
}

TEST_F(MenuTouchTest, TrackingRefusesASecondTouchAndExitUnselects) {
    began(320, 580);
    Retained<Touch> other = adoptRetained(new Touch());
    // Called directly because the fixture's helpers reuse a single touch object. The menu is still
    // tracking that one, so the second is turned down.
    EXPECT_FALSE(menu->ccTouchBegan(other, nullptr));
    // Removing the selected item clears it: the end activates nothing.
    menu->removeChild(a, true);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    ended(320, 580);
    EXPECT_TRUE(log.empty());

    began(320, 380);
    EXPECT_TRUE(b->isSelected());
    menu->onExit();
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(menu->getState(), MenuState::Idle);
    // Balances the onExit called by hand, so that the scene later exits a menu that is running.
    menu->onEnter();
}

TEST_F(MenuTouchTest, HandlerPriorityMovesTheLiveRegistrationOnly) {
    TouchDispatcher* touches = director->getTouchDispatcher();
    ASSERT_NE(touches->handlerForDelegate(menu), nullptr);
    EXPECT_EQ(touches->handlerForDelegate(menu)->getPriority(), -128);
    menu->setHandlerPriority(-200);
    EXPECT_EQ(touches->handlerForDelegate(menu)->getPriority(), -200);
    // setHandlerPriority changes the registration and not the menu's own priority, which is why
    // registering again comes back at -128.
    EXPECT_EQ(menu->getTouchPriority(), -128);
    menu->setTouchEnabled(false);
    EXPECT_EQ(touches->handlerForDelegate(menu), nullptr);
    menu->setTouchEnabled(true);
    EXPECT_EQ(touches->handlerForDelegate(menu)->getPriority(), -128);
}

TEST_F(MenuTouchTest, MenuSitsAtTheWindowCentreAndCascades) {
    EXPECT_EQ(menu->getPosition(), Point(320, 480));
    EXPECT_EQ(a->getZOrder(), 0);
    EXPECT_EQ(b->getZOrder(), 1);
    menu->setOpacity(100);
    EXPECT_EQ(a->getDisplayedOpacity(), 100);
}

}  // namespace
