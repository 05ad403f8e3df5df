// The node loaders as a whole document applies them: every property type the loaders read, the
// node tree, outlets, callbacks and custom properties, embedded documents and their overridable
// properties, and the lists a script-controlled document collects.
#include "extensions/CCBReader/CCBFileLoader.h"
#include "extensions/CCBReader/CCBValue.h"
#include "extensions/CCBReader/SpriteLoaders.h"
#include "extensions/GUI/control/ControlButton.h"
#include "extensions/GUI/control/Scale9Sprite.h"
#include "extensions/GUI/scrollview/ScrollView.h"
#include "tessera/base/Array.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/String.h"
#include "tessera/labels/LabelBMFont.h"
#include "tessera/labels/LabelTTF.h"
#include "tessera/layers/LayerColor.h"
#include "tessera/layers/LayerGradient.h"
#include "tessera/menus/Menu.h"
#include "tessera/menus/MenuItemImage.h"
#include "tessera/particles/ParticleSystemQuad.h"
#include "tessera/platform/FontDefinition.h"
#include "tessera/sprites/AnimationCache.h"
#include "tessera/sprites/Sprite.h"
#include "tests/extensions/ccb/CCBTestSupport.h"

namespace ccb_test {
namespace {

using tessera::Node;

// The argument is copied into p_ once, so an expression with a call in it runs a single time
// although both coordinates are compared. The do/while (0) makes the macro one statement that
// takes its own semicolon. The argument must not itself name p_, since the copy would then refer
// to itself.
#define EXPECT_POINT(p, px, py)           \
    do {                                  \
        const tessera::Point p_ = (p);    \
        EXPECT_FLOAT_EQ(p_.x, (px));      \
        EXPECT_FLOAT_EQ(p_.y, (py));      \
    } while (0)
// Works as EXPECT_POINT does, with one evaluation of the argument. EXPECT_FLOAT_EQ compares as
// floats within a few units in the last place, so whole numbers can be passed for the expected
// width and height.
#define EXPECT_SIZE(s, w, h)                \
    do {                                    \
        const tessera::Size s_ = (s);       \
        EXPECT_FLOAT_EQ(s_.width, (w));     \
        EXPECT_FLOAT_EQ(s_.height, (h));    \
    } while (0)

// Checks the dynamic type and hands back the typed pointer in one step. A mismatch is recorded
// with EXPECT because the fatal ASSERT form returns without a value and so can't be used in a
// function that returns one.
template <class T>
T* as(Node* node) {
    auto* typed = dynamic_cast<T*>(node);
    EXPECT_NE(typed, nullptr);
    return typed;
}

// Each test gets its own freshly read "scene" tree, so a test may activate items or change nodes
// without affecting another. Tests refer to nodes by their index under the root, which ties them
// to the order of the records in the document.
class CCBLoaderTest : public CCBFixture {
protected:
    // The base fixture comes first because read() needs its library and owner. A fatal failure
    // here makes GoogleTest skip the test body, so the bodies can use root, and children 0 to 14,
    // without checking again.
    void SetUp() override {
        CCBFixture::SetUp();
        // The capture has to start before the read: the messages the tests look for are logged
        // while the document loads, not while the test body runs.
        log = std::make_unique<vorta::test::ScopedLogCapture>();
        root = read("scene");
        ASSERT_NE(root, nullptr) << log->text();
        ASSERT_EQ(root->getChildrenCount(), 15u);
    }
    // Undoes SetUp in reverse: the capture ends before the base fixture cleans up and releases the
    // trees.
    void TearDown() override {
        log.reset();
        CCBFixture::TearDown();
    }
    std::unique_ptr<vorta::test::ScopedLogCapture> log;
    // Not an owning pointer. read() puts the tree in the fixture's roots list, which keeps it
    // alive until CCBFixture::TearDown clears that list.
    Node* root = nullptr;
};

TEST_F(CCBLoaderTest, TheRootAndTheSpriteTakeTheirProperties) {
    auto* layer = as<tessera::Layer>(root);
    EXPECT_SIZE(layer->getContentSize(), 200, 100);  // percent of the 200 x 100 parent
    EXPECT_POINT(layer->getAnchorPoint(), 0, 0);
    EXPECT_EQ(layer->getTag(), 7);
    EXPECT_TRUE(layer->isTouchEnabled());
    // A property that a loader doesn't take is logged by name, as 'tint' is in the next test, so
    // the absence of this name shows that it raised no such message.
    EXPECT_FALSE(log->contains("isMouseEnabled")) << log->text();

    auto* sprite = as<tessera::Sprite>(child(root, 0));
    // Percent positions are truncated towards zero: 200 * 33.7 % and 100 * -33.7 %.
    EXPECT_POINT(sprite->getPosition(), 67, -33);
    EXPECT_EQ(sprite->getTextureRect().size.width, 8);
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_FALSE(sprite->isFlipY());
    EXPECT_EQ(sprite->getColor(), tessera::Color3B(10, 20, 30));
    EXPECT_EQ(sprite->getBlendFunc(), (tessera::BlendFunc{770, 771}));
    // This is the value at the default resolution scale of 1. The resolution scale test reads the
    // same sprite at scale 2 and expects 3.
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 45);
    EXPECT_FLOAT_EQ(sprite->getSkewY(), 10);
    EXPECT_EQ(owner->outlets["sprite"], sprite);
    // For this outlet the target is the owner itself. Compare the "custom" outlet further down,
    // which reaches the same owner with the document root as its target.
    EXPECT_EQ(owner->outletTargets["sprite"], owner.get());
    // The plain document auto-played "idle": the animated opacity is at its first keyframe, the
    // document's own value is kept as the base value.
    CCBAnimationManager* manager = managerOf(root);
    ASSERT_NE(manager, nullptr);
    EXPECT_STREQ(manager->getRunningSequenceName(), "idle");
    EXPECT_EQ(sprite->getOpacity(), 10);
    // The cast gives null both for a missing base value and for one of another type, so the
    // assertion below covers both. The two numbers must differ to prove anything: 10 is what the
    // timeline shows now, 128 what the document stored for the node.
    auto* base = dynamic_cast<CCBValue*>(manager->getBaseValue(sprite, "opacity"));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->getByteValue(), 128);
}

