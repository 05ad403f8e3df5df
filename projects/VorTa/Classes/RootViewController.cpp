/*
 * Limits the game's view to the two portrait orientations, once as a test of one orientation and
 * once as a bit mask.
 */
#include "projects/VorTa/Classes/RootViewController.h"

namespace vorta {

bool RootViewController::shouldAutorotateToInterfaceOrientation(int orientation) {
    return orientation == os::ui::kOrientationPortrait || orientation == os::ui::kOrientationPortraitUpsideDown;
}

int RootViewController::supportedInterfaceOrientations() {
    return (1 << os::ui::kOrientationPortrait) | (1 << os::ui::kOrientationPortraitUpsideDown);
}

}  // namespace vorta
