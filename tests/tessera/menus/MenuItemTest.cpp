/*
 * Drives menu items directly, without touches: what activating one runs, where its rectangle lies,
 * how a label item zooms and greys, and how font defaults reach new items. The native callback and
 * the recording script engine append to one log, so comparing that log checks both which of them
 * ran and in what order. The zoom test puts its item in a running scene and steps frames, because
 * its scale changes over time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tessera/base/ScriptEngineManager.h"
#include "tessera/labels/LabelTTF.h"
#include "tessera/menus/Menu.h"
#include "tessera/menus/MenuItem.h"
#include "tessera/menus/MenuItemFont.h"
#include "tessera/menus/MenuItemLabel.h"
#include "tests/support/engine/ScopedAutoreleasePool.h"
#include "tests/tessera/menus/MenuTestSupport.h"

namespace {

using namespace tessera;

class MenuItemTest : public menu_test::MenuFixture {
protected:
    // The engine writes through a raw pointer to log, so it is uninstalled before the fixture and
    // its log are destroyed.
    void TearDown() override {
        ScriptEngineManager::getInstance()->setScriptEngine(nullptr);
        MenuFixture::TearDown();
    }
    // Several frames of 1/60 s.
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    std::vector<std::string> log;
    vorta::test::ScopedAutoreleasePool pool;
};

TEST_F(MenuItemTest, ActivateCallsTheCallbackThenTheScript) {
    MenuItem* plain = MenuItem::create();  // no callback, no script: nothing happens
    plain->activate();

    ScriptEngineManager::getInstance()->setScriptEngine(new menu_test::MenuScriptEngine(&log));
    MenuItem* scripted = MenuItem::create([this](Object* sender) {
        log.push_back("native:" + std::to_string(static_cast<Node*>(sender)->getTag()));
    });
    scripted->setTag(7);
    // With both present one activation logs two entries, native first. The disabled call adds
    // none, and the one after the callback is cleared adds script:7 alone, which makes three.
    scripted->activate();
    scripted->setEnabled(false);
    scripted->activate();  // disabled: ignored
    scripted->setEnabled(true);
    scripted->setCallback(nullptr);
    scripted->activate();
    EXPECT_EQ(log, (std::vector<std::string>{"native:7", "script:7", "script:7"}));

    // A callback that takes its item out of the menu: the item lives until the script was told.
    log.clear();
    Retained<Menu> menu(Menu::create());
    // The callback captures a plain pointer: with a Retained one the menu would own the item and
    // the item's callback the menu, so neither would be freed.
    Menu* raw = menu;
    MenuItem* closing = MenuItem::create([raw](Object* sender) { raw->removeChild(static_cast<Node*>(sender)); });
    closing->setTag(9);
    menu->addChild(closing);
    // Draining gives up the pool's references, so the menu's child reference is what keeps the
    // item alive. The callback then drops it, and reading tag 9 afterwards works only if activate
    // holds the item itself.
    pool.drain();
    closing->activate();
    EXPECT_EQ(log, (std::vector<std::string>{"script:9"}));
}

TEST_F(MenuItemTest, RectFollowsPositionAnchorAndSize) {
    MenuItem* item = MenuItem::create();
    item->setContentSize(Size(100, 40));
    item->setPosition(Point(10, 20));
    // The item is anchored at its middle: x = 10 - 100 / 2 = -40 and y = 20 - 40 / 2 = 0.
    EXPECT_TRUE(item->rect().equals(Rect(-40, 0, 100, 40)));
}

TEST_F(MenuItemTest, LabelZoomKeepsTheRestingScaleAndSnapsBackOnActivate) {
    MenuItemLabel* item = MenuItemLabel::create(LabelTTF::create("Go", "Helvetica", 20),
                                                [this](Object* sender) {
                                                    log.push_back("scale " + std::to_string(
                                                                                 static_cast<Node*>(sender)->getScale()));
                                                });
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->getContentSize().equals(item->getLabel()->getContentSize()));
    EXPECT_EQ(item->getLabel()->getAnchorPoint(), Point(0, 0));
    item->setScale(2);
    // The zoom is an action, so the item has to be in a running scene for frames to advance it.
    // Three frames are 0.05 s, still short of 2 x 1.2 = 2.4; eight are about 0.13 s, enough to
    // arrive.
    runScene(item);

    item->selected();
    frames(3);
    EXPECT_GT(item->getScale(), 2.0f);
    EXPECT_LT(item->getScale(), 2.4f);
    frames(5);
    EXPECT_FLOAT_EQ(item->getScale(), 2.4f);
    item->unselected();  // sliding off: shrinking
    frames(2);
    EXPECT_LT(item->getScale(), 2.4f);
    item->selected();  // back on during the shrink: to 2.4 again, not 2.88
    frames(8);
    EXPECT_FLOAT_EQ(item->getScale(), 2.4f);
    item->unselected();
    item->activate();  // lifting the finger: snaps to 2 before the callback
    // The unselected call had started another shrink; left running, it would go on changing the
    // scale after the snap.
    EXPECT_EQ(item->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"scale 2.000000"}));
}

TEST_F(MenuItemTest, DisabledLabelShowsTheDisabledColour) {
    LabelTTF* label = LabelTTF::create("Go", "Helvetica", 20);
    label->setColor(Color3B(255, 0, 0));
    MenuItemLabel* item = MenuItemLabel::create(label);
    item->setEnabled(false);
    EXPECT_EQ(label->getColor(), Color3B(126, 126, 126));
    // Saving the colour again here would store the grey 126, and enabling would then restore grey
    // instead of red.
    item->setEnabled(false);  // unchanged: the backup stays red
    item->selected();         // a disabled item does not zoom
    EXPECT_EQ(item->getNumberOfRunningActions(), 0u);
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), Color3B(255, 0, 0));

    item->setString("A much longer text");
    EXPECT_TRUE(item->getContentSize().equals(label->getContentSize()));
    LabelTTF* other = LabelTTF::create("B", "Helvetica", 20);
    item->setLabel(other);
    EXPECT_EQ(label->getParent(), nullptr);
    EXPECT_EQ(other->getParent(), item);
    item->setLabel(other);  // the label already shown stays
    EXPECT_EQ(other->getParent(), item);
    EXPECT_EQ(item->getChildrenCount(), 1u);
}

TEST_F(MenuItemTest, FontDefaultsApplyToLaterItemsOnly) {
    EXPECT_STREQ(MenuItemFont::getFontName(), "Marker Felt");
    EXPECT_EQ(MenuItemFont::getFontSize(), 32u);
    MenuItemFont* before = MenuItemFont::create("Retry");
    MenuItemFont::setFontSize(48);
    MenuItemFont* after = MenuItemFont::create("Retry");
    // The defaults are shared by the whole process, so 32 is put back for tests that run later.
    // The item made in between keeps its 48.
    MenuItemFont::setFontSize(32);

    auto* early = static_cast<LabelTTF*>(before->getLabel());
    auto* late = static_cast<LabelTTF*>(after->getLabel());
    EXPECT_EQ(before->getFontSizeObj(), 32u);
    EXPECT_FLOAT_EQ(early->getFontSize(), 32);
    EXPECT_EQ(after->getFontSizeObj(), 48u);
    EXPECT_FLOAT_EQ(late->getFontSize(), 48);
    EXPECT_STREQ(late->getFontName(), "Marker Felt");
    EXPECT_STREQ(after->getFontNameObj(), "Marker Felt");

    // Changing an item's own font rebuilds its label with the same text.
    before->setFontSizeObj(20);
    auto* rebuilt = static_cast<LabelTTF*>(before->getLabel());
    EXPECT_NE(rebuilt, early);
    EXPECT_STREQ(rebuilt->getString(), "Retry");
    EXPECT_FLOAT_EQ(rebuilt->getFontSize(), 20);
    before->setFontNameObj("DejaVu Sans");
    EXPECT_STREQ(static_cast<LabelTTF*>(before->getLabel())->getFontName(), "DejaVu Sans");
    EXPECT_EQ(before->getChildrenCount(), 1u);
}

}  // namespace
