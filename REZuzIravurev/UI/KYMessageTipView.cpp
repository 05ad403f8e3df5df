/*
 * Shows short-lived messages on a progress overlay. The public overloads differ in the target view
 * and in whether an icon is given; they all end in show, which builds the overlay, attaches it and
 * schedules its hiding. No state is kept here, so hideOnTopWindowLoading asks the platform for the
 * overlays of the window.
 */
#include "REZuzIravurev/UI/KYMessageTipView.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/ui/Application.h"
#include "os/ui/Window.h"

namespace {

// The first window in the application's list, whatever its level or key status; null when there
// are no windows, which show turns into a null result.
os::ui::View* firstWindow() {
  const auto& windows = os::ui::Application::shared().windows();
  return windows.empty() ? nullptr : windows.front();
}

}  // namespace

os::Ref<os::ui::ProgressOverlay> KYMessageTipView::show(os::ui::View* view, const std::optional<std::string>& message,
                                                        std::optional<int> icon) {
  if (!view || !message || message->empty()) return nullptr;
  os::Ref<os::ui::ProgressOverlay> overlay = os::ui::ProgressOverlay::make(view);
  // With an icon the text goes into the details line beneath the custom view; without one it is
  // the overlay's main label.
  if (icon) {
    overlay->setMode(os::ui::ProgressOverlayMode::CustomView);
    overlay->setCustomView(imageViewWithImage(*icon));
    overlay->setDetailsText(*message);
  } else {
    overlay->setMode(os::ui::ProgressOverlayMode::Text);
    overlay->setLabelText(*message);
  }
  view->addSubview(overlay);
  // Set before the hide is scheduled, so that the overlay also leaves the view when it disappears.
  overlay->setRemovesFromSuperviewOnHide(true);
  overlay->show(true);
  overlay->hide(false, kToastSeconds);
  return overlay;
}

os::Ref<os::ui::ProgressOverlay> KYMessageTipView::showHUDAddedTo(os::ui::View* view,
                                                                  const std::optional<std::string>& message, int icon) {
  return show(view, message, icon);
}

os::Ref<os::ui::ProgressOverlay> KYMessageTipView::showHUDAddedTo(os::ui::View* view,
                                                                  const std::optional<std::string>& message) {
  return show(view, message, std::nullopt);
}

os::Ref<os::ui::ProgressOverlay> KYMessageTipView::showInTopWindowWithMessage(const std::optional<std::string>& message,
                                                                              int icon) {
  return show(firstWindow(), message, icon);
}

os::Ref<os::ui::ProgressOverlay> KYMessageTipView::showInTopWindowWithMessage(const std::optional<std::string>& message) {
  return show(firstWindow(), message, std::nullopt);
}

os::Ref<os::ui::ImageView> KYMessageTipView::imageViewWithImage(int icon) {
  const char* name = icon == 1 ? "KySuccess.png" : icon == 2 ? "KyError.png" : "KyReminder.png";
  return os::ui::ImageView::make(KYResourceBundle::image(name));
}

void KYMessageTipView::hideOnTopWindowLoading() {
  os::ui::View* window = firstWindow();
  if (!window) return;
  // Takes in all overlays of that window, toasts included, not just loading ones.
  for (os::ui::ProgressOverlay* overlay : os::ui::ProgressOverlay::overlaysOf(window)) {
    overlay->setRemovesFromSuperviewOnHide(true);
    overlay->hide(true);
  }
}
