#pragma once
// The controller of the game's GL view: portrait only (portrait and upside down, mask 6), and it
// agrees to rotate within that.
#include "os/ui/ViewController.h"

namespace vorta {

class RootViewController : public os::ui::ViewController {
public:
    static os::Ref<RootViewController> make() { return os::make<RootViewController>(); }

    bool shouldAutorotateToInterfaceOrientation(int orientation) override;
    int supportedInterfaceOrientations() override;
    bool shouldAutorotate() override { return true; }
};

}  // namespace vorta
