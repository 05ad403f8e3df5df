/*
 * Supplies what the one-page forms build on: the top bar, the per-orientation layout pass,
 * keyboard closing and ready-made input fields. The constructor only creates the bar; frames come
 * later from layoutForStatusBar, after the concrete form is complete, so that its own layout
 * overrides are the ones that run.
 */
#include "REZuzIravurev/Screens/KYFormView.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/ui/Application.h"

KYFormView::KYFormView() : uiGenerator_(KYUIGenerator::kyUIGenerator()) {
  topBar_ = KYProTopBar::kyProTopBar();
  topBar_->setIsBackbutton(true);
  addSubview(topBar_);
}

void KYFormView::layoutForStatusBar() {
  layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
}

void KYFormView::layoutPhone(int orientation) {
  KYBaseView::layoutWithInterfaceOrientation(orientation);
  if (orientation == 3 || orientation == 4)
    layoutLandscape();
  else
    layoutPortrait();
  // The bar comes after the orientation's layout because its width is read from the form's frame,
  // which the earlier steps may change.
  topBar_->setFrame(os::ui::Rect(0, 0, frame().size.width, kTopBarHeight));
  topBar_->layoutWithInterfaceOrientation(orientation);
}

void KYFormView::resignFirst(std::initializer_list<os::ui::TextField*> fields) {
  for (os::ui::TextField* field : fields) {
    // Null entries are skipped. The loop ends at the first editing field, so at most one keyboard
    // notice is posted per call.
    if (!field || !field->isEditing()) continue;
    field->resignFirstResponder();
    KYUtil::postKeyboardNeedHideNofificationWithFirstResponder(field);
    return;
  }
}

void KYFormView::onTap(os::ui::Control& control, std::function<void()> action) {
  control.addTarget(this, [action = std::move(action)](os::ui::Control*, unsigned) { action(); },
                    os::ui::kControlEventTouchUpInside);
}

os::Ref<os::ui::ImageView> KYFormView::fieldArea(const std::string& imageName) {
  os::Ref<os::ui::Image> image = KYUIKitHelper::isIOS5Later()
                                     ? KYResourceBundle::resizableImage(imageName, os::ui::EdgeInsets{0, 6, 0, 6})
                                     : nullptr;
  // Also reached on newer systems when the resizable image could not be made. If the plain image
  // is missing too, the area is made without a picture but still holds its fields.
  if (!image)
    if (os::Ref<os::ui::Image> plain = KYResourceBundle::image(imageName)) image = plain->stretchable(6, 0);
  os::Ref<os::ui::ImageView> area = os::ui::ImageView::make(image);
  // Image views ignore touches by default, which would also cut off the fields placed inside.
  area->setUserInteractionEnabled(true);
  return area;
}

os::Ref<KYTextField> KYFormView::areaField(const std::string& placeholder, bool secure, int returnKey) {
  os::Ref<KYTextField> field = uiGenerator_->kyTextFieldWithFrame(os::ui::Rect());
  field->setPlaceholder(placeholder);
  field->setSecureTextEntry(secure);
  field->setReturnKeyType(returnKey);
  return field;
}

std::string KYFormView::stripped(const std::string& text) { return KYUtil::trimText(text).value_or(""); }
