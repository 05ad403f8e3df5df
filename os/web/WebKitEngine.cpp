// The web view's engine on WebKitGTK: an offscreen GTK window per web view holding a
// WebKitWebView, its pixels copied out on damage; WebKit's signals become the web view's events.
#include <cairo.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "os/foundation/Log.h"
#include "os/foundation/Paths.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "os/net/CookieJar.h"
#include "os/ui/WebEngine.h"
#include "os/ui/WebView.h"
#include "os/web/GLibSource.h"
#include "os/web/TlsTrust.h"
#include "os/web/Web.h"

namespace os::web {

namespace {

using ui::WebNavigationType;

bool g_available = false;

// What every engine shares: the one ephemeral context (nothing is kept on disk) and GLib's main
// context as a source of the run loop while any engine exists.
struct Shared {
  // One ephemeral context per cookie jar: a context's cookies are one store.
  std::map<const net::CookieJar*, WebKitWebContext*> contexts;
  std::unique_ptr<GLibSource> source;
  Registration registration;
  int engines = 0;
};

Shared& shared() {
  static Shared* s = new Shared();  // lives until exit, like GTK itself
  return *s;
}

void engineAdded() {
  Shared& s = shared();
  if (s.engines++ == 0) {
    if (!s.source) s.source = std::make_unique<GLibSource>(g_main_context_default());
    s.registration = RunLoop::main().addPollSource(s.source.get());
  }
}

void engineRemoved() {
  Shared& s = shared();
  if (--s.engines == 0) s.registration.reset();
}

WebNavigationType navigationType(WebKitNavigationType type) {
  switch (type) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: return WebNavigationType::LinkClicked;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED: return WebNavigationType::FormSubmitted;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: return WebNavigationType::BackForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD: return WebNavigationType::Reload;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: return WebNavigationType::FormResubmitted;
    default: return WebNavigationType::Other;
  }
}

net::Request requestOf(WebKitURIRequest* request) {
  net::Request r(webkit_uri_request_get_uri(request));
  if (const char* method = webkit_uri_request_get_http_method(request)) r.method = method;
  if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request)) {
    SoupMessageHeadersIter it;
    soup_message_headers_iter_init(&it, headers);
    const char *name, *value;
    while (soup_message_headers_iter_next(&it, &name, &value)) r.headers.emplace_back(name, value);
  }
  return r;
}

Ref<Error> errorWithUrl(const std::string& domain, std::int64_t code, const std::string& url, const std::string& text) {
  auto info = Dictionary::make();
  info->set(net::kFailingUrlKey, String::make(url));
  return Error::make(domain, code, text, info);
}

