// The button: its defaults, the layout around the title, every control event a touch sequence
// sends through the dispatcher, per-state titles, colours and backgrounds (read back from the
// frame), the zoom while pressed and the refusal under a hidden parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/GUI/control/ControlButton.h"
#include "extensions/GUI/control/Scale9Sprite.h"
#include "tessera/base/String.h"
#include "tessera/labels/LabelProtocol.h"
#include "tessera/labels/LabelTTF.h"
#include "tessera/scene/NodeRGBA.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tests/extensions/gui/GuiTestSupport.h"

using namespace tessera;
using namespace tessera::extension;
using sprite_test::Rgba;

namespace {

// A title node of a fixed size that shows text and has a colour, like a label of that size.
class FixedSizeLabel : public NodeRGBA, public LabelProtocol {
public:
    // The size is set before create() calls init(), so the layout sums in the tests depend on
    // init() leaving the content size alone.
    explicit FixedSizeLabel(Size size) { setContentSize(size); }
    // The label comes back autoreleased, so a caller must hand it to a button or retain it before
    // the pool drains.
    static FixedSizeLabel* create(Size size) {
        auto* label = new FixedSizeLabel(size);
        label->init();
        label->autorelease();
        return label;
    }
    // Null is stored as an empty text, so getString() can return a valid string at any time.
    void setString(const char* text) override { _text = text ? text : ""; }
    const char* getString() const override { return _text.c_str(); }

private:
    std::string _text;
};

// Keeps only the event numbers, in order of arrival. The sender is dropped, so a recorder shared
// by two buttons could not tell them apart.
class ButtonEvents : public Object {
public:
    void onEvent(Object*, int event) { events.push_back(event); }
    std::vector<int> events;
};

class ControlButtonTest : public gui_test::GuiFixture {
protected:
    // A 100 x 20 title over a blue background at the centre of the screen, running, with every
    // event recorded.
    ControlButton* runButton() {
        ControlButton* button =
            ControlButton::create(FixedSizeLabel::create(Size(100, 20)), gui_test::solidBackground({0, 0, 255, 255}));
        button->setPosition(Point(320, 480));
        // 0x1FF sets bits 0 to 8, which registers the recorder once for each of nine events. An
        // event outside the mask would be missing from the recorded order.
        button->addTargetWithActionForControlEvents(recorder, cccontrol_selector(ButtonEvents::onEvent), 0x1FF);
        runScene(button);
        return button;
    }
    Retained<ButtonEvents> recorder = adoptRetained(new ButtonEvents());
};

// The two factories choose different fonts: without arguments the title is Helvetica 12, with only
// a background it is Arial 30. The casts yield null if the title is not a LabelTTF, hence the
// assertions before each use.
TEST_F(ControlButtonTest, DefaultTitleFonts) {
    auto* plain = dynamic_cast<LabelTTF*>(ControlButton::create()->getTitleLabel());
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain->getFontName(), "Helvetica");
    EXPECT_EQ(plain->getFontSize(), 12);
    EXPECT_STREQ(plain->getString(), "");
    auto* withBackground = dynamic_cast<LabelTTF*>(ControlButton::create(Scale9Sprite::create())->getTitleLabel());
    ASSERT_NE(withBackground, nullptr);
    EXPECT_STREQ(withBackground->getFontName(), "Arial");
    EXPECT_EQ(withBackground->getFontSize(), 30);
}

TEST_F(ControlButtonTest, BackgroundWrapsTheTitleWithMarginsOrTakesThePreferredSize) {
    ControlButton* button = ControlButton::create(FixedSizeLabel::create(Size(100, 20)), Scale9Sprite::create());
    // The default margins are 8 and 2 on each side: 100 + 2 * 8 = 116 and 20 + 2 * 2 = 24.
    EXPECT_SIZE_EQ(button->getBackgroundSprite()->getContentSize(), 116, 24);
    EXPECT_SIZE_EQ(button->getContentSize(), 116, 24);
    EXPECT_TRUE(button->doesAdjustBackgroundImage());

    // A zero in one dimension means the title's own size there, without margins, so the width is
    // 100 and not 116. Any preferred size other than zero also turns the adjusting off.
    button->setPreferredSize(Size(0, 50));
    EXPECT_FALSE(button->doesAdjustBackgroundImage());
    EXPECT_SIZE_EQ(button->getBackgroundSprite()->getContentSize(), 100, 50);
    EXPECT_SIZE_EQ(button->getContentSize(), 100, 50);

    // A preferred size of zero returns to wrapping the title, now with the new margins: 100 + 2 *
    // 20 = 140 and 20 + 2 * 10 = 40.
    button->setMargins(20, 10);
    button->setPreferredSize(Size::ZERO);
    EXPECT_SIZE_EQ(button->getBackgroundSprite()->getContentSize(), 140, 40);
}

