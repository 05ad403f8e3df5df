// The facade's entries to the account centre and the forum: the screens open them on the main
// run loop once the entry has returned.
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/KYScreens.h"
#include "os/foundation/RunLoop.h"

namespace {

int enterAccountCentre(ReZuzIravurev& facade, void (KYScreens::*open)()) {
  if (ReZuzIravurev::getCurrentLoginState() == ReZuzIravurev::kNotLoggedIn) {
    facade.KyEnterAccountManage();
    return kKyResultNotLoggedIn;
  }
  os::RunLoop::main().post([open] { (KYScreens::current().*open)(); });
  return kKyResultDone;
}

}  // namespace

int ReZuzIravurev::KyEnterUserSetting() { return enterAccountCentre(*this, &KYScreens::enterUserSetting); }

int ReZuzIravurev::KyEnterDiscuzPage() { return enterAccountCentre(*this, &KYScreens::enterDiscuzPage); }