// The engine's errors as the phone names them.
Ref<Error> errorOf(const GError* e, const std::string& url) {
  std::string text = e->message ? e->message : "";
  if (e->domain == WEBKIT_NETWORK_ERROR && e->code == WEBKIT_NETWORK_ERROR_CANCELLED)
    return net::makeError(net::kCancelled, url, "cancelled");
  if (e->domain == WEBKIT_POLICY_ERROR) return errorWithUrl(ui::kWebKitErrorDomain, e->code, url, text);
  if (g_error_matches(e, G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED) ||
      g_error_matches(e, G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE))
    return net::makeError(net::kCannotConnectToHost, url, text);
  if (g_error_matches(e, G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE))
    return net::makeError(net::kNotConnectedToInternet, url, text);
  if (g_error_matches(e, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) return net::makeError(net::kTimedOut, url, text);
  if (e->domain == G_RESOLVER_ERROR) return net::makeError(net::kCannotFindHost, url, text);
  if (e->domain == G_TLS_ERROR) return net::makeError(net::kSecureConnectionFailed, url, text);
  return errorWithUrl(g_quark_to_string(e->domain), e->code, url, text);
}

// The PEM texts of a certificate and the ones it was sent with, the server's own first.
std::vector<std::string> pemChainOf(GTlsCertificate* certificate) {
  std::vector<std::string> chain;
  for (GTlsCertificate* c = certificate; c; c = g_tls_certificate_get_issuer(c)) {
    gchar* pem = nullptr;
    g_object_get(c, "certificate-pem", &pem, nullptr);
    if (pem) chain.emplace_back(pem);
    g_free(pem);
  }
  return chain;
}

// The host of an address as a certificate names it (an IPv6 address without its brackets).
std::string certificateHostOf(const std::string& address) {
  net::UrlParts parts;
  if (!net::parseUrl(address, parts)) return {};
  std::string host = parts.host;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return host;
}

// Why a main-frame load failed, in the words of the failure line; empty for a load the client
// or the engine ended on purpose.
std::string failureCause(const GError* e, bool untrusted) {
  if (untrusted) return "certificate not trusted";
  if (e->domain == WEBKIT_NETWORK_ERROR && e->code == WEBKIT_NETWORK_ERROR_CANCELLED) return {};
  if (e->domain == G_TLS_ERROR) return "TLS handshake failed";
  if (g_error_matches(e, G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED)) return "connection refused";
  if (g_error_matches(e, G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE)) return "host unreachable";
  if (g_error_matches(e, G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE)) return "network unreachable";
  if (g_error_matches(e, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) return "time-out";
  // The engine ends a connection its handshake broke off this way at times (a certificate it
  // refused without asking, a peer that closed first).
  if (g_error_matches(e, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return "connection closed during the handshake";
  if (e->domain == G_RESOLVER_ERROR) return "host not found";
  // The engine's message may carry the address: only its domain and code are told.
  return std::string(g_quark_to_string(e->domain)) + " " + std::to_string(e->code);
}

// The one line a failed page leaves: the host, never the path or the query (a charge address
// carries signs and a token in its query).
void logPageFailure(const std::string& address, const std::string& cause) {
  std::string host = certificateHostOf(address);
  log("WebView: the page from %s did not load: %s", host.empty() ? "(no host)" : host.c_str(), cause.c_str());
}

// A link with a port in an address of a scheme of the page's own ("app://2:1") is one WebKit
// refuses by its port list before anyone is asked. The page's clicks on such links come to the
// engine in a world of its own, which offers them as link navigations.
constexpr const char* kLinkWorld = "vorta";
constexpr const char* kLinkHandler = "vortaLink";
constexpr const char* kLinkScript =
    "document.addEventListener('click', function (e) {"
    "  if (e.defaultPrevented || e.button !== 0) return;"
    "  var a = e.target && e.target.closest ? e.target.closest('a[href]') : null;"
    "  if (!a) return;"
    "  var m = /^([a-zA-Z][a-zA-Z0-9+.-]*):\\/\\/[^\\/?#]*:[0-9]+/.exec(a.href);"
    "  if (!m || /^(https?|ftp|file|wss?)$/i.test(m[1])) return;"
    "  e.preventDefault();"
    "  window.webkit.messageHandlers.vortaLink.postMessage(a.href);"
    "}, true);";

// Scroll bars stay off: their fade would keep an idle page repainting, and the phone's pages
// show none.
constexpr const char* kNoScrollBars = "::-webkit-scrollbar { display: none; }";

class WebKitEngine final : public ui::WebEngine {
 public:
  explicit WebKitEngine(ui::WebEngineClient& client) : client_(&client) {
    engineAdded();
    build();
  }

  ~WebKitEngine() override {
    *alive_ = false;
    teardown();
    if (pixels_) cairo_surface_destroy(pixels_);
    engineRemoved();
  }

  void detach() override {
    client_ = nullptr;
    endTlsRetry();
    webkit_web_view_stop_loading(view_);
  }

  void loadRequest(const net::Request& request) override {
    ownBase_.clear();
    endTlsRetry();
    if (request.method != "GET" || !request.body.empty())
      log("WebView: the engine sends every page request as GET (a %s was asked for)", request.method.c_str());
    WebKitURIRequest* r = webkit_uri_request_new(request.url.c_str());
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(r))
      for (const auto& [name, value] : request.headers) soup_message_headers_replace(headers, name.c_str(), value.c_str());
    webkit_web_view_load_request(view_, r);
    g_object_unref(r);
  }
  // A page from text without a base would be about:blank, an address WebKit lets load no file:
  // the kit's pages name their bundled images and cached scripts by file address. Such a page is
  // given the bundle's folder as its base, and is still offered and reported as about:blank.
  // The page goes by its length, as UTF-8 HTML: a zero byte in it is the parser's to read, it
  // does not end the page there.
  void loadHTML(const std::string& html, const std::string& baseURL) override {
    ownBase_ = baseURL.empty() ? bundleBase() : std::string();
    endTlsRetry();
    const std::string& base = baseURL.empty() ? ownBase_ : baseURL;
    GBytes* bytes = g_bytes_new(html.data(), html.size());
    webkit_web_view_load_bytes(view_, bytes, "text/html", "UTF-8", base.c_str());
    g_bytes_unref(bytes);
  }
  void reload() override { webkit_web_view_reload(view_); }
  void stop() override { webkit_web_view_stop_loading(view_); }
  void goBack() override { webkit_web_view_go_back(view_); }
  void goForward() override { webkit_web_view_go_forward(view_); }
  bool canGoBack() const override { return webkit_web_view_can_go_back(view_); }
  bool canGoForward() const override { return webkit_web_view_can_go_forward(view_); }
  bool isLoading() const override { return started_; }
  std::string url() const override {
    const char* uri = webkit_web_view_get_uri(view_);
    return shown(uri ? uri : "");
  }
  std::string title() const override {
    const char* t = webkit_web_view_get_title(view_);
    return t ? t : "";
  }
  std::vector<std::string> history(int* current) const override {
    WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(view_);
    std::vector<std::string> out;
    GList* back = webkit_back_forward_list_get_back_list(list);
    for (GList* i = g_list_last(back); i; i = i->prev)
      out.emplace_back(shown(webkit_back_forward_list_item_get_uri(WEBKIT_BACK_FORWARD_LIST_ITEM(i->data))));
    g_list_free(back);
    *current = static_cast<int>(out.size()) - 1;
    if (WebKitBackForwardListItem* item = webkit_back_forward_list_get_current_item(list)) {
      out.emplace_back(shown(webkit_back_forward_list_item_get_uri(item)));
      ++*current;
    }
    GList* forward = webkit_back_forward_list_get_forward_list(list);
    for (GList* i = forward; i; i = i->next)
      out.emplace_back(shown(webkit_back_forward_list_item_get_uri(WEBKIT_BACK_FORWARD_LIST_ITEM(i->data))));
    g_list_free(forward);
    return out;
  }

  bool evaluate(const std::string& script, std::string& result) override;

  void resize(int widthPoints, int heightPoints, double scale) override {
    if (widthPoints == width_ && heightPoints == height_ && scale == scale_) return;
    width_ = widthPoints;
    height_ = heightPoints;
    scale_ = scale > 0 ? scale : 1;
    int w = std::max(1, static_cast<int>(std::lround(width_ * scale_)));
    int h = std::max(1, static_cast<int>(std::lround(height_ * scale_)));
    // The page lays out in points; each point is `scale` pixels of the window.
    gtk_widget_set_size_request(window_, w, h);
    gtk_window_resize(GTK_WINDOW(window_), w, h);
    webkit_web_view_set_zoom_level(view_, scale_);
    dirty_ = true;
  }
  void setTransparent(bool clear) override {
    if (clear == transparent_) return;
    transparent_ = clear;
    GdkRGBA colour = clear ? GdkRGBA{0, 0, 0, 0} : GdkRGBA{1, 1, 1, 1};
    webkit_web_view_set_background_color(view_, &colour);
  }
  void setScalesPageToFit(bool) override {}
  void setCookieJar(net::CookieJar* jar) override {
    if (jar == jar_) return;
    jar_ = jar;
    // The jar's own context: the page starts again in it.
    teardown();
    build();
    dirty_ = true;
  }

  ui::WebPixels pixels() override {
    if (dirty_) copyPixels();
    if (!pixels_) return {};
    return {cairo_image_surface_get_width(pixels_), cairo_image_surface_get_height(pixels_),
            cairo_image_surface_get_stride(pixels_), cairo_image_surface_get_data(pixels_)};
  }

  void pointer(Pointer what, double x, double y) override;
  void scroll(double x, double y, double dx, double dy) override;
  void insertText(const std::string& utf8) override {
    webkit_web_view_execute_editing_command_with_argument(view_, "InsertText", utf8.c_str());
  }
  void deleteBackward() override { webkit_web_view_execute_editing_command(view_, "DeleteBackward"); }
  void returnKey() override { key(GDK_KEY_Return); }

 private:
  static gboolean onDecide(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data);
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data);
  // A click on a link WebKit would refuse by its port: offered to the client as a link.
  static void onLink(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data);
  static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data);
  // A certificate the engine refused: trusted by the client's CA file, it is allowed for its host
  // and the load is tried once more (the client sees one load); else the load fails.
  static gboolean onTlsErrors(WebKitWebView*, gchar* uri, GTlsCertificate* certificate, GTlsCertificateFlags, gpointer data);
  // Forgets the retries of the load (a new load of the client's goes first).
  void endTlsRetry() {
    retry_.clear();
    awaitingRetry_ = false;
    allowed_ = false;
    cancelRetries_ = 0;
    untrusted_ = false;
  }
  static gboolean onDamage(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<WebKitEngine*>(data);
    self->dirty_ = true;
    if (self->client_) self->client_->engineDamaged();
    return FALSE;
  }
  void build();
  void teardown();
  // The address a caller sees: the base given to a page from text is about:blank.
  std::string shown(const std::string& uri) const { return !ownBase_.empty() && uri == ownBase_ ? "about:blank" : uri; }
  static std::string bundleBase() {
    std::string root = Paths::instance().bundleRoot();
    if (root.empty() || root.back() != '/') root += '/';
    char* uri = g_filename_to_uri(root.c_str(), nullptr, nullptr);
    std::string out = uri ? uri : "file:///";
    g_free(uri);
    return out;
  }
  void copyPixels();
  void key(guint keyval);
  net::CookieJar& jar() const { return jar_ ? *jar_ : net::CookieJar::shared(); }
  WebKitCookieManager* cookieManager() const {
    return webkit_website_data_manager_get_cookie_manager(webkit_web_view_get_website_data_manager(view_));
  }
  // Brings what the page's cookies became into the jar; with `push` the engine's cookies then
  // become the jar's. `then` runs when done (not when the engine has gone).
  void syncCookies(bool push, std::function<void()> then);
  // Runs `then` once what the page's scripts wrote to document.cookie is in the engine's store:
  // those writes travel on the page's own channel, apart from a question for all the cookies,
  // and reading document.cookie on that channel waits for them.
  void afterPageCookieWrites(std::function<void()> then);
  void mergeFromEngine(GList* cookies);
  GdkDevice* device(bool keyboard) const {
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(view_)));
    return keyboard ? gdk_seat_get_keyboard(seat) : gdk_seat_get_pointer(seat);
  }

  ui::WebEngineClient* client_;
  WebKitWebView* view_ = nullptr;
  GtkWidget* window_ = nullptr;
  cairo_surface_t* pixels_ = nullptr;
  net::CookieJar* jar_ = nullptr;
  int width_ = -1, height_ = -1;
  double scale_ = 1;
  bool dirty_ = true, transparent_ = false;
  bool started_ = false, failed_ = false;
  bool buttonDown_ = false;
  std::string refusedHop_;
  // A load tried once more as the same load of the client's: the address to load again when this
  // attempt ends, whether that attempt is awaited (its start is not told again), whether a
  // certificate was allowed, how often a broken-off handshake was tried again, and whether the
  // load's certificate was refused (for the failure line).
  std::string retry_;
  bool awaitingRetry_ = false;
  bool allowed_ = false;
  int cancelRetries_ = 0;
  // A busy machine can break the next handshake off as well: a few tries, then the load fails.
  static constexpr int kCancelRetries = 3;
  bool untrusted_ = false;
  // The view's content manager (the view holds it) and a link the client allowed already.
  WebKitUserContentManager* content_ = nullptr;
  std::string approved_;
  // The base the last page from text was given in place of none ("" for any other page).
  std::string ownBase_;
  // What the engine was last given from the jar ("name\tdomain\tpath" -> value), to tell the
  // page's changes from the jar's.
  std::map<std::string, std::string> pushed_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  unsigned generation_ = 0;
};