struct TouchStep {
    char phase;  // b(egan), m(oved), e(nded), c(ancelled)
    float y;     // x is the button's centre; 480 is inside, 600 outside
};
struct EventCase {
    const char* name;
    std::vector<TouchStep> steps;
    std::vector<int> events;
};

TEST_F(ControlButtonTest, TouchesSendEveryControlEventInOrder) {
    constexpr float in = 480;
    constexpr float out = 600;
    // Each move is judged against the one before it: the first step outside is DRAG_EXIT, a
    // further one DRAG_OUTSIDE, and the first step back in DRAG_ENTER. A touch that begins outside
    // is never taken up, so its later move and end inside send nothing.
    const EventCase cases[] = {
        {"drag out and back, up inside",
         {{'b', in}, {'m', in}, {'m', out}, {'m', out}, {'m', in}, {'e', in}},
         {Control::TOUCH_DOWN, Control::DRAG_INSIDE, Control::DRAG_EXIT, Control::DRAG_OUTSIDE, Control::DRAG_ENTER,
          Control::TOUCH_UP_INSIDE}},
        {"leave and end outside",
         {{'b', in}, {'m', out}, {'m', out}, {'e', out}},
         {Control::TOUCH_DOWN, Control::DRAG_EXIT, Control::DRAG_OUTSIDE, Control::TOUCH_UP_OUTSIDE}},
        {"cancelled", {{'b', in}, {'c', in}}, {Control::TOUCH_DOWN, Control::TOUCH_CANCEL}},
        {"begun outside", {{'b', out}, {'m', in}, {'e', in}}, {}},
    };
    // One button serves all the cases, so each must leave it released and NORMAL, or the next
    // would start from the wrong state. It is 24 high around y = 480, so it covers 468 to 492 and
    // y = 600 stays outside even while it is zoomed.
    ControlButton* button = runButton();
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->events.clear();
        for (const TouchStep& step : c.steps) {
            switch (step.phase) {
                case 'b':
                    began(320, step.y);
                    break;
                case 'm':
                    moved(320, step.y);
                    break;
                case 'e':
                    ended(320, step.y);
                    break;
                // Stands for 'c', but a mistyped phase would also end up here as a cancel.
                default:
                    cancelled(320, step.y);
                    break;
            }
        }
        EXPECT_EQ(recorder->events, c.events);
        EXPECT_FALSE(button->isPushed());
        EXPECT_EQ(button->getState(), Control::NORMAL);
    }
}

TEST_F(ControlButtonTest, EachStateShowsItsOwnTitleColourAndBackground) {
    ControlButton* button =
        ControlButton::create(LabelTTF::create("Play", "Arial", 20), gui_test::solidBackground({0, 0, 255, 255}));
    // The fixed size keeps the background 200 wide whatever the title's width. The button then
    // spans x = 220 to 420, and the pixel read at 320 - 90 = 230 lies near its left edge, clear of
    // the centred title.
    button->setPreferredSize(Size(200, 60));
    button->setPosition(Point(320, 480));
    Scale9Sprite* pressed = gui_test::solidBackground({0, 255, 0, 255});
    button->setBackgroundSpriteForState(pressed, Control::HIGHLIGHTED);
    button->setTitleForState(String::create("Pressed"), Control::HIGHLIGHTED);
    button->setTitleColorForState(Color3B(255, 0, 0), Control::HIGHLIGHTED);
    auto* label = static_cast<LabelTTF*>(button->getTitleLabel());
    runScene(button);

    // Another state's title changes nothing shown until that state is current.
    EXPECT_STREQ(label->getString(), "Play");
    EXPECT_TRUE(glPixelNear(320 - 90, 480, {0, 0, 255, 255}));

    began(320, 480);
    frame();
    EXPECT_STREQ(label->getString(), "Pressed");
    EXPECT_EQ(label->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(button->getBackgroundSprite(), pressed);
    EXPECT_TRUE(pressed->isVisible());
    // The pressed background was given after the preferred size was set and still has to take it,
    // or the button would change size when touched.
    EXPECT_SIZE_EQ(pressed->getContentSize(), 200, 60);
    EXPECT_TRUE(glPixelNear(320 - 90, 480, {0, 255, 0, 255}));

    ended(320, 480);
    frame();
    EXPECT_STREQ(label->getString(), "Play");
    // No colour was given for NORMAL, so the label must fall back to white rather than keep the
    // red of the highlight.
    EXPECT_EQ(label->getColor(), Color3B::WHITE);
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_TRUE(glPixelNear(320 - 90, 480, {0, 0, 255, 255}));
}

TEST_F(ControlButtonTest, PressingZoomsUnlessSelected) {
    ControlButton* button = runButton();
    began(320, 480);
    // The zoom is an action that advances with the frames, so the scale is read only after five of
    // them, when it has reached its end value.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FLOAT_EQ(button->getScale(), 1.1f);
    ended(320, 480);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);

    // Selection suppresses only the zoom: the touch still highlights the button, which shows that
    // the unchanged scale does not come from a refused touch.
    button->setSelected(true);
    began(320, 480);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    ended(320, 480);
}

