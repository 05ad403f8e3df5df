// The edit box on a recording implementation of its platform interface: how far it asks the view
// to move for the keyboard, which font settings it passes on, its stored values, the pressed
// background while held and the keyboard opened by a tap, and the keyboard closed on exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/GUI/control/Scale9Sprite.h"
#include "extensions/GUI/editbox/EditBox.h"
#include "tessera/input/IMERouter.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tests/extensions/gui/GuiTestSupport.h"

using namespace tessera;
using namespace tessera::extension;

namespace {

// Records every call that carries a value the box decides; keeps text like a text field.
class RecordingEditBoxImpl : public EditBoxImpl {
public:
    // The log is borrowed from the fixture, so it must outlive every box that still makes calls on
    // it.
    RecordingEditBoxImpl(EditBox* box, std::vector<std::string>* log) : EditBoxImpl(box), _log(log) {}

    // Returning true lets the box finish its creation. The line logged here is why the tests clear
    // the log after making a box.
    bool initWithSize(const Size& size) override {
        add("init " + std::to_string(static_cast<int>(size.width)) + "x" +
            std::to_string(static_cast<int>(size.height)));
        return true;
    }
    void setFont(const char* name, int size) override { add("font " + std::string(name) + " " + std::to_string(size)); }
    void setFontColor(const Color3B&) override { add("fontColor"); }
    void setPlaceholderFont(const char* name, int size) override {
        add("placeholderFont " + std::string(name) + " " + std::to_string(size));
    }
    void setPlaceholderFontColor(const Color3B&) override { add("placeholderFontColor"); }
    void setInputMode(int mode) override { add("inputMode " + std::to_string(mode)); }
    void setInputFlag(int flag) override { add("inputFlag " + std::to_string(flag)); }
    void setMaxLength(int length) override {
        _maxLength = length;
        add("maxLength " + std::to_string(length));
    }
    int getMaxLength() override { return _maxLength; }
    void setReturnType(int type) override { add("returnType " + std::to_string(type)); }
    bool isEditing() override { return false; }
    // Text is stored but not logged, so it never shows up in the expected logs. The pointer is
    // assigned directly, so the box has to keep null from getting this far.
    void setText(const char* text) override {
        _hasText = true;
        _text = text;
    }
    // Returns null until a text has been set, which is different from an empty text; the box has
    // to cope with both.
    const char* getText() override { return _hasText ? _text.c_str() : nullptr; }
    void setPlaceHolder(const char* text) override { add("placeholder " + std::string(text)); }
    // The duration is cut to four characters, so 0.25 is logged as "0.25" from "0.250000". The
    // distance is truncated to a whole number.
    void doAnimationWhenKeyboardMove(float duration, float distance) override {
        add("move " + std::to_string(duration).substr(0, 4) + " " + std::to_string(static_cast<int>(distance)));
    }
    void openKeyboard() override { add("open"); }
    void closeKeyboard() override { add("close"); }
    // Layout and drawing calls are accepted silently, so the logs hold only what the tests
    // compare.
    void setPosition(const Point&) override {}
    void setVisible(bool) override {}
    void setContentSize(const Size&) override {}
    void setAnchorPoint(const Point&) override {}
    void visit() override {}
    void onEnter() override {}

    // -1: the field is unlimited.
    int _maxLength = -1;

private:
    void add(const std::string& line) { _log->push_back(line); }
    std::vector<std::string>* _log;
    std::string _text;
    bool _hasText = false;
};

class EditBoxTest : public gui_test::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // The maker must be in place before a box is created, since the box gets its
        // implementation from it. The lambda captures the fixture, so TearDown() has to put the
        // previous maker back before the fixture is gone.
        previous = setEditBoxImplMaker([this](EditBox* box) { return new RecordingEditBoxImpl(box, &log); });
    }
    void TearDown() override {
        setEditBoxImplMaker(previous);
        GuiFixture::TearDown();
    }
    // A 200 x 40 box whose bottom edge is at y = 250.
    EditBox* box() {
        EditBox* b = EditBox::create(Size(200, 40), gui_test::solidBackground({0, 0, 255, 255}));
        b->setPosition(Point(320, 270));
        // Drops the lines logged during creation, so a test sees only the calls it causes itself.
        log.clear();
        return b;
    }
    // The keyboard slides up from just below the screen over its full width of 640, so whether it
    // covers a box depends on the height alone.
    static KeyboardMoveInfo keyboardUpTo(float top) {
        KeyboardMoveInfo info;
        info.begin = Rect(0, -top, 640, top);
        info.end = Rect(0, 0, 640, top);
        info.duration = 0.25f;
        return info;
    }

    std::vector<std::string> log;
    EditBoxImplMaker previous;
};