TEST_F(CCBLoaderTest, LabelsLayersAndMenus) {
    auto* ttf = as<tessera::LabelTTF>(child(root, 1));
    EXPECT_STREQ(ttf->getFontName(), "DejaVu Sans");
    EXPECT_STREQ(ttf->getString(), "Hello");
    EXPECT_FLOAT_EQ(ttf->getFontSize(), 12);
    EXPECT_EQ(ttf->getHorizontalAlignment(), tessera::TextHAlignment::CENTER);
    EXPECT_SIZE(ttf->getDimensions(), 50, 20);
    EXPECT_EQ(ttf->getColor(), tessera::Color3B(255, 0, 0));
    // An unknown property costs only a log line. The read goes on past it, as the nodes that
    // follow in the tree show.
    EXPECT_TRUE(log->contains("Unexpected property: 'tint'!")) << log->text();

    auto* bm = as<tessera::LabelBMFont>(child(root, 2));
    // Only the end of the path is compared, so the test doesn't depend on the directory the font
    // was found in.
    EXPECT_TRUE(CCBReader::endsWith(bm->getFntFile(), "blocks.fnt"));
    EXPECT_STREQ(bm->getString(), "AB");
    EXPECT_EQ(bm->getOpacity(), 200);

    auto* color = as<tessera::LayerColor>(child(root, 3));
    EXPECT_EQ(color->getColor(), tessera::Color3B(0, 0, 255));
    EXPECT_EQ(color->getOpacity(), 100);
    EXPECT_EQ(color->getBlendFunc(), (tessera::BlendFunc{1, 0}));
    // The parent size passed to the read is 200 x 100, so the layer comes out 10 smaller each way:
    // 200 - 10 = 190 and 100 - 10 = 90.
    EXPECT_SIZE(color->getContentSize(), 190, 90);  // relative to the container

    auto* gradient = as<tessera::LayerGradient>(child(root, 4));
    EXPECT_EQ(gradient->getStartColor(), tessera::Color3B(255, 0, 0));
    EXPECT_EQ(gradient->getEndColor(), tessera::Color3B(0, 255, 0));
    EXPECT_EQ(gradient->getStartOpacity(), 50);
    EXPECT_EQ(gradient->getEndOpacity(), 60);
    EXPECT_POINT(gradient->getVector(), 0, -1);

    auto* menu = as<tessera::Menu>(child(root, 5));
    auto* item = as<tessera::MenuItemImage>(child(menu, 0));
    EXPECT_NE(item->getNormalImage(), nullptr);
    EXPECT_NE(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);  // an empty file name is no frame
    EXPECT_FALSE(item->isEnabled());
    item->activate();  // disabled: nothing
    item->setEnabled(true);
    item->activate();
    // Comparing the whole list shows two things: the activation while disabled added no entry, and
    // the one after enabling passed a sender that wasn't null, since TestOwner records a plain
    // "onMenu" otherwise.
    EXPECT_EQ(owner->calls, std::vector<std::string>{"onMenu(sender)"});
}

