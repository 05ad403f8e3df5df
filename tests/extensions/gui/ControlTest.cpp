// Controls and their invocations: states, the dispatch lists (registration by mask, removal by
// target and action, delivery order) and the visible-parents walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/GUI/control/Control.h"
#include "extensions/GUI/control/ControlButton.h"
#include "tests/extensions/gui/GuiTestSupport.h"

using namespace tessera;
using namespace tessera::extension;

namespace {

// Appends "<name>:<event>" for every action it receives.
class EventRecorder : public Object {
public:
    explicit EventRecorder(std::vector<std::string>* log, std::string name = "a") : _log(log), _name(std::move(name)) {}
    void onEvent(Object*, int event) { _log->push_back(_name + ":" + std::to_string(event)); }
    void onOther(Object*, int event) { _log->push_back(_name + "-other:" + std::to_string(event)); }

private:
    std::vector<std::string>* _log;
    std::string _name;
};

// Unregisters every pair of its control for the event it hears, from inside the delivery.
class SelfRemover : public Object {
public:
    explicit SelfRemover(std::vector<std::string>* log) : _log(log) {}
    void onEvent(Object* sender, int event) {
        _log->push_back("removing:" + std::to_string(event));
        static_cast<Control*>(sender)->removeTargetWithActionForControlEvents(nullptr, nullptr, event);
    }

private:
    std::vector<std::string>* _log;
};

using ControlTest = gui_test::GuiFixture;

TEST_F(ControlTest, StateFollowsEnabledAndNotSelectedOrHighlighted) {
    Control* control = Control::create();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->getState(), Control::NORMAL);
    EXPECT_TRUE(control->isEnabled());
    EXPECT_EQ(control->getTouchPriority(), 1);
    control->setSelected(true);
    control->setHighlighted(true);
    EXPECT_EQ(control->getState(), Control::NORMAL);
    control->setEnabled(false);
    EXPECT_EQ(control->getState(), Control::DISABLED);

    // A button's highlight is a state; enabling brings NORMAL back from it.
    ControlButton* button = ControlButton::create();
    button->setHighlighted(true);
    EXPECT_EQ(button->getState(), Control::HIGHLIGHTED);
    button->setEnabled(true);
    EXPECT_EQ(button->getState(), Control::NORMAL);
    button->setEnabled(false);
    EXPECT_EQ(button->getState(), 4);
    // The highlight started the zoom; a node that never runs in a scene stops its actions itself
    // (its action manager and it hold each other while one runs).
    button->cleanup();
}

TEST_F(ControlTest, MasksRegisterOneInvocationPerEventBitAndDeliverInBitOrder) {
    std::vector<std::string> log;
    Retained<EventRecorder> target = adoptRetained(new EventRecorder(&log));
    Control* control = Control::create();
    const auto onEvent = cccontrol_selector(EventRecorder::onEvent);

    control->addTargetWithActionForControlEvents(target, onEvent, 33 | (1 << 9) | (1 << 12));
    EXPECT_EQ(control->dispatchListForControlEvent(Control::TOUCH_DOWN)->count(), 1u);
    EXPECT_EQ(control->dispatchListForControlEvent(Control::TOUCH_UP_INSIDE)->count(), 1u);
    EXPECT_EQ(control->dispatchListForControlEvent(1 << 9)->count(), 0u);

    control->sendActionsForControlEvents(0xFFFF);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:32"}));

    log.clear();
    control->removeTargetWithActionForControlEvents(target, onEvent, Control::TOUCH_UP_INSIDE);
    control->sendActionsForControlEvents(33);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));

    // Nothing registered: nothing happens.
    log.clear();
    control->sendActionsForControlEvents(Control::VALUE_CHANGED);
    EXPECT_TRUE(log.empty());
}

TEST_F(ControlTest, RemovalMatchesByTargetActionOrBoth) {
    std::vector<std::string> log;
    Retained<EventRecorder> a = adoptRetained(new EventRecorder(&log, "a"));
    Retained<EventRecorder> b = adoptRetained(new EventRecorder(&log, "b"));
    const auto onEvent = cccontrol_selector(EventRecorder::onEvent);
    const auto onOther = cccontrol_selector(EventRecorder::onOther);
    auto fill = [&](Control* control) {
        control->addTargetWithActionForControlEvent(a, onEvent, Control::TOUCH_DOWN);
        control->addTargetWithActionForControlEvent(a, onOther, Control::TOUCH_DOWN);
        control->addTargetWithActionForControlEvent(b, onEvent, Control::TOUCH_DOWN);
        control->addTargetWithActionForControlEvent(a, onEvent, Control::TOUCH_DOWN);
        control->addTargetWithActionForControlEvent(a, onEvent, Control::DRAG_INSIDE);
    };
    struct Case {
        Object* target;
        SEL_ControlHandler action;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        // A target alone: every invocation of it, whatever the action, neighbours included.
        {a, nullptr, {"b:1", "a:2"}},
        {nullptr, onEvent, {"a-other:1", "a:2"}},
        {a, onEvent, {"a-other:1", "b:1", "a:2"}},
        // Neither: the whole list of each event in the mask.
        {nullptr, nullptr, {"a:2"}},
    };
    for (const Case& c : cases) {
        log.clear();
        Control* control = Control::create();
        fill(control);
        control->removeTargetWithActionForControlEvents(c.target, c.action, Control::TOUCH_DOWN);
        control->sendActionsForControlEvents(Control::TOUCH_DOWN | Control::DRAG_INSIDE);
        EXPECT_EQ(log, c.left);
    }
}

TEST_F(ControlTest, AnActionMayUnregisterDuringItsOwnDelivery) {
    std::vector<std::string> log;
    Retained<SelfRemover> remover = adoptRetained(new SelfRemover(&log));
    Retained<EventRecorder> after = adoptRetained(new EventRecorder(&log));
    Control* control = Control::create();
    control->addTargetWithActionForControlEvent(remover, cccontrol_selector(SelfRemover::onEvent), Control::TOUCH_DOWN);
    control->addTargetWithActionForControlEvent(after, cccontrol_selector(EventRecorder::onEvent), Control::TOUCH_DOWN);
    control->sendActionsForControlEvents(Control::TOUCH_DOWN);
    control->sendActionsForControlEvents(Control::TOUCH_DOWN);
    // The delivery that removed them still reached every pair listed when it began.
    EXPECT_EQ(log, (std::vector<std::string>{"removing:1", "a:1"}));
}

TEST_F(ControlTest, VisibleParentsAreAllAncestorsUpToTheRoot) {
    Control* control = Control::create();
    EXPECT_TRUE(control->hasVisibleParents());
    Node* grandparent = Node::create();
    Node* parent = Node::create();
    grandparent->addChild(parent);
    parent->addChild(control);
    control->setVisible(false);  // its own visibility is not an ancestor's
    EXPECT_TRUE(control->hasVisibleParents());
    grandparent->setVisible(false);
    EXPECT_FALSE(control->hasVisibleParents());
}

}  // namespace
