/*
 * Checks menu items that show one of several child nodes depending on their state, and items built
 * from image files or a character map. Sprite items keep their looks as tagged children and switch
 * visibility, while a toggle has a single child and exchanges it when the index changes. In both,
 * the item's size comes from a look: the normal one, or the sub-item now selected. The tests call
 * the state methods directly instead of going through a menu, and they cover what happens when a
 * look, a file or the list of sub-items is missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tessera/base/Array.h"
#include "tessera/labels/LabelAtlas.h"
#include "tessera/menus/MenuItemAtlasFont.h"
#include "tessera/menus/MenuItemImage.h"
#include "tessera/menus/MenuItemSprite.h"
#include "tessera/menus/MenuItemToggle.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/sprites/Sprite.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/menus/MenuTestSupport.h"

namespace {

using namespace tessera;

class MenuItemSpriteTest : public menu_test::MenuFixture {
protected:
    // A plain node with a size is enough to serve as a look, since the item needs no more than its
    // size and visibility; no texture has to be loaded.
    Node* box(float width, float height) {
        Node* node = Node::create();
        node->setContentSize(Size(width, height));
        return node;
    }
};

TEST_F(MenuItemSpriteTest, LooksFollowSelectionAndEnabling) {
    Node* normal = box(60, 30);
    Node* selected = box(70, 35);
    MenuItemSprite* item = MenuItemSprite::create(normal, selected);
    ASSERT_NE(item, nullptr);
    // The size follows the normal look, not the larger selected one.
    EXPECT_TRUE(item->getContentSize().equals(Size(60, 30)));
    // The tag gives the role of a child: 1 for the normal look, 2 for the selected one.
    EXPECT_EQ(item->getChildByTag(1), normal);
    EXPECT_EQ(item->getChildByTag(2), selected);
    EXPECT_EQ(normal->getAnchorPoint(), Point(0, 0));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    item->selected();
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(selected->isVisible());
    item->unselected();
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    // No disabled look: disabling leaves the normal one visible.
    item->setEnabled(false);
    EXPECT_TRUE(normal->isVisible());
    Node* disabled = box(60, 30);
    // The item is already disabled, so the new look must replace the normal one at once, without
    // another state change.
    item->setDisabledImage(disabled);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(disabled->isVisible());
    item->setEnabled(true);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(disabled->isVisible());

    // The normal image, or the one already in the role, is never added twice.
    item->setSelectedImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    // Offering the normal node as the selected look was refused, so the role still has its old
    // node. The three children are one for each role.
    EXPECT_EQ(item->getSelectedImage(), selected);
    EXPECT_EQ(item->getChildrenCount(), 3u);
    // A null normal image keeps the item's size.
    item->setNormalImage(nullptr);
    EXPECT_EQ(item->getNormalImage(), nullptr);
    EXPECT_TRUE(item->getContentSize().equals(Size(60, 30)));
    item->selected();  // without a normal image only the flag changes
    EXPECT_TRUE(item->isSelected());
}

TEST_F(MenuItemSpriteTest, ImageItemLoadsFilesAndLeavesMissingOnesOut) {
    // The path is added first because the image is given by its bare file name.
    FileUtils::getInstance()->addSearchPath(vorta::test::fixturePath("labels").c_str());
    MenuItemImage* item = MenuItemImage::create("digits.png", "no-such-image.png");
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->getNormalImage(), nullptr);
    // A file that cannot be loaded leaves its role empty, and the item is created all the same.
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    EXPECT_TRUE(item->getContentSize().equals(item->getNormalImage()->getContentSize()));
    MenuItemImage* empty = MenuItemImage::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getNormalImage(), nullptr);
}

TEST_F(MenuItemSpriteTest, AtlasFontItemIsNullWithoutItsMap) {
    FileUtils::getInstance()->addSearchPath(vorta::test::fixturePath("labels").c_str());
    MenuItemAtlasFont* item = MenuItemAtlasFont::create("42", "digits.png", 16, 24, '0');
    ASSERT_NE(item, nullptr);
    // Two characters of 16 by 24 make the item 32 wide and 24 high.
    EXPECT_TRUE(item->getContentSize().equals(Size(32, 24)));
    EXPECT_NE(dynamic_cast<LabelAtlas*>(item->getLabel()), nullptr);
    // Without its map the whole item is refused, unlike the image item, which does without the
    // missing picture.
    EXPECT_EQ(MenuItemAtlasFont::create("42", "no-such-map.png", 16, 24, '0'), nullptr);
}

TEST_F(MenuItemSpriteTest, ToggleWrapsAndCallsBackWithTheNewIndex) {
    std::vector<unsigned> seen;
    MenuItemToggle* toggle = MenuItemToggle::create(MenuItem::create());
    // Together with the item given to create() this makes three sub-items; the next loop gives
    // them widths of 10, 20 and 30, so the size tells which one is shown.
    for (int i = 1; i < 3; ++i) toggle->addSubItem(MenuItem::create());
    for (unsigned i = 0; i < 3; ++i)
        static_cast<MenuItem*>(toggle->getSubItems()->getObjectAtIndex(i))->setContentSize(Size(10.0f * (i + 1), 20));
    // The index is read inside the callback, which shows that it has already changed when the
    // callback runs.
    toggle->setCallback([&seen](Object* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); });
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    toggle->setSelectedIndex(2);
    EXPECT_TRUE(toggle->getContentSize().equals(Size(30, 20)));
    // The shown item is centred in the toggle: half of 30 x 20 is (15, 10).
    EXPECT_EQ(toggle->getSelectedItem()->getPosition(), Point(15, 10));
    // Steps on to the next index and wraps at the end: (2 + 1) % 3 = 0.
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getChildByTag(kCurrentItemTag), toggle->getSubItems()->getObjectAtIndex(0));
    // The previous item was taken off, so the child count stays at one.
    EXPECT_EQ(toggle->getChildrenCount(), 1u);
    // One entry, from activate(); setting the index to 2 did not call back.
    EXPECT_EQ(seen, (std::vector<unsigned>{0}));
    toggle->setSelectedIndex(3);  // past the end: nothing
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    // The current index again does nothing, even after the shown child was removed.
    toggle->removeChildByTag(kCurrentItemTag, false);
    toggle->setSelectedIndex(0);
    EXPECT_EQ(toggle->getChildrenCount(), 0u);
    toggle->setEnabled(false);
    // Disabling the toggle is passed on to the selected sub-item, even though that one is no
    // longer its child.
    EXPECT_FALSE(toggle->getSelectedItem()->isEnabled());
    toggle->selected();
}

TEST_F(MenuItemSpriteTest, ToggleWithoutSubItemsDoesNothing) {
    MenuItemToggle* toggle = MenuItemToggle::create();
    int calls = 0;
    toggle->setCallback([&calls](Object*) { ++calls; });
    // With nothing to select, the index is a marker value rather than 0, so index 0 still counts
    // as a change once an item exists.
    EXPECT_EQ(toggle->getSelectedIndex(), kNoSubItem);
    EXPECT_EQ(toggle->getSelectedItem(), nullptr);
    toggle->activate();
    toggle->selected();
    toggle->unselected();
    // Without a sub-item, activate() does not reach the callback and selected() does not set the
    // flag.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(toggle->isSelected());
    toggle->setSelectedIndex(0);  // at the number of sub-items: nothing
    EXPECT_EQ(toggle->getSelectedIndex(), kNoSubItem);
    toggle->addSubItem(MenuItem::create());  // the shown item does not change
    EXPECT_EQ(toggle->getSelectedItem(), nullptr);
    // Index 0 is now below the number of sub-items and differs from the marker, so the item is
    // selected at last.
    toggle->setSelectedIndex(0);
    EXPECT_NE(toggle->getSelectedItem(), nullptr);
}

}  // namespace