TEST_F(EditBoxTest, TheViewMovesOnlyForAKeyboardThatWouldCoverTheBox) {
    EditBox* b = box();
    // The box's bottom less the margin is 250 - 4 = 246. A keyboard reaching 240 stays below that,
    // so no move is asked for.
    KeyboardMoveInfo low = keyboardUpTo(240);
    IMERouter::getInstance()->routeKeyboardWillShow(low);
    EXPECT_TRUE(log.empty());

    // 300 - (250 - 4): the keyboard's top to the box's bottom less the margin.
    KeyboardMoveInfo high = keyboardUpTo(300);
    IMERouter::getInstance()->routeKeyboardWillShow(high);
    EXPECT_EQ(log, (std::vector<std::string>{"move 0.25 54"}));
    EXPECT_FLOAT_EQ(b->getAdjustHeight(), 54);
    // Each hide sends the stored height back negated. The height is not reset, so a second hide
    // asks for the same -54 again.
    IMERouter::getInstance()->routeKeyboardWillHide(high);
    IMERouter::getInstance()->routeKeyboardWillHide(high);
    EXPECT_EQ(log, (std::vector<std::string>{"move 0.25 54", "move 0.25 -54", "move 0.25 -54"}));
}

TEST_F(EditBoxTest, FontsArePassedOnOnlyOnceNameAndSizeAreBothKnown) {
    EditBox* b = box();
    // A name without a size is only remembered; the size that follows completes the pair and sends
    // "font Arial 18".
    b->setFontName("Arial");
    EXPECT_TRUE(log.empty());
    b->setFontSize(18);
    b->setPlaceholderFontName("Courier");
    b->setPlaceholderFontSize(20);
    b->setFont("Times", 9);
    // A null name is ignored together with its size, so no line with 11 follows.
    b->setFont(nullptr, 11);
    EXPECT_EQ(log, (std::vector<std::string>{"font Arial 18", "placeholderFont Courier 20", "font Times 9"}));

    log.clear();
    EditBox* other = box();
    // The reverse order: sizes alone pass nothing on, and the placeholder's name then releases its
    // pair. The text font still has no name, so it stays unsent.
    other->setFontSize(12);
    other->setPlaceholderFontSize(14);
    EXPECT_TRUE(log.empty());
    other->setPlaceholderFontName("Arial");
    EXPECT_EQ(log, (std::vector<std::string>{"placeholderFont Arial 14"}));
}

TEST_F(EditBoxTest, StoredValuesAndNullTexts) {
    EditBox* b = box();
    EXPECT_EQ(b->getMaxLength(), 0);
    // The box reports 0 before a limit is set but does not pass that 0 on, or the field would be
    // limited to no text at all.
    EXPECT_EQ(static_cast<RecordingEditBoxImpl*>(b->getImpl())->_maxLength, -1);
    // The implementation returns null at this point, and the box turns it into an empty string.
    EXPECT_STREQ(b->getText(), "");
    b->setText("hello");
    // Null leaves the stored text as it was instead of clearing it; the placeholder below follows
    // the same rule and logs no second line.
    b->setText(nullptr);
    EXPECT_STREQ(b->getText(), "hello");
    b->setPlaceHolder("name");
    b->setPlaceHolder(nullptr);
    EXPECT_STREQ(b->getPlaceHolder(), "name");
    b->setMaxLength(8);
    b->setInputMode(EditBox::InputMode::EMAIL_ADDRESS);
    b->setInputFlag(EditBox::InputFlag::PASSWORD);
    b->setReturnType(EditBox::KeyboardReturnType::GO);
    EXPECT_EQ(b->getMaxLength(), 8);
    EXPECT_EQ(log, (std::vector<std::string>{"placeholder name", "maxLength 8", "inputMode 1", "inputFlag 0",
                                             "returnType 4"}));
    EXPECT_FALSE(b->getZoomOnTouchDown());
    EXPECT_SIZE_EQ(b->getPreferredSize(), 200, 40);
}

TEST_F(EditBoxTest, HeldDownItShowsThePressedBackgroundAndATapOpensTheKeyboard) {
    Scale9Sprite* normal = gui_test::solidBackground({0, 0, 255, 255});
    Scale9Sprite* pressed = gui_test::solidBackground({0, 255, 0, 255});
    EditBox* b = EditBox::create(Size(200, 40), normal, pressed);
    // The normal background also serves the disabled state, although only two sprites were given.
    EXPECT_EQ(b->getBackgroundSpriteForState(Control::DISABLED), normal);
    b->setPosition(Point(320, 480));
    runScene(b);
    log.clear();
    EXPECT_TRUE(glPixelNear(320 - 90, 480, {0, 0, 255, 255}));

    began(320, 480);
    frame();
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(glPixelNear(320 - 90, 480, {0, 255, 0, 255}));
    // Pressing alone must not open the keyboard; that waits for the release inside the box.
    EXPECT_TRUE(log.empty());
    ended(320, 480);
    EXPECT_EQ(log, (std::vector<std::string>{"open"}));

    // A touch that ends outside opens nothing; leaving the scene closes the keyboard.
    log.clear();
    began(320, 480);
    // The box covers y = 460 to 500, so a release at 700 is outside and does not count as a tap.
    ended(320, 700);
    EXPECT_TRUE(log.empty());
    b->removeFromParentAndCleanup(true);
    EXPECT_EQ(log, (std::vector<std::string>{"close"}));
}

}  // namespace
