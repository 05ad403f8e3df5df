#pragma once
// What the widgets ask of the device and of the kit's helpers: the pad idiom, whether the system
// is 5.0 or later, resizable images by system version, the status bar's orientation and the
// keyboard-dismiss post. Read on every call, so a test that switches the device profile sees it.
#include "os/ui/Geometry.h"
#include "os/ui/Image.h"

namespace os::ui {
class View;
}

namespace kyui {

bool deviceIsIPad();
bool isIOS5Later();
// On 5.0 and later the image with those cap insets; before, stretchable with the left inset as
// left cap and the top inset as top cap. Null stays null.
os::Ref<os::ui::Image> resizeImage(const os::Ref<os::ui::Image>& image, const os::ui::EdgeInsets& insets);
// The status bar's interface orientation now (3 and 4 are landscape).
int statusBarOrientation();
inline bool isLandscape(int orientation) { return orientation == 3 || orientation == 4; }
// Tells the game that the kit closed a keyboard, with the view that had it.
void postKeyboardNeedHide(os::ui::View* firstResponder);

}  // namespace kyui