TEST_F(CCBLoaderTest, GuiExtensionsAndParticles) {
    auto* button = as<ControlButton>(child(root, 6));
    ASSERT_NE(button->getTitleForState(Control::NORMAL), nullptr);
    EXPECT_EQ(button->getTitleForState(Control::NORMAL)->getString(), "OK");
    // "title|3" is the disabled state (4).
    ASSERT_NE(button->getTitleForState(Control::DISABLED), nullptr);
    EXPECT_EQ(button->getTitleForState(Control::DISABLED)->getString(), "Off");
    EXPECT_EQ(button->getTitleColorForState(Control::HIGHLIGHTED), tessera::Color3B(1, 2, 3));
    EXPECT_SIZE(button->getPreferredSize(), 80, 30);
    EXPECT_FALSE(button->getZoomOnTouchDown());
    button->sendActionsForControlEvents(Control::TOUCH_UP_INSIDE);
    // TestOwner::onButton appends the event number it receives, so the 32 shows that the event
    // that was sent reaches the handler as its argument.
    EXPECT_EQ(owner->calls, std::vector<std::string>{"onButton 32"});

    auto* nine = as<Scale9Sprite>(child(root, 7));
    EXPECT_SIZE(nine->getPreferredSize(), 40, 40);
    EXPECT_FLOAT_EQ(nine->getInsetLeft(), 2);
    EXPECT_EQ(nine->getColor(), tessera::Color3B(9, 8, 7));
    EXPECT_EQ(nine->getOpacity(), 99);

    auto* scroll = as<ScrollView>(child(root, 8));
    EXPECT_SIZE(scroll->getViewSize(), 50, 50);
    EXPECT_TRUE(scroll->isClippingToBounds());
    EXPECT_FALSE(scroll->isBounceable());
    EXPECT_EQ(scroll->getDirection(), ScrollView::Direction::VERTICAL);
    ASSERT_NE(scroll->getContainer(), nullptr);
    // The document embedded in the scroll view becomes its container, and its size is the embedded
    // root's own, not the 50 x 50 of the view.
    EXPECT_SIZE(scroll->getContainer()->getContentSize(), 20, 20);  // the embedded root

    auto* particles = as<tessera::ParticleSystemQuad>(child(root, 9));
    EXPECT_FLOAT_EQ(particles->getEmissionRate(), 10);
    EXPECT_EQ(particles->getTotalParticles(), 50u);
    EXPECT_FLOAT_EQ(particles->getLife(), 2);
    // A value with a variance fills two fields from one node: life is 2 and its variance 0.5.
    EXPECT_FLOAT_EQ(particles->getLifeVar(), 0.5f);
    EXPECT_FLOAT_EQ(particles->getStartColorVar().a, 0.25f);
    EXPECT_POINT(particles->getGravity(), 0, -10);
    EXPECT_EQ(particles->getBlendFunc(), (tessera::BlendFunc{770, 1}));
    EXPECT_NE(particles->getTexture(), nullptr);
}

TEST_F(CCBLoaderTest, EmbeddedDocumentsTakeThePlaceholdersPlaceAndOnlyTheExtrasTheyDeclare) {
    Node* inner = child(root, 10);
    // The placeholder must be gone from the tree, with the embedded root standing at the same
    // child index. The position and rotation checked below are therefore read from the embedded
    // root itself.
    EXPECT_EQ(dynamic_cast<CCBFile*>(inner), nullptr);
    EXPECT_SIZE(inner->getContentSize(), 20, 20);
    EXPECT_POINT(inner->getPosition(), 10, 20);
    EXPECT_FLOAT_EQ(inner->getRotation(), 30);
    EXPECT_POINT(inner->getAnchorPoint(), 1, 1);  // declared by the embedded root
    EXPECT_FLOAT_EQ(inner->getSkewX(), 0);        // not declared
    EXPECT_TRUE(inner->isVisible());
    // The embedded document has its own manager, which auto-played its sequence.
    CCBAnimationManager* innerManager = managerOf(inner);
    ASSERT_NE(innerManager, nullptr);
    EXPECT_NE(innerManager, managerOf(root));
    EXPECT_STREQ(innerManager->getRunningSequenceName(), "spin");
    // An outlet inside the embedded document still reaches the owner given to the outer read,
    // although the two documents have separate animation managers.
    EXPECT_EQ(owner->outlets["innerSprite"], child(inner, 0));

    // A root that declares no extra properties receives none.
    EXPECT_POINT(child(root, 11)->getAnchorPoint(), 0, 0);

    // After the read no node keeps an extra-property list: user objects are managers or nothing.
    std::function<void(Node*)> check = [&](Node* node) {
        tessera::Object* user = node->getUserObject();
        EXPECT_TRUE(!user || dynamic_cast<CCBAnimationManager*>(user));
        // A node without children may return null here, so the loop condition tests the array
        // before asking for its count.
        tessera::Array* children = node->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            check(static_cast<Node*>(children->getObjectAtIndex(i)));
    };
    // Starting at the outer root also covers the embedded trees, since their roots are ordinary
    // children by now. The check is held in a std::function so that the lambda can call itself by
    // name.
    check(root);
}