WebKitWebContext* contextFor(const net::CookieJar* jar) {
  WebKitWebContext*& context = shared().contexts[jar];
  if (!context) {
    context = webkit_web_context_new_ephemeral();
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  }
  return context;
}

void WebKitEngine::build() {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitUserStyleSheet* sheet = webkit_user_style_sheet_new(kNoScrollBars, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                            WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(content, sheet);
  webkit_user_style_sheet_unref(sheet);
  WebKitUserScript* links = webkit_user_script_new_for_world(kLinkScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kLinkWorld,
                                                             nullptr, nullptr);
  webkit_user_content_manager_add_script(content, links);
  webkit_user_script_unref(links);
  g_signal_connect(content, (std::string("script-message-received::") + kLinkHandler).c_str(), G_CALLBACK(onLink), this);
  webkit_user_content_manager_register_script_message_handler_in_world(content, kLinkHandler, kLinkWorld);
  content_ = content;
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contextFor(jar_), "user-content-manager",
                                       content, nullptr));
  g_object_unref(content);
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  // A file page loads files (its images and scripts) but its scripts read none, and a page from
  // the network loads no file at all.
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  window_ = gtk_offscreen_window_new();
  g_object_ref_sink(window_);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecide), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(onLoadFailed), this);
  g_signal_connect(view_, "load-failed-with-tls-errors", G_CALLBACK(onTlsErrors), this);
  g_signal_connect(window_, "damage-event", G_CALLBACK(onDamage), this);
  if (width_ > 0) {
    int w = std::max(1, static_cast<int>(std::lround(width_ * scale_)));
    int h = std::max(1, static_cast<int>(std::lround(height_ * scale_)));
    gtk_widget_set_size_request(window_, w, h);
    webkit_web_view_set_zoom_level(view_, scale_);
  }
  if (transparent_) {
    GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
  }
  gtk_widget_show_all(window_);
  started_ = failed_ = false;
  ++generation_;
}

