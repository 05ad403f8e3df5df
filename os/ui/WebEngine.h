#pragma once
// The browser engine behind a web view. os/ui knows only this interface; the engine module
// (os/web) installs a factory at start-up. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "os/net/Request.h"
#include "os/values/Value.h"

namespace os::net {
class CookieJar;
}

namespace os::ui {

enum class WebNavigationType;

// What the engine tells its web view.
class WebEngineClient {
 public:
  virtual ~WebEngineClient() = default;
  // A navigation of the main frame (a redirect hop included), before it is requested.
  virtual bool engineShouldStart(const net::Request& request, WebNavigationType type) = 0;
  virtual void engineDidStart() = 0;
  virtual void engineDidFinish() = 0;
  virtual void engineDidFail(const Ref<Error>& error) = 0;
  // New pixels of the page are ready.
  virtual void engineDamaged() = 0;
};

// The page's pixels: premultiplied BGRA in native words (cairo's ARGB32), top row first.
struct WebPixels {
  int width = 0, height = 0, stride = 0;
  const std::uint8_t* data = nullptr;
};

class WebEngine {
 public:
  virtual ~WebEngine() = default;
  // The web view is going: no call of its client from now on, and a load under way stops.
  virtual void detach() = 0;

  virtual void loadRequest(const net::Request& request) = 0;
  virtual void loadHTML(const std::string& html, const std::string& baseURL) = 0;
  virtual void reload() = 0;
  virtual void stop() = 0;
  virtual void goBack() = 0;
  virtual void goForward() = 0;
  virtual bool canGoBack() const = 0;
  virtual bool canGoForward() const = 0;
  virtual bool isLoading() const = 0;
  virtual std::string url() const = 0;
  virtual std::string title() const = 0;
  // The addresses of the back/forward list, oldest first, and the index of the current one.
  virtual std::vector<std::string> history(int* current) const = 0;
  // The result's text ("" for undefined and null); false (and "") on an error or a time-out.
  virtual bool evaluate(const std::string& script, std::string& result) = 0;

  // The view's size in points and the pixels a point.
  virtual void resize(int widthPoints, int heightPoints, double scale) = 0;
  virtual void setTransparent(bool clear) = 0;
  virtual void setScalesPageToFit(bool on) = 0;
  virtual void setCookieJar(net::CookieJar* jar) = 0;
  // The latest pixels (width 0 when there are none yet).
  virtual WebPixels pixels() = 0;

  // Pointer input in the view's points.
  enum class Pointer { Move, Press, Release };
  virtual void pointer(Pointer what, double x, double y) = 0;
  virtual void scroll(double x, double y, double dx, double dy) = 0;
  // Text for the focused element of the page; Backspace; Return.
  virtual void insertText(const std::string& utf8) = 0;
  virtual void deleteBackward() = 0;
  virtual void returnKey() = 0;
};

using WebEngineFactory = std::function<std::unique_ptr<WebEngine>(WebEngineClient&)>;
// The factory later web views take their engine from (null: none, every load fails).
void setWebEngineFactory(WebEngineFactory factory);

}  // namespace os::ui