TEST_F(CCBLoaderTest, CustomPropertiesPlatformsAndOddTypes) {
    // Custom properties of a node that is no assigner stay in its loader's dictionary, where every
    // later node of the class still finds them.
    NodeLoader* nodeLoader = library->getNodeLoader("CCNode");
    tessera::Dictionary* custom = nodeLoader->getCustomProperties();
    // Gives null for a missing name as well as for an entry that isn't a CCBValue.
    auto value = [&](const char* name) { return dynamic_cast<CCBValue*>(custom->objectForKey(std::string(name))); };
    ASSERT_NE(value("speed"), nullptr);
    EXPECT_FLOAT_EQ(value("speed")->getFloatValue(), 2.5f);
    EXPECT_EQ(value("lives")->getIntValue(), 3);
    EXPECT_TRUE(value("boss")->getBoolValue());
    EXPECT_STREQ(value("kind")->getStringValue(), "orc");
    // The root is no assigner: its outlet goes to the reader's assigner, the root as target.
    EXPECT_EQ(owner->outlets["custom"], child(root, 12));
    // The owner received the outlet, but the target is the root, unlike the "sprite" outlet, whose
    // target was the owner.
    EXPECT_EQ(owner->outletTargets["custom"], root);

    // Platform 2: read and not applied, except what the parse step sets at once.
    Node* other = child(root, 13);
    EXPECT_POINT(other->getPosition(), 5, 6);
    EXPECT_FLOAT_EQ(other->getScaleX(), 2);
    EXPECT_TRUE(other->isVisible());
    // A size of an unknown type is kept as read.
    EXPECT_SIZE(other->getContentSize(), 7, 7);
    EXPECT_TRUE(log->contains("Unknown CCB type.")) << log->text();
    EXPECT_TRUE(log->contains("Unexpected property: 'pointLock'!")) << log->text();
    EXPECT_TRUE(log->contains("Unexpected property: 'animation'!")) << log->text();
    // The animation is in the shared cache although the node reported 'animation' as unexpected:
    // reading the property fills the cache, whether or not a loader then takes the value.
    EXPECT_NE(tessera::AnimationCache::getInstance()->animationByName("blink"), nullptr);
    // A position of an unknown type is (0, 0).
    EXPECT_POINT(child(root, 14)->getPosition(), 0, 0);
}

TEST_F(CCBLoaderTest, TheResolutionScaleAndASecondLoaderForAName) {
    // The scale is a static setting, so it holds for every reader from here on. The tree from
    // SetUp was read before it, hence the second read. CCBFixture::TearDown sets it back to 1 for
    // the tests that follow.
    CCBReader::setResolutionScale(2);
    Node* scaled = read("scene");
    ASSERT_NE(scaled, nullptr);
    // The document's 1.5 times the resolution scale 2.
    EXPECT_FLOAT_EQ(child(scaled, 0)->getScaleX(), 3);
    EXPECT_FLOAT_EQ(child(scaled, 0)->getScaleY(), 3);

    NodeLoader* first = library->getNodeLoader("CCSprite");
    library->registerNodeLoader("CCSprite", SpriteLoader::loader());
    // The first registration of a name wins: a second loader for "CCSprite" leaves the existing
    // one in place. The pointer is taken beforehand so that the comparison can tell.
    EXPECT_EQ(library->getNodeLoader("CCSprite"), first);
    EXPECT_EQ(library->getNodeLoader("CCNothing"), nullptr);
}