void WebKitEngine::teardown() {
  g_signal_handlers_disconnect_by_data(content_, this);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(window_, this);
  webkit_web_view_stop_loading(view_);
  gtk_widget_destroy(window_);
  g_object_unref(window_);
  view_ = nullptr;
  window_ = nullptr;
}

std::string cookieKey(const std::string& name, const std::string& domain, const std::string& path) {
  return name + '\t' + domain + '\t' + path;
}

SoupCookie* soupCookieOf(const net::CookieJar::Cookie& c) {
  std::string domain = c.hostOnly ? c.domain : "." + c.domain;
  SoupCookie* s = soup_cookie_new(c.name.c_str(), c.value.c_str(), domain.c_str(), c.path.c_str(), -1);
  if (c.expires > 0) {
    GDateTime* when = g_date_time_new_from_unix_utc(static_cast<gint64>(c.expires));
    soup_cookie_set_expires(s, when);
    g_date_time_unref(when);
  }
  soup_cookie_set_secure(s, c.secure);
  soup_cookie_set_http_only(s, c.httpOnly);
  return s;
}

net::CookieJar::Cookie jarCookieOf(SoupCookie* s) {
  net::CookieJar::Cookie c;
  c.name = soup_cookie_get_name(s);
  c.value = soup_cookie_get_value(s);
  std::string domain = soup_cookie_get_domain(s) ? soup_cookie_get_domain(s) : "";
  c.hostOnly = domain.empty() || domain[0] != '.';
  if (!c.hostOnly) domain.erase(0, 1);
  for (char& ch : domain) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  c.domain = domain;
  c.path = soup_cookie_get_path(s) ? soup_cookie_get_path(s) : "/";
  c.secure = soup_cookie_get_secure(s);
  c.httpOnly = soup_cookie_get_http_only(s);
  if (GDateTime* when = soup_cookie_get_expires(s)) c.expires = static_cast<double>(g_date_time_to_unix(when));
  return c;
}