TEST_F(ControlButtonTest, AHiddenAncestorOrADisabledButtonRefusesTouches) {
    ControlButton* button = ControlButton::create(FixedSizeLabel::create(Size(100, 20)), Scale9Sprite::create());
    button->setPosition(Point(320, 480));
    button->addTargetWithActionForControlEvents(recorder, cccontrol_selector(ButtonEvents::onEvent), 0x1FF);
    Node* parent = Node::create();
    parent->addChild(button);
    runScene(parent);
    // The button itself stays visible and enabled here, so only the walk up its ancestors can
    // refuse the touch.
    parent->setVisible(false);
    began(320, 480);
    ended(320, 480);
    EXPECT_TRUE(recorder->events.empty());

    // With the parent shown again, the disabled state is the one remaining reason to refuse, so
    // each cause is tested alone.
    parent->setVisible(true);
    button->setEnabled(false);
    began(320, 480);
    ended(320, 480);
    EXPECT_TRUE(recorder->events.empty());
    // The same tap now gets through, which proves that the empty logs above came from the refusals
    // and not from a missed position or a missing registration.
    button->setEnabled(true);
    began(320, 480);
    ended(320, 480);
    EXPECT_EQ(recorder->events, (std::vector<int>{Control::TOUCH_DOWN, Control::TOUCH_UP_INSIDE}));
}

}  // namespace

namespace {

// The label or background a state holds, given to that state again, stays the button's (the
// sanitizer build sees any use of a freed one).
TEST_F(ControlButtonTest, ALabelOrBackgroundGivenAgainToItsStateIsKept) {
    ControlButton* button = ControlButton::create(FixedSizeLabel::create(Size(100, 20)),
                                                  gui_test::solidBackground({0, 0, 255, 255}));
    button->setPosition(Point(320, 480));
    runScene(button);
    frame();
    // The second round hands over objects that have already been through the setters once, so a
    // hold lost in the first round shows up here.
    for (int round = 0; round < 2; ++round) {
        Node* label = button->getTitleLabelForState(Control::NORMAL);
        Scale9Sprite* background = button->getBackgroundSpriteForState(Control::NORMAL);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(background, nullptr);
        // The pointers are borrowed without a retain. A setter that let go of the old object
        // before holding the new one could free the very label it was given.
        button->setTitleLabelForState(label, Control::NORMAL);
        button->setBackgroundSpriteForState(background, Control::NORMAL);
        frame();
        EXPECT_EQ(button->getTitleLabelForState(Control::NORMAL), label);
        EXPECT_EQ(label->getParent(), button);
        EXPECT_EQ(button->getBackgroundSpriteForState(Control::NORMAL), background);
        EXPECT_EQ(background->getParent(), button);
        // The background is 116 wide and covers x = 262 to 378, so 320 - 45 = 275 is inside it.
        // The title overlaps that point, but FixedSizeLabel adds no drawing of its own.
        EXPECT_TRUE(glPixelNear(320 - 45, 480, {0, 0, 255, 255}));
    }
}

}  // namespace
