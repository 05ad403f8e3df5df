/*
 * Turns a method, a path and a parameter dictionary into a Request, runs it on the shared
 * UrlLoader and sorts the outcome into success or failure by status. get() and post() pass what
 * requestWith() builds straight to enqueue(), which gathers the reply. Default headers and
 * encoding are read while a request is built, so a later change leaves requests already made as
 * they are. Transfers are held only weakly, for cancelAll().
 */
#include "os/net/RequestClient.h"

#include <curl/curl.h>

#include <algorithm>

#include "os/foundation/Settings.h"
#include "os/net/Reachability.h"
#include "os/values/ValueConversion.h"

namespace os::net {

namespace {

std::string escape(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Works byte by byte, so a space becomes %20 and a two-byte UTF-8 é becomes %C3%A9. The
      // unsigned loop variable keeps the shift within the 16 digits.
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
  return out;
}

// Recurses until it reaches a leaf, growing the key on the way; the brackets are escaped with it.
// {a: {b: [x, y]}} gives a%5Bb%5D%5B%5D=x&a%5Bb%5D%5B%5D=y. A Null leaf gives its key without "=",
// and an empty container adds nothing.
void appendPairs(std::string& out, const std::string& key, const Object* value) {
  if (auto* d = dynamic_cast<const Dictionary*>(value)) {
    for (const auto& [sub, v] : *d) appendPairs(out, key + "[" + sub + "]", v.get());
  } else if (auto* a = dynamic_cast<const Array*>(value)) {
    for (const auto& v : *a) appendPairs(out, key + "[]", v.get());
  } else if (!dynamic_cast<const Null*>(value)) {
    if (!out.empty()) out += '&';
    out += escape(key) + "=" + escape(textOf(value));
  } else {
    if (!out.empty()) out += '&';
    out += escape(key);
  }
}

}  // namespace

RequestClient::RequestClient(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {
  auto& s = Settings::instance();
  setDefaultHeader("Accept-Language", s.getString("device.language", "en"));
  setDefaultHeader("User-Agent", s.getString("app.name", "VorTa") + "/" + s.getString("app.shortVersion", "1.0"));
  Reachability& reachability = Reachability::shared();
  // Observes before reading the status below, so a change between the two steps is not missed.
  reachabilityWatch_ = reachability.observe([this](Reachability::Status status) { reachability_ = static_cast<int>(status); });
  reachability_ = static_cast<int>(reachability.status());
}

std::string RequestClient::reachabilityStatus() const {
  // One read of the atomic, so the test and the cast see the same value.
  int status = reachability_;
  return status < 0 ? "unknown" : Reachability::name(static_cast<Reachability::Status>(status));
}

// Running transfers are not cancelled here: their callbacks hold the shared State, not the client.
RequestClient::~RequestClient() = default;

void RequestClient::setDefaultHeader(std::string name, std::string value) {
  setHeaderValue(defaultHeaders_, std::move(name), std::move(value));
}

std::string RequestClient::resolve(const std::string& path) const {
  CURLU* u = curl_url();
  // Plain joining is the fallback when libcurl cannot parse or combine the two. Otherwise the
  // second curl_url_set resolves by URL rules: with a base path of /api/, "items" gives /api/items
  // but "/items" gives /items.
  std::string out = baseUrl_ + path;
  if (u && curl_url_set(u, CURLUPART_URL, baseUrl_.c_str(), 0) == CURLUE_OK &&
      curl_url_set(u, CURLUPART_URL, path.c_str(), 0) == CURLUE_OK) {
    char* full = nullptr;
    if (curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK) {
      out = full;
      curl_free(full);
    }
  }
  if (u) curl_url_cleanup(u);
  return out;
}

std::string RequestClient::formEncode(const Ref<Dictionary>& parameters) {
  std::string out;
  if (parameters)
    for (const auto& [key, value] : *parameters) appendPairs(out, key, value.get());
  return out;
}

Request RequestClient::requestWith(const std::string& method, const std::string& path,
                                   const Ref<Dictionary>& parameters) {
  Request r(resolve(path));
  r.method = method;
  r.allowsPipelining = method == "GET" || method == "HEAD";
  for (const auto& [name, value] : defaultHeaders_) r.setHeader(name, value);
  // Null parameters leave the request without body or Content-Type; an empty dictionary still gets
  // the type of the encoding.
  if (!parameters) return r;
  if (method == "GET" || method == "HEAD" || method == "DELETE") {
    std::string query = formEncode(parameters);
    // A path that brings its own query is extended: "list?page=2" with {q: x} ends in ?page=2&q=x.
    if (!query.empty()) r.url += (r.url.find('?') == std::string::npos ? "?" : "&") + query;
    return r;
  }
  switch (encoding_) {
    case Encoding::Form:
      r.setHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
      r.body = formEncode(parameters);
      break;
    case Encoding::Json:
      r.setHeader("Content-Type", "application/json; charset=utf-8");
      r.body = serializeJson(parameters.get()).value_or("");
      break;
    case Encoding::PropertyList:
      r.setHeader("Content-Type", "application/x-plist; charset=utf-8");
      r.body = plistXml(parameters.get()).value_or("");
      break;
  }
  return r;
}

std::shared_ptr<Transfer> RequestClient::enqueue(Request request, Success success, Failure failure) {
  struct State {
    Response response;
    std::string body;
    bool responded = false;
  };
  // Shared by the callbacks, which run after this method has returned.
  auto state = std::make_shared<State>();
  TransferEvents e;
  e.response = [state](const Response& r) {
    state->response = r;
    state->responded = true;
  };
  e.data = [state](std::string_view chunk) { state->body.append(chunk); };
  e.finish = [state, success, failure] {
    int status = state->response.status;
    // A 204 succeeds with an empty body; a 404 fails with its response, but its body is not handed
    // on.
    if (status >= 200 && status <= 299) {
      if (success) success(state->response, state->body);
    } else if (failure) {
      failure(&state->response,
              makeError(kBadServerResponse, state->response.url,
                        "Request failed: unacceptable status " + std::to_string(status)));
    }
  };
  e.fail = [state, failure](const Ref<Error>& error) {
    // A connection lost after the first body chunk still passes the response; the partial body is
    // dropped.
    if (failure) failure(state->responded ? &state->response : nullptr, error);
  };
  auto transfer = UrlLoader::shared().start(std::move(request), std::move(e));
  // Drops entries of transfers that are gone, so the list does not grow with every request.
  operations_.erase(std::remove_if(operations_.begin(), operations_.end(), [](const auto& w) { return w.expired(); }),
                    operations_.end());
  operations_.push_back(transfer);
  return transfer;
}

std::shared_ptr<Transfer> RequestClient::get(const std::string& path, const Ref<Dictionary>& parameters, Success s,
                                             Failure f) {
  return enqueue(requestWith("GET", path, parameters), std::move(s), std::move(f));
}

std::shared_ptr<Transfer> RequestClient::post(const std::string& path, const Ref<Dictionary>& parameters, Success s,
                                              Failure f) {
  return enqueue(requestWith("POST", path, parameters), std::move(s), std::move(f));
}

void RequestClient::cancelAll() {
  for (auto& w : operations_)
    if (auto t = w.lock()) t->cancel();
  operations_.clear();
}

}  // namespace os::net