void WebKitEngine::mergeFromEngine(GList* cookies) {
  net::CookieJar& j = jar();
  std::map<std::string, net::CookieJar::Cookie> engine;
  for (GList* i = cookies; i; i = i->next) {
    net::CookieJar::Cookie c = jarCookieOf(static_cast<SoupCookie*>(i->data));
    engine[cookieKey(c.name, c.domain, c.path)] = c;
  }
  std::map<std::string, std::string> inJar;
  for (const auto& c : j.cookies()) inJar[cookieKey(c.name, c.domain, c.path)] = c.value;
  // Set or changed by the page: the jar takes it. Unchanged: the jar's own state stands (a
  // cookie the jar deleted stays deleted).
  for (const auto& [key, c] : engine) {
    auto p = pushed_.find(key);
    if (p == pushed_.end() || p->second != c.value) j.set(c);
  }
  // Deleted by the page: gone from the jar too, unless the jar changed it meanwhile.
  for (const auto& [key, value] : pushed_) {
    if (engine.count(key)) continue;
    auto now = inJar.find(key);
    if (now == inJar.end() || now->second != value) continue;
    std::size_t a = key.find('\t'), b = key.find('\t', a + 1);
    j.remove(key.substr(0, a), key.substr(a + 1, b - a - 1), key.substr(b + 1));
  }
  pushed_.clear();
  for (const auto& c : j.cookies()) pushed_[cookieKey(c.name, c.domain, c.path)] = c.value;
}

void WebKitEngine::afterPageCookieWrites(std::function<void()> then) {
  struct Barrier {
    std::shared_ptr<bool> alive;
    std::function<void()> then;
  };
  // In a world of its own, so the page's scripts never see it; a page whose origin keeps no
  // cookies throws, which ends the wait as well.
  static constexpr char kScript[] = "try { document.cookie; } catch (e) {} 0";
  webkit_web_view_evaluate_javascript(
      view_, kScript, -1, "vorta-cookie-barrier", nullptr, nullptr,
      [](GObject* source, GAsyncResult* res, gpointer data) {
        std::unique_ptr<Barrier> barrier(static_cast<Barrier*>(data));
        if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), res, nullptr))
          g_object_unref(value);
        if (*barrier->alive) barrier->then();
      },
      new Barrier{alive_, std::move(then)});
}

struct CookieStep {
  WebKitEngine* engine;
  std::shared_ptr<bool> alive;
  unsigned generation;
  bool push;
  std::function<void()> then;
};

