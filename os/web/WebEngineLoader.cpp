// The web views' engine as a module opened with the first web view: WebKitGTK and GTK (and all
// they load) are neither loaded at start nor needed by a run that shows no page. The module
// (WebKitEngine.cpp, GLibSource.cpp, BareLoad.cpp) is the only code that sees them.
#include <cstdlib>
#include <memory>
#include <string>

#include "os/foundation/Modules.h"
#include "os/ui/WebEngine.h"
#include "os/ui/WebView.h"
#include "os/web/BareLoad.h"
#include "os/web/Web.h"

namespace os::web {

namespace {

constexpr const char* kWebModule = "libvorta_web.so";

// Set by the first web view: until then nothing is opened and GTK has not started.
bool g_asked = false;

// Null when the module cannot be opened (logged once, with what is missing).
void* webModule() { return openModule(kWebModule, "the web engine (WebKitGTK 4.1)"); }

template <typename Entry>
Entry* webEntry(const char* name) {
  return reinterpret_cast<Entry*>(moduleEntry(webModule(), name));
}

}  // namespace

bool install() {
  static bool installed = false;
  const char* display = getenv("DISPLAY");
  bool hasDisplay = display && *display;
  if (installed) return hasDisplay;
  installed = true;
  // WebKit's DMA-BUF renderer would terminate the process's own EGL display; the page is drawn
  // on the processor and copied out.
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
  setenv("GDK_BACKEND", "x11", 0);
  // The module (and GTK) start with the first web view, so a client that shows no page never
  // opens them.
  ui::setWebEngineFactory([](ui::WebEngineClient& client) -> std::unique_ptr<ui::WebEngine> {
    g_asked = true;
    auto* make = webEntry<ui::WebEngine*(ui::WebEngineClient*)>("vorta_web_make_engine");
    return std::unique_ptr<ui::WebEngine>(make ? make(&client) : nullptr);
  });
  return hasDisplay;
}

bool available() {
  if (!g_asked) return false;
  auto* started = webEntry<bool()>("vorta_web_available");
  return started && started();
}

double bareLoadSeconds(const std::string& url, int count, bool freshView) {
  auto* load = webEntry<double(const char*, int, bool)>("vorta_web_bare_load_seconds");
  return load ? load(url.c_str(), count, freshView) : -1;
}

}  // namespace os::web
