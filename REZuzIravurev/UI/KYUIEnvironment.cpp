/*
 * Thin free functions that pass the widgets' questions to the current device profile, application
 * and notification centre, keeping no state of their own.
 */
#include "REZuzIravurev/UI/KYUIEnvironment.h"

#include <cmath>

#include "os/device/Profile.h"
#include "os/foundation/NotificationCenter.h"
#include "os/ui/Application.h"

namespace kyui {

bool deviceIsIPad() { return os::device::current().isPad(); }

bool isIOS5Later() { return os::device::current().systemVersionNumber() >= 5; }

os::Ref<os::ui::Image> resizeImage(const os::Ref<os::ui::Image>& image, const os::ui::EdgeInsets& insets) {
  if (!image) return nullptr;
  if (isIOS5Later()) return image->resizable(insets);
  // The casts drop fractions, so a left inset of 4.5 gives a cap of 4; the bottom and right insets
  // play no part here.
  return image->stretchable(static_cast<int>(insets.left), static_cast<int>(insets.top));
}

int statusBarOrientation() { return os::ui::Application::shared().statusBarOrientation(); }

void postKeyboardNeedHide(os::ui::View* firstResponder) {
  os::NotificationCenter::defaultCenter().post("kKyKeyboardNeedDismissNotification", firstResponder);
}

}  // namespace kyui