void WebKitEngine::syncCookies(bool push, std::function<void()> then) {
  auto* step = new CookieStep{this, alive_, generation_, push, std::move(then)};
  webkit_cookie_manager_get_all_cookies(
      cookieManager(), nullptr,
      [](GObject* source, GAsyncResult* res, gpointer data) {
        std::unique_ptr<CookieStep> step(static_cast<CookieStep*>(data));
        GList* cookies = webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(source), res, nullptr);
        bool live = *step->alive && step->engine->generation_ == step->generation;
        if (live) step->engine->mergeFromEngine(cookies);
        g_list_free_full(cookies, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
        if (!live) return;
        WebKitEngine* self = step->engine;
        if (!step->push) {
          if (step->then) step->then();
          return;
        }
        net::CookieJar& j = self->jar();
        WebKitCookieAcceptPolicy policy = j.policy() == net::CookieJar::Policy::Always  ? WEBKIT_COOKIE_POLICY_ACCEPT_ALWAYS
                                          : j.policy() == net::CookieJar::Policy::Never ? WEBKIT_COOKIE_POLICY_ACCEPT_NEVER
                                                                                        : WEBKIT_COOKIE_POLICY_ACCEPT_NO_THIRD_PARTY;
        webkit_cookie_manager_set_accept_policy(WEBKIT_COOKIE_MANAGER(source), policy);
        GList* list = nullptr;
        for (const auto& c : j.cookies()) list = g_list_prepend(list, soupCookieOf(c));
        if (!list) {
          // An empty jar: the engine's cookies are cleared instead (replacing needs a list).
          webkit_website_data_manager_clear(
              webkit_web_view_get_website_data_manager(self->view_), WEBKIT_WEBSITE_DATA_COOKIES, 0, nullptr,
              [](GObject* source, GAsyncResult* res, gpointer data) {
                std::unique_ptr<CookieStep> step(static_cast<CookieStep*>(data));
                webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), res, nullptr);
                if (*step->alive && step->engine->generation_ == step->generation && step->then) step->then();
              },
              step.release());
          return;
        }
        webkit_cookie_manager_replace_cookies(
            WEBKIT_COOKIE_MANAGER(source), list, nullptr,
            [](GObject* source, GAsyncResult* res, gpointer data) {
              std::unique_ptr<CookieStep> step(static_cast<CookieStep*>(data));
              webkit_cookie_manager_replace_cookies_finish(WEBKIT_COOKIE_MANAGER(source), res, nullptr);
              if (*step->alive && step->engine->generation_ == step->generation && step->then) step->then();
            },
            step.release());
        g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
      },
      step);
}

gboolean WebKitEngine::onDecide(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                gpointer data) {
  auto* self = static_cast<WebKitEngine*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;  // the engine's own choice
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // One view, no windows: the page opens in this view (and is offered as its own navigation).
    webkit_policy_decision_ignore(decision);
    webkit_web_view_load_request(view, request);
    return TRUE;
  }
  bool redirect = webkit_navigation_action_is_redirect(action);
  WebNavigationType kind = redirect ? WebNavigationType::Other : navigationType(webkit_navigation_action_get_navigation_type(action));
  net::Request r = requestOf(request);
  r.url = self->shown(r.url);
  bool approved = !self->approved_.empty() && r.url == self->approved_;
  self->approved_.clear();
  bool go = approved || !self->client_ || self->client_->engineShouldStart(r, kind);
  if (go) {
    // The jar's cookies are the page's before it is requested (a redirect hop keeps what the
    // hops before it set).
    if (!redirect && (r.url.rfind("http:", 0) == 0 || r.url.rfind("https:", 0) == 0)) {
      // Held until the cookies are in; dropped (so ignored) should the engine go first.
      std::shared_ptr<WebKitPolicyDecision> held(WEBKIT_POLICY_DECISION(g_object_ref(decision)), g_object_unref);
      self->syncCookies(true, [held] { webkit_policy_decision_use(held.get()); });
    } else {
      webkit_policy_decision_use(decision);
    }
  } else {
    if (redirect && self->started_) self->refusedHop_ = r.url;
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

void WebKitEngine::onLink(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* self = static_cast<WebKitEngine*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!value || !jsc_value_is_string(value)) return;
  char* text = jsc_value_to_string(value);
  std::string url = text ? text : "";
  g_free(text);
  if (url.empty() || !self->client_) return;
  if (!self->client_->engineShouldStart(net::Request(url), WebNavigationType::LinkClicked)) return;
  self->approved_ = url;
  webkit_web_view_load_uri(self->view_, url.c_str());
}

