/*
 * Stateless helpers that a login form uses while it builds itself and when it reads or leaves its
 * fields. The builders return references that the caller has to size, place and keep.
 */
#include "REZuzIravurev/Screens/Login/KYLoginFormParts.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/text/TextHelpers.h"

namespace KYLoginForm {

os::Ref<os::ui::ImageView> doubleInputArea() {
  // The insets leave 6 points at the left and right ends unstretched; only the middle grows.
  os::Ref<os::ui::ImageView> area =
      os::ui::ImageView::make(KYResourceBundle::resizableImage("common_double_input.png", os::ui::EdgeInsets{0, 6, 0, 6}));
  area->setUserInteractionEnabled(true);
  return area;
}

os::Ref<KYTextField> field(const std::string& placeholder, int returnKeyType) {
  // The frame is empty here, so the caller's layout must give the field its size.
  os::Ref<KYTextField> f = KYUIGenerator::kyUIGenerator()->kyTextFieldWithFrame(os::ui::Rect());
  f->setPlaceholder(placeholder);
  f->setBackgroundColor(os::ui::Color::clear());
  f->setReturnKeyType(returnKeyType);
  f->setClearButtonMode(1);  // while editing
  return f;
}

os::Ref<KYProTopBar> topBarWithBack() {
  os::Ref<KYProTopBar> bar = KYProTopBar::kyProTopBar();
  bar->setIsBackbutton(true);
  return bar;
}

std::string trimmed(const os::ui::TextField* f) { return os::text::trimWhitespaceAndNewlines(f->text()); }

void dismissKeyboard(os::ui::TextField* first, os::ui::TextField* second) {
  for (os::ui::TextField* f : {first, second}) {
    // Null fields are skipped, and the loop stops at the first editing field, so the notice goes
    // out at most once.
    if (f && f->isFirstResponder()) {
      f->resignFirstResponder();
      KYUtil::postKeyboardNeedHideNofificationWithFirstResponder(f);
      return;
    }
  }
}

}  // namespace KYLoginForm
