// The edit box over the view tree's text field on the platform view (a 320 x 480 point view at
// content scale 2 showing a 640 x 960 design): the field's frame and font, the labels inside the
// box, the maximum length in UTF-16 units, password bullets, and the view moved for the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/GUI/editbox/EditBox.h"
#include "extensions/GUI/editbox/EditBoxImplIOS.h"
#include "os/input/Keyboard.h"
#include "os/ui/Responder.h"
#include "os/ui/TextField.h"
#include "tessera/base/PoolManager.h"
#include "tessera/labels/LabelTTF.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tests/extensions/gui/GuiTestSupport.h"

using namespace tessera;
using namespace tessera::extension;

namespace {

class Reports final : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { log.push_back("began"); }
    void editBoxEditingDidEnd(EditBox*) override { log.push_back("ended"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { log.push_back("changed " + text); }
    void editBoxReturn(EditBox*) override { log.push_back("return"); }
    std::vector<std::string> log;
};

class EditBoxTextField : public gui_test::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        if (IsSkipped()) return;
        os::input::Keyboard::shared().reset();
        previous = setEditBoxImplMaker([](EditBox* box) { return new EditBoxImplIOS(box); });
        box = EditBox::create(Size(200, 40), gui_test::solidBackground({40, 40, 40, 255}));
        ASSERT_NE(box, nullptr);
        box->setPosition(Point(320, 480));
        box->setDelegate(&reports);
        runScene(box);
        impl = static_cast<EditBoxImplIOS*>(box->getImpl());
    }
    void TearDown() override {
        if (!IsSkipped()) {
            os::ui::Responder::dropFirstResponder();
            os::input::Keyboard::shared().reset();
            setEditBoxImplMaker(previous);
        }
        GuiFixture::TearDown();
    }
    EditBoxImplMaker previous;
    EditBox* box = nullptr;
    EditBoxImplIOS* impl = nullptr;
    Reports reports;
};

TEST_F(EditBoxTextField, TheFieldSitsOverTheBoxWithItsFontAndTheLabelsInsideIt) {
    ASSERT_NE(impl, nullptr);
    os::ui::TextField* field = impl->textField();
    // Design points at scale 1, halved for the retina view: 100 x 20 points, its font 26 / 2.
    EXPECT_EQ(field->bounds().size, (os::ui::Size{100, 20}));
    EXPECT_DOUBLE_EQ(field->font().size, 13);
    EXPECT_EQ(field->font().family, "");  // the system font's family
    // The box's top left, (220, 500) in design points, is (110, 230) on the 320 x 480 view.
    EXPECT_EQ(field->frame().origin, (os::ui::Point{110, 230}));
    // The text is kept 5 design points (2.5 view points) off the edges.
    EXPECT_EQ(field->textRectForBounds(field->bounds()), (os::ui::Rect(2.5, 2.5, 95, 15)));
    for (LabelTTF* label : {impl->textLabel(), impl->placeholderLabel()}) {
        EXPECT_FLOAT_EQ(label->getFontSize(), 26);
        EXPECT_FLOAT_EQ(label->getPosition().x, 5);
        EXPECT_FLOAT_EQ(label->getPosition().y, 20);
        EXPECT_EQ(label->getParent(), box);
        EXPECT_EQ(label->getZOrder(), 9999);
    }
    EXPECT_TRUE(field->isHidden());
    EXPECT_TRUE(impl->placeholderLabel()->isVisible());
    EXPECT_FALSE(impl->textLabel()->isVisible());
}

TEST_F(EditBoxTextField, TypingStopsAtTheMaximumLengthInUtf16UnitsAndTheDelegateHearsEachStep) {
    ASSERT_NE(impl, nullptr);
    box->setMaxLength(5);
    box->setText("abcd\U0001F600");  // six units already: only replacements that shorten it go in
    impl->openKeyboard();
    os::ui::TextField* field = impl->textField();
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->superview(), CCEAGLView::sharedEGLView()->uiView());
    EXPECT_TRUE(impl->isEditing());
    os::input::Keyboard::shared().typeText("e");
    EXPECT_EQ(box->getText(), std::string("abcd\U0001F600"));
    os::input::Keyboard::shared().backspace();
    os::input::Keyboard::shared().typeText("e");
    os::input::Keyboard::shared().typeText("f");
    EXPECT_EQ(box->getText(), std::string("abcde"));
    // Replacing one selected character keeps the length: accepted.
    field->setSelectedRange({0, 1});
    os::input::Keyboard::shared().typeText("x");
    EXPECT_EQ(box->getText(), std::string("xbcde"));
    // Return ends editing: the labels show the text again, and the delegate hears the end, then return.
    os::input::Keyboard::shared().pressReturn();
    EXPECT_FALSE(impl->isEditing());
    EXPECT_TRUE(field->isHidden());
    EXPECT_TRUE(impl->textLabel()->isVisible());
    EXPECT_FALSE(impl->placeholderLabel()->isVisible());
    EXPECT_STREQ(impl->textLabel()->getString(), "xbcde");
    EXPECT_EQ(reports.log, (std::vector<std::string>{"began", "changed abcd", "changed abcde", "changed xbcde",
                                                     "ended", "return"}));
}

