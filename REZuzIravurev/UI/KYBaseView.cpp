/*
 * Holds the resizing mask and the two device queries behind makeForDevice, so that the header's
 * template needs neither the application nor the device helper included.
 */
#include "REZuzIravurev/UI/KYBaseView.h"

#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "os/ui/Application.h"

void KYBaseView::setupAutoresizingAll() {
  setAutoresizingMask(os::ui::kFlexibleLeftMargin | os::ui::kFlexibleWidth | os::ui::kFlexibleRightMargin |
                      os::ui::kFlexibleTopMargin | os::ui::kFlexibleHeight | os::ui::kFlexibleBottomMargin);
}

bool KYBaseView::deviceIsTablet() { return KYUIKitHelper::deviceIsIPad(); }

int KYBaseView::statusBarOrientation() { return os::ui::Application::shared().statusBarOrientation(); }
