#pragma once
// The same page load done by WebKit alone: an offscreen view of its own, no view tree, no run loop,
// waiting in GLib's loop. It is the reference the web view's cost is measured against, and it keeps
// GTK and WebKit inside this module. Needs os::web::install() to have found a display.
#include <string>

namespace os::web {

// Loads `url` once to warm up, then `count` times, in one view or (`freshView`) a new view each
// time; the seconds the `count` loads took.
double bareLoadSeconds(const std::string& url, int count, bool freshView);

}  // namespace os::web