TEST_F(EditBoxTextField, PasswordsShowABulletAByteAndTheReplacementCharacterIsDropped) {
    ASSERT_NE(impl, nullptr);
    box->setInputFlag(EditBox::InputFlag::PASSWORD);
    box->setText("pässw");  // five letters, six bytes
    EXPECT_STREQ(impl->textLabel()->getString(), "\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF");
    box->setInputFlag(EditBox::InputFlag::SENSITIVE);
    impl->textField()->setSecureTextEntry(false);
    box->setText("a\uFFFCb");
    EXPECT_EQ(box->getText(), std::string("ab"));
    // A text wider than the box is cut to its width less the margins.
    box->setText("a very long text that cannot fit into two hundred points");
    EXPECT_FLOAT_EQ(impl->textLabel()->getTextureRect().size.width, 190);
}

TEST_F(EditBoxTextField, OnlyAnEditingBoxMovesTheViewUpButAnyBoxBringsItBack) {
    ASSERT_NE(impl, nullptr);
    CCEAGLView* view = CCEAGLView::sharedEGLView();
    const Rect original = view->frame();
    impl->doAnimationWhenKeyboardMove(0.25f, 100);
    EXPECT_FLOAT_EQ(view->frame().origin.y, original.origin.y);
    impl->openKeyboard();
    // 100 design points at scale 1, halved for the retina view: 50 points up.
    impl->doAnimationWhenKeyboardMove(0.25f, 100);
    EXPECT_FLOAT_EQ(view->frame().origin.y, original.origin.y - 50);
    impl->closeKeyboard();
    EXPECT_EQ(impl->textField()->superview(), nullptr);
    impl->doAnimationWhenKeyboardMove(0.25f, -100);
    EXPECT_FLOAT_EQ(view->frame().origin.y, original.origin.y);
}

TEST_F(EditBoxTextField, ABoxDestroyedWhileEditingTakesItsFieldAwayAndReportsNothingMore) {
    // A box outside any scene (nothing closes its keyboard on exit), destroyed while it edits.
    EditBox* loose = EditBox::create(Size(200, 40), gui_test::solidBackground({40, 40, 40, 255}));
    ASSERT_NE(loose, nullptr);
    loose->retain();
    loose->setDelegate(&reports);
    auto* looseImpl = static_cast<EditBoxImplIOS*>(loose->getImpl());
    looseImpl->openKeyboard();
    os::input::Keyboard::shared().typeText("a");
    os::Ref<os::ui::TextField> field(looseImpl->textField());
    ASSERT_TRUE(field->isFirstResponder());
    reports.log.clear();
    loose->release();
    tessera::PoolManager::sharedPoolManager()->getCurrentPool()->clear();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->superview(), nullptr);
    EXPECT_FALSE(os::input::Keyboard::shared().isUp());
    EXPECT_TRUE(reports.log.empty());
}

// "Close the dialog on return": a delegate that removes its box (its only owner the scene) from
// either end callback. The box stays until the pool drains, then goes with its field.
TEST_F(EditBoxTextField, ABoxRemovedFromItsOwnEndCallbackLivesUntilTheCallbacksReturn) {
    class Closer final : public EditBoxDelegate {
    public:
        explicit Closer(bool onReturn) : onReturn(onReturn) {}
        void editBoxEditingDidEnd(EditBox* b) override {
            log.push_back("ended");
            if (!onReturn) b->removeFromParent();
        }
        void editBoxReturn(EditBox* b) override {
            log.push_back("return");
            if (onReturn) b->removeFromParent();
        }
        bool onReturn;
        std::vector<std::string> log;
    };
    for (bool onReturn : {false, true}) {
        SCOPED_TRACE(onReturn ? "editBoxReturn" : "editBoxEditingDidEnd");
        Closer closer(onReturn);
        EditBox* dialog = EditBox::create(Size(200, 40), gui_test::solidBackground({40, 40, 40, 255}));
        ASSERT_NE(dialog, nullptr);
        dialog->setPosition(Point(320, 300));
        dialog->setDelegate(&closer);
        box->getParent()->addChild(dialog);
        auto* dialogImpl = static_cast<EditBoxImplIOS*>(dialog->getImpl());
        dialogImpl->openKeyboard();
        os::input::Keyboard::shared().typeText("ok");
        os::Ref<os::ui::TextField> field(dialogImpl->textField());
        tessera::PoolManager::sharedPoolManager()->getCurrentPool()->clear();
        os::input::Keyboard::shared().pressReturn();
        EXPECT_EQ(closer.log, (std::vector<std::string>{"ended", "return"}));
        tessera::PoolManager::sharedPoolManager()->getCurrentPool()->clear();
        frame();
        EXPECT_FALSE(field->isFirstResponder());
        EXPECT_EQ(field->superview(), nullptr);
    }
}

}  // namespace