// The plain fixture under another name, for tests that read documents of their own and have no use
// for "scene".
class CCBDocumentTest : public CCBFixture {};

TEST_F(CCBDocumentTest, ARootThatTakesPartGetsOutletsCustomPropertiesAndTheLoadedNotice) {
    // The cast succeeds only if the library created the root through TestRootLoader, which
    // CCBFixture registers under "TestRoot".
    auto* root = dynamic_cast<TestRoot*>(read("timeline", tessera::Size(200, 200)));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->outlets["mover"], child(root, 0));
    // The map is keyed by name, so this counts 25 different outlet names that reached the root.
    EXPECT_EQ(root->outlets.size(), 25u);
    // The count is asserted first because operator[] would insert an empty entry for a missing
    // name, and the next line would dereference it.
    ASSERT_EQ(root->custom.count("speed"), 1u);
    EXPECT_FLOAT_EQ(root->custom["speed"]->getFloatValue(), 1.5f);
    // One notice for the whole read, however many nodes the document holds.
    EXPECT_EQ(root->loadedNotices, 1);
    // Not auto-played: no sequence runs.
    EXPECT_EQ(managerOf(root)->getRunningSequenceName(), nullptr);
}

TEST_F(CCBDocumentTest, AScriptControlledDocumentCollectsItsListsAndDoesNotAutoPlay) {
    // The reader is kept in a variable, not hidden behind read(), because the owner lists checked
    // below belong to the reader. track() then does what read() would have done and keeps the root
    // until teardown.
    CCBReader* reader = newReader();
    Node* root = track(reader->readNodeGraphFromFile("jsdoc", nullptr, tessera::Size(100, 100)));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(reader->isJSControlled());
    CCBAnimationManager* manager = reader->getAnimationManager();
    EXPECT_EQ(manager->getDocumentControllerName(), "MainController");
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr);
    // The auto-play sequence is recorded in the manager but not started, so a null running name
    // and an id of 3 hold together.
    EXPECT_EQ(manager->getAutoPlaySequenceId(), 3);
    EXPECT_EQ(child(root, 1)->getUserObject(), nullptr);
    EXPECT_EQ(dynamic_cast<tessera::Sprite*>(child(root, 1))->getOpacity(), 77);

    // A null array yields an empty list, so a list that was never collected shows up as a failed
    // comparison.
    auto names = [](tessera::Array* array) {
        std::vector<std::string> out;
        for (unsigned int i = 0; array && i < array->count(); ++i)
            out.push_back(static_cast<tessera::String*>(array->getObjectAtIndex(i))->getString());
        return out;
    };
    EXPECT_EQ(names(manager->getDocumentOutletNames()), std::vector<std::string>{"docSprite"});
    // Names and nodes are parallel lists: the node at index 0 belongs to "docSprite", the name at
    // index 0.
    EXPECT_EQ(manager->getDocumentOutletNodes()->getObjectAtIndex(0), child(root, 0));
    EXPECT_EQ(names(manager->getDocumentCallbackNames()), std::vector<std::string>{"onDoc"});
    EXPECT_EQ(names(manager->getKeyframeCallbacks()), (std::vector<std::string>{"1:onIntro", "2:onOwner"}));
    EXPECT_EQ(names(reader->getOwnerOutletNames()), (std::vector<std::string>{"ownerSprite", "ownerItem"}));
    EXPECT_EQ(reader->getOwnerOutletNodes()->getObjectAtIndex(0), child(root, 1));
    EXPECT_EQ(names(reader->getOwnerCallbackNames()), (std::vector<std::string>{"onPlay:", "onTap"}));
    // The same pairing for callbacks: index 1 is "onTap", which belongs to the root's child 3.
    EXPECT_EQ(reader->getOwnerCallbackNodes()->getObjectAtIndex(1), child(root, 3));
    // Every document root with its manager, at the same index: the embedded one, then this one.
    ASSERT_EQ(reader->getNodesWithAnimationManagers()->count(), 2u);
    EXPECT_EQ(reader->getNodesWithAnimationManagers()->getObjectAtIndex(1), root);
    EXPECT_EQ(reader->getAnimationManagersForNodes()->getObjectAtIndex(1), manager);
    // The manager listed for the root, the one the reader returns and the root's user object are
    // one and the same.
    EXPECT_EQ(managerOf(root), manager);
}

}  // namespace
}  // namespace ccb_test
