#include "REZuzIravurev/KYScreens.h"

#include "os/foundation/Log.h"

namespace {

KYScreens* installedScreens = nullptr;

KYScreens& defaultScreens() {
  static KYScreens screens;
  return screens;
}

}  // namespace

void KYScreens::toast(const std::string&) { os::log("KYScreens: toast (no screens installed)"); }
void KYScreens::showLoading(const std::string&) { os::log("KYScreens: showLoading (no screens installed)"); }
void KYScreens::stopLoading() { os::log("KYScreens: stopLoading (no screens installed)"); }

KYScreens& KYScreens::current() { return installedScreens ? *installedScreens : defaultScreens(); }

KYScreens* KYScreens::install(KYScreens* screens) {
  KYScreens* previous = installedScreens;
  installedScreens = screens;
  return previous;
}
