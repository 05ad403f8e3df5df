#pragma once
// A white view that clips its content and keeps the shared UI factory for its subclasses.
#include "REZuzIravurev/UI/KYBaseView.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"

class KYUIGenerator;

class KYWhiteBackgroundView : public KYBaseView {
 public:
  explicit KYWhiteBackgroundView(const os::ui::Rect& frame = os::ui::Rect());

  void layoutWithInterfaceOrientation(int) override {}
  os::Ref<os::ui::Button> backButton() const { return backButton_.lock(); }
  void setBackButton(os::ui::Button* button) { backButton_ = os::Weak<os::ui::Button>(button); }
  os::Ref<os::ui::Label> titleLabel() const { return titleLabel_.lock(); }
  void setTitleLabel(os::ui::Label* label) { titleLabel_ = os::Weak<os::ui::Label>(label); }

 protected:
  KYUIGenerator* uiGenerator_;
  // Not owned: the view tree holds them.
  os::Weak<os::ui::Button> backButton_;
  os::Weak<os::ui::Label> titleLabel_;
};
