#include "REZuzIravurev/UI/KYPlatformScreens.h"

#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/UI/KYMessageView.h"

KYPlatformScreens::KYPlatformScreens() : previous_(KYScreens::install(this)) {}

KYPlatformScreens::~KYPlatformScreens() {
  // Only while still the installed one: a later installation is not undone behind its back.
  if (&KYScreens::current() == this) KYScreens::install(previous_);
}

void KYPlatformScreens::toast(const std::string& text) { KYMessageTipView::showInTopWindowWithMessage(text); }

void KYPlatformScreens::showLoading(const std::string& text) {
  KYMessageView::instanceOfLoadingViewWithMessage(text)->showActivityWithMessage(text);
}

void KYPlatformScreens::stopLoading() {
  // The shared view lives for the process with a window of its own: not made just to hide it.
  if (KYMessageView* loading = KYMessageView::loadingViewIfMade()) loading->stopActivity();
}