void WebKitEngine::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<WebKitEngine*>(data);
  if (event == WEBKIT_LOAD_STARTED) {
    bool again = self->awaitingRetry_;
    self->awaitingRetry_ = false;
    self->started_ = true;
    self->failed_ = false;
    self->refusedHop_.clear();
    // The load tried again after its certificate was allowed is the one the client started.
    if (!again && self->client_) self->client_->engineDidStart();
  } else if (event == WEBKIT_LOAD_FINISHED) {
    if (!self->retry_.empty()) {
      // The refused handshake ends here; the load goes on on the run loop's next turn, unless the
      // client has started another meanwhile.
      std::string address = std::move(self->retry_);
      self->retry_.clear();
      self->awaitingRetry_ = true;
      std::shared_ptr<bool> alive = self->alive_;
      unsigned generation = self->generation_;
      RunLoop::main().post([self, alive, generation, address] {
        if (!*alive || self->generation_ != generation || !self->awaitingRetry_) return;
        self->approved_ = address;
        webkit_web_view_load_uri(self->view_, address.c_str());
      });
      return;
    }
    self->endTlsRetry();
    if (self->started_ && !self->failed_) {
      WebKitWebResource* main = webkit_web_view_get_main_resource(self->view_);
      WebKitURIResponse* response = main ? webkit_web_resource_get_response(main) : nullptr;
      guint status = response ? webkit_uri_response_get_status_code(response) : 0;
      if (status >= 400) {
        const char* at = webkit_uri_response_get_uri(response);
        logPageFailure(at ? at : "", "HTTP status " + std::to_string(status));
      }
    }
    bool report = self->started_ && !self->failed_;
    self->failed_ = false;
    if (!report) {
      self->started_ = false;
      return;
    }
    // What the page set is in the jar by the time the load is told finished. The telling waits
    // for the run loop's next turn: the cookies' answer arrives inside WebKit's own channel,
    // where a delegate's script could never get its answer.
    self->afterPageCookieWrites([self] {
      self->syncCookies(false, [self] {
        std::shared_ptr<bool> alive = self->alive_;
        unsigned generation = self->generation_;
        RunLoop::main().post([self, alive, generation] {
          if (!*alive || self->generation_ != generation) return;
          self->started_ = false;
          if (self->client_) self->client_->engineDidFinish();
        });
      });
    });
  }
}

gboolean WebKitEngine::onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
  auto* self = static_cast<WebKitEngine*>(data);
  // A navigation refused before it started has no events.
  if (!self->started_ || self->failed_) return TRUE;
  // The engine at times breaks a handshake off (its own connection made ahead of the load meeting
  // a certificate it refuses) without asking about the certificate: an https page is tried again,
  // and that try asks.
  std::string address = uri ? uri : "";
  if (self->cancelRetries_ < kCancelRetries && self->refusedHop_.empty() && address.rfind("https:", 0) == 0 &&
      g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    ++self->cancelRetries_;
    self->retry_ = address;
    return TRUE;
  }
  self->failed_ = true;
  if (self->refusedHop_.empty()) {
    std::string cause = failureCause(error, self->untrusted_);
    if (!cause.empty()) logPageFailure(uri ? uri : "", cause);
  }
  self->untrusted_ = false;
  Ref<Error> e = !self->refusedHop_.empty()
                     ? errorWithUrl(ui::kWebKitErrorDomain, ui::kWebKitErrorFrameLoadInterrupted, self->refusedHop_,
                                    "Frame load interrupted")
                     : errorOf(error, self->shown(uri ? uri : ""));
  if (self->client_) self->client_->engineDidFail(e);
  return TRUE;  // no error page: the page shown stays
}

gboolean WebKitEngine::onTlsErrors(WebKitWebView* view, gchar* uri, GTlsCertificate* certificate, GTlsCertificateFlags,
                                   gpointer data) {
  auto* self = static_cast<WebKitEngine*>(data);
  std::string address = uri ? uri : "";
  std::string host = certificateHostOf(address);
  // Once per load: a certificate refused again after it was allowed is not tried a third time.
  if (self->allowed_ || host.empty() || !trustedByCaFile(pemChainOf(certificate), host)) {
    self->untrusted_ = true;
    return FALSE;  // the load fails
  }
  webkit_web_context_allow_tls_certificate_for_host(webkit_web_view_get_context(view), certificate, host.c_str());
  self->allowed_ = true;
  self->retry_ = address;
  return TRUE;
}

void WebKitEngine::copyPixels() {
  dirty_ = false;
  cairo_surface_t* shown = gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(window_));
  if (!shown) return;
  int w = std::max(1, static_cast<int>(std::lround(width_ * scale_)));
  int h = std::max(1, static_cast<int>(std::lround(height_ * scale_)));
  if (!pixels_ || cairo_image_surface_get_width(pixels_) != w || cairo_image_surface_get_height(pixels_) != h) {
    if (pixels_) cairo_surface_destroy(pixels_);
    pixels_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  }
  cairo_t* cr = cairo_create(pixels_);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, shown, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(pixels_);
}

struct Evaluation {
  bool done = false, ok = false;
  std::string result, error;
};

