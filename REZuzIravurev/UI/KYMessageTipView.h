#pragma once
// The kit's toasts, on the platform's progress overlay: a text, with an icon or without, on a view
// or on the application's first window, gone 2 seconds after it shows; and one call that hides
// every overlay of the first window. Toast icons: 1 success, 2 error, anything else reminder.
#include <optional>
#include <string>

#include "os/ui/ImageView.h"
#include "os/ui/ProgressOverlay.h"

class KYMessageTipView {
 public:
  static constexpr double kToastSeconds = 2.0;

  // Null (nothing shown) for a null view, no text or the empty text; a blank is a text.
  static os::Ref<os::ui::ProgressOverlay> showHUDAddedTo(os::ui::View* view, const std::optional<std::string>& message,
                                                         int icon);
  static os::Ref<os::ui::ProgressOverlay> showHUDAddedTo(os::ui::View* view, const std::optional<std::string>& message);
  static os::Ref<os::ui::ProgressOverlay> showInTopWindowWithMessage(const std::optional<std::string>& message, int icon);
  static os::Ref<os::ui::ProgressOverlay> showInTopWindowWithMessage(const std::optional<std::string>& message);
  // "KySuccess.png" for 1, "KyError.png" for 2, "KyReminder.png" for any other, sized to it.
  static os::Ref<os::ui::ImageView> imageViewWithImage(int icon);
  static void hideOnTopWindowLoading();

 private:
  static os::Ref<os::ui::ProgressOverlay> show(os::ui::View* view, const std::optional<std::string>& message,
                                               std::optional<int> icon);
};
