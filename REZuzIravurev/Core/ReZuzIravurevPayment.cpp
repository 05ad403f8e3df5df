// The facade's payment entry.
#include "REZuzIravurev/Core/KyBuyInfo.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/KYScreens.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/ui/Application.h"
#include "os/ui/ViewController.h"

int ReZuzIravurev::KyUniPay(const os::Ref<KyBuyInfo>& buyInfo) {
  if (KYUtil::currentNetworkStatus() == os::net::Reachability::Status::NotReachable) return kKyResultDone;
  if (getCurrentLoginState() == kNotLoggedIn) return kKyResultNotLoggedIn;
  os::Ref<os::ui::ViewController> page = KYScreens::current().paymentPage(buyInfo);
  os::ui::Application& application = os::ui::Application::shared();
  if (application.windows().empty()) return kKyResultDone;
  // The game's controller: the next responder of the first window's last subview when that is a
  // controller, else the window's root controller.
  os::ui::ViewController* presenter = application.gameViewController();
  if (page && presenter) presenter->presentViewController(page, true);
  return kKyResultDone;
}
