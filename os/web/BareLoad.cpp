/*
 * Times page loads by driving a WebKitWebView directly and blocking in GLib's default context
 * until each one finishes. One lambda builds a window with its view, another loads the page in it,
 * and the first load runs before the clock starts.
 */
#include "os/web/BareLoad.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <tuple>
#include <utility>

namespace os::web {

namespace {

double bareLoad(const std::string& url, int count, bool freshView) {
  using Clock = std::chrono::steady_clock;
  // Kept for the life of the process, so fresh views share one context with the warmed-up view.
  static WebKitWebContext* context = webkit_web_context_new_ephemeral();
  auto make = [] {
    GtkWidget* window = gtk_offscreen_window_new();
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_set_size_request(window, 640, 960);
    gtk_widget_show_all(window);
    return std::pair{window, WEBKIT_WEB_VIEW(view)};
  };
  auto load = [&](WebKitWebView* view) {
    bool done = false;
    // The handler writes to a local of this call, so it is disconnected before that local goes
    // away.
    gulong id = g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer d) {
                                   if (e == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(d) = true;
                                 }),
                                 &done);
    webkit_web_view_load_uri(view, url.c_str());
    while (!done) g_main_context_iteration(nullptr, TRUE);
    g_signal_handler_disconnect(view, id);
  };
  auto [window, view] = make();
  load(view);
  auto start = Clock::now();
  for (int i = 0; i < count; ++i) {
    if (freshView) {
      gtk_widget_destroy(window);
      // With a count of 3, four views are made, and three fall inside the timed span.
      std::tie(window, view) = make();
    }
    load(view);
  }
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  gtk_widget_destroy(window);
  return seconds;
}

}  // namespace

// The module's entry behind bareLoadSeconds (os/web/WebEngineLoader.cpp).
extern "C" double vorta_web_bare_load_seconds(const char* url, int count, bool freshView) {
  return bareLoad(url, count, freshView);
}

}  // namespace os::web
