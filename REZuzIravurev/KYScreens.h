#pragma once
// What the SDK's non-screen code asks of the kit's screens, as one installable object: the screen
// code installs the real one, tests install a recorder, and until one is installed each operation
// logs one line naming itself and does nothing. Main thread only.
#include <string>

class KYScreens {
 public:
  virtual ~KYScreens() = default;

  // A short message on the top window, gone by itself after a moment.
  virtual void toast(const std::string& text);
  // The one loading view of the process, over every window, with a turning spinner and `text`.
  virtual void showLoading(const std::string& text);
  // Takes the loading view away again.
  virtual void stopLoading();

  // The installed object (the logging default when none is).
  static KYScreens& current();
  // Installs `screens` (not owned; null restores the default) and returns the one it replaced.
  static KYScreens* install(KYScreens* screens);
};