bool WebKitEngine::evaluate(const std::string& script, std::string& result) {
  result.clear();
  auto* pending = new std::shared_ptr<Evaluation>(std::make_shared<Evaluation>());
  std::shared_ptr<Evaluation> state = *pending;
  webkit_web_view_evaluate_javascript(
      view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* res, gpointer data) {
        std::unique_ptr<std::shared_ptr<Evaluation>> holder(static_cast<std::shared_ptr<Evaluation>*>(data));
        Evaluation& e = **holder;
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), res, &error);
        e.done = true;
        if (!value) {
          e.error = error && error->message ? error->message : "unknown error";
          if (error) g_error_free(error);
          return;
        }
        e.ok = true;
        if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
          char* text = jsc_value_to_string(value);
          e.result = text ? text : "";
          g_free(text);
        }
        g_object_unref(value);
      },
      pending);
  // A bounded nested wait: only GLib's work runs, the game's own tasks wait for their loop.
  double limit = Settings::instance().getDouble("web.scriptTimeout", 5);
  GMainContext* context = g_main_context_default();
  gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(limit * 1e6);
  while (!state->done) {
    gint64 left = deadline - g_get_monotonic_time();
    if (left <= 0) break;
    GSource* wake = g_timeout_source_new(static_cast<guint>(left / 1000 + 1));
    g_source_set_callback(wake, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
    g_source_attach(wake, context);
    g_main_context_iteration(context, TRUE);
    g_source_destroy(wake);
    g_source_unref(wake);
  }
  if (!state->done) {
    // The page is stuck in the script: its process goes, so the view can load again.
    log("WebView: a script did not answer within %g s; the page was stopped", limit);
    webkit_web_view_terminate_web_process(view_);
    return false;
  }
  if (!state->ok) {
    log("WebView: a script failed: %s", state->error.c_str());
    return false;
  }
  result = state->result;
  return true;
}

void WebKitEngine::pointer(Pointer what, double x, double y) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view_));
  if (!window) return;
  GdkEvent* event = gdk_event_new(what == Pointer::Move ? GDK_MOTION_NOTIFY
                                  : what == Pointer::Press ? GDK_BUTTON_PRESS
                                                           : GDK_BUTTON_RELEASE);
  double px = x * scale_, py = y * scale_;
  if (what == Pointer::Move) {
    event->motion.window = GDK_WINDOW(g_object_ref(window));
    event->motion.send_event = TRUE;
    event->motion.time = GDK_CURRENT_TIME;
    event->motion.x = event->motion.x_root = px;
    event->motion.y = event->motion.y_root = py;
    event->motion.state = buttonDown_ ? GDK_BUTTON1_MASK : 0;
  } else {
    event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = event->button.x_root = px;
    event->button.y = event->button.y_root = py;
    event->button.button = 1;
    event->button.state = what == Pointer::Release ? GDK_BUTTON1_MASK : 0;
    buttonDown_ = what == Pointer::Press;
  }
  gdk_event_set_device(event, device(false));
  if (what == Pointer::Press) gtk_widget_grab_focus(GTK_WIDGET(view_));
  gtk_widget_event(GTK_WIDGET(view_), event);
  gdk_event_free(event);
}

void WebKitEngine::scroll(double x, double y, double dx, double dy) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view_));
  if (!window) return;
  GdkEvent* event = gdk_event_new(GDK_SCROLL);
  event->scroll.window = GDK_WINDOW(g_object_ref(window));
  event->scroll.send_event = TRUE;
  event->scroll.time = GDK_CURRENT_TIME;
  event->scroll.x = event->scroll.x_root = x * scale_;
  event->scroll.y = event->scroll.y_root = y * scale_;
  event->scroll.direction = GDK_SCROLL_SMOOTH;
  // A smooth step of one unit is one line of the engine's (40 pixels).
  event->scroll.delta_x = dx / 40;
  event->scroll.delta_y = dy / 40;
  gdk_event_set_device(event, device(false));
  gtk_widget_event(GTK_WIDGET(view_), event);
  gdk_event_free(event);
}

void WebKitEngine::key(guint keyval) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view_));
  if (!window) return;
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  guint16 code = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gtk_widget_get_display(GTK_WIDGET(view_))), keyval,
                                        &keys, &count) &&
      count > 0)
    code = static_cast<guint16>(keys[0].keycode);
  g_free(keys);
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    event->key.hardware_keycode = code;
    gdk_event_set_device(event, device(true));
    gtk_widget_event(GTK_WIDGET(view_), event);
    gdk_event_free(event);
  }
}

}  // namespace

// The module's entries, found by os/web/WebEngineLoader.cpp when the first web view is made.
// The engine of one web view; null when GTK does not start on the display.
extern "C" ui::WebEngine* vorta_web_make_engine(ui::WebEngineClient* client) {
  static bool started = [] {
    const char* d = getenv("DISPLAY");
    // GTK's start would also switch the whole process to the environment's locale; the client
    // runs in the C locale it started in (its number formats, and the window titles it sets
    // later, which in a UTF-8 locale come out in a type other programs cannot read).
    gtk_disable_setlocale();
    g_available = d && *d && gtk_init_check(nullptr, nullptr);
    return true;
  }();
  (void)started;
  if (!g_available) return nullptr;
  return new WebKitEngine(*client);
}

extern "C" bool vorta_web_available() { return g_available; }

}  // namespace os::web
