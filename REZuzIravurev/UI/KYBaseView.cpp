#include "REZuzIravurev/UI/KYBaseView.h"

void KYBaseView::setupAutoresizingAll() {
  setAutoresizingMask(os::ui::kFlexibleLeftMargin | os::ui::kFlexibleWidth | os::ui::kFlexibleRightMargin |
                      os::ui::kFlexibleTopMargin | os::ui::kFlexibleHeight | os::ui::kFlexibleBottomMargin);
}
