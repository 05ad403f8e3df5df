/*
 * Passes the orientation to and from the shared application object, keeping no copy here.
 */
#include "tessera/platform/linux/StatusBarOrientation.h"

#include "os/ui/Application.h"

namespace tessera {

int getStatusBarOrientation() { return os::ui::Application::shared().statusBarOrientation(); }

void setStatusBarOrientation(int orientation) { os::ui::Application::shared().setStatusBarOrientation(orientation); }

}  // namespace tessera
