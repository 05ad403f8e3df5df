/*
 * Sets up the white clipping base view and stores the shared generator, which it does not own.
 */
#include "REZuzIravurev/UI/KYWhiteBackgroundView.h"

#include "REZuzIravurev/UI/KYUIGenerator.h"

KYWhiteBackgroundView::KYWhiteBackgroundView(const os::ui::Rect& frame)
    : KYBaseView(frame), uiGenerator_(KYUIGenerator::kyUIGenerator()) {
  setBackgroundColor(os::ui::Color::white(1));
  setClipsToBounds(true);
}
