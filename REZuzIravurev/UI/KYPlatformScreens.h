#pragma once
// The kit's own screens behind the SDK's seam: toasts on the application's first window and the
// shared loading view. Made, it is the installed screens object; destroyed, it puts back the one it
// replaced. Main thread only.
#include "REZuzIravurev/KYScreens.h"

class KYPlatformScreens : public KYScreens {
 public:
  KYPlatformScreens();
  ~KYPlatformScreens() override;
  KYPlatformScreens(const KYPlatformScreens&) = delete;
  KYPlatformScreens& operator=(const KYPlatformScreens&) = delete;

  // A text toast on the first window, gone after 2 seconds; nothing for the empty text.
  void toast(const std::string& text) override;
  // The shared loading view with `text` and its spinner turning.
  void showLoading(const std::string& text) override;
  // Stops the spinner and hides the loading view; nothing when it was never shown.
  void stopLoading() override;

 private:
  KYScreens* previous_;
};
