#pragma once
// What the older forum's lists open or ask of the window around them that other parts of the kit
// provide: the older thread page of a list entry, the older new-post page of a forum, and the
// older settings window's switch bar. Each slot is empty until the part that makes it fills it
// (once at start-up, on the main thread); an empty slot does nothing when asked.
#include <functional>
#include <optional>
#include <string>

#include "os/ui/NavigationController.h"
#include "os/values/Value.h"

// Posted once by the older new-post page when a thread went out; the older post list reloads on it.
inline constexpr char KYSendNewPostSuccessNotice[] = "KYSendNewPostSuccessNotice";

struct KYDiscuzOlderPages {
  // The thread page of a list entry (the whole thread dictionary) with the list's title.
  std::function<os::Ref<os::ui::ViewController>(const os::Ref<os::Dictionary>& thread, const std::string& name)> thread;
  // The new-post page of a forum id (none: the session's forum).
  std::function<os::Ref<os::ui::ViewController>(const std::optional<std::string>& fid)> newPost;
  // Shows or hides the switch bar of the older settings window that `box` is.
  std::function<void(os::ui::NavigationController& box, bool shown)> switchBar;

  static KYDiscuzOlderPages& shared();
  // Fills the thread slot with the older thread page, and the thread page's profile slot with
  // the older forum profile page.
  static void installThreadPages();
  // Everything the older generation needs at start-up: the thread and profile slots, the
  // new-post page, the older settings window's forum tab and its switch bar.
  static void install();
};
