#pragma once
// A panel of the view tree over the game, shown under the test-only setting "ui.samplePanel", so
// that a windowed run can show that clicks on the panel reach the panel and clicks beside it reach
// the engine's touch handlers. It logs "sample panel: shown", "sample panel: tapped at (x, y)"
// (panel points) and "sample panel: the game was touched at (x, y)" (GL points); done() once both
// were touched.
#include <memory>

#include "os/values/Object.h"

namespace tessera {
class CCEAGLView;
}
namespace os::ui {
class View;
}

namespace vorta {

inline constexpr const char* kSamplePanelSetting = "ui.samplePanel";

class SamplePanel {
public:
    // The panel over `view`'s top left: 140 x 60 points at (20, 30).
    explicit SamplePanel(tessera::CCEAGLView* view);
    ~SamplePanel();
    SamplePanel(const SamplePanel&) = delete;
    SamplePanel& operator=(const SamplePanel&) = delete;

    bool done() const;

    // What was touched, shared with the panel's view and the engine's handler.
    struct State;

private:
    std::shared_ptr<State> _state;
    os::Ref<os::ui::View> _panel;
    class EngineToucher;
    EngineToucher* _engineToucher = nullptr;
};

}  // namespace vorta
