/*
 * Puts a red label over the game and records separately whether the label and the engine were
 * touched. The label's view and the engine's touch handler each set one flag in a shared State,
 * and done() reads both. The handler only listens, so the game still gets its touches.
 */
#include "projects/VorTa/Classes/SamplePanel.h"

#include <climits>

#include "os/foundation/Log.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/Touch.h"
#include "tessera/base/Object.h"
#include "tessera/director/Director.h"
#include "tessera/input/Touch.h"
#include "tessera/input/TouchDelegate.h"
#include "tessera/input/TouchDispatcher.h"
#include "tessera/platform/linux/CCEAGLView.h"

namespace vorta {

// Held by shared_ptr in the panel, its view and the handler, so a flag can still be set if one of
// them outlives the others.
struct SamplePanel::State {
    bool panelTouched = false;
    bool gameTouched = false;
};

namespace {

class SamplePanelView final : public os::ui::Label {
public:
    SamplePanelView(const os::ui::Rect& frame, std::shared_ptr<SamplePanel::State> state)
        : os::ui::Label(frame), _state(std::move(state)) {}
    void touchesBegan(const os::ui::Touches&) override {}
    void touchesEnded(const os::ui::Touches& touches) override {
        // front() on an empty list would be undefined.
        if (touches.empty()) return;
        os::ui::Point p = touches.front()->locationInView(this);
        os::log("sample panel: tapped at (%.0f, %.0f)", p.x, p.y);
        _state->panelTouched = true;
    }

private:
    std::shared_ptr<SamplePanel::State> _state;
};

}  // namespace

// Sees every touch the engine gets first, claiming none.
class SamplePanel::EngineToucher final : public tessera::Object, public tessera::TouchDelegate {
public:
    explicit EngineToucher(std::shared_ptr<State> state) : _state(std::move(state)) {}
    bool ccTouchBegan(tessera::Touch* touch, void*) override {
        tessera::Point p = touch->getLocation();
        os::log("sample panel: the game was touched at (%.0f, %.0f)", p.x, p.y);
        _state->gameTouched = true;
        // Returning false leaves the touch unclaimed, so it goes on to the game's own handlers.
        return false;
    }

private:
    std::shared_ptr<State> _state;
};

SamplePanel::SamplePanel(tessera::CCEAGLView* view) : _state(std::make_shared<State>()) {
    auto panel = os::make<SamplePanelView>(os::ui::Rect(20, 30, 140, 60), _state);
    panel->setText("Sample panel");
    panel->setTextAlignment(os::ui::TextAlignment::Center);
    panel->setTextColor(os::ui::Color::rgba(1, 1, 1));
    panel->setBackgroundColor(os::ui::Color::rgba(0.8, 0.1, 0.1));
    panel->layer()->setCornerRadius(6);
    _panel = panel;
    if (view && view->uiView()) view->uiView()->addSubview(_panel);
    _engineToucher = new EngineToucher(_state);
    // Lower priorities are asked first, so INT_MIN puts this handler ahead of the game's; false
    // means it does not swallow touches.
    tessera::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(_engineToucher, INT_MIN, false);
    os::log("sample panel: shown");
}

SamplePanel::~SamplePanel() {
    // Unregistered before its reference is dropped, so the dispatcher sends it no further touches.
    tessera::Director::getInstance()->getTouchDispatcher()->removeDelegate(_engineToucher);
    _engineToucher->release();
    _panel->removeFromSuperview();
}

bool SamplePanel::done() const { return _state->panelTouched && _state->gameTouched; }

}  // namespace vorta
