#pragma once
// The HTTP client with request operations: a base address that relative paths resolve against,
// default headers, a parameter encoding (form, JSON or property list), and operations that
// succeed for a status of 200 to 299 with the reply bytes. Both completions run on the main run
// loop. A client that must change every request (the kit encrypts bodies) overrides
// requestWith(). Main thread.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "os/foundation/Registration.h"
#include "os/net/UrlLoader.h"

namespace os::net {

inline constexpr std::int64_t kBadServerResponse = -1011;

class RequestClient {
 public:
  enum class Encoding { Form, Json, PropertyList };
  using Success = std::function<void(const Response&, const std::string& body)>;
  // `response` is null when no response came (a transport failure).
  using Failure = std::function<void(const Response* response, const Ref<Error>& error)>;

  explicit RequestClient(std::string baseUrl);
  virtual ~RequestClient();

  const std::string& baseUrl() const { return baseUrl_; }
  void setDefaultHeader(std::string name, std::string value);
  const Headers& defaultHeaders() const { return defaultHeaders_; }
  void setParameterEncoding(Encoding encoding) { encoding_ = encoding; }
  Encoding parameterEncoding() const { return encoding_; }

  // The request for a method, a path relative to the base address and parameters (may be
  // null): GET, HEAD and DELETE carry them as a query, other methods as a body in the
  // parameter encoding with its content type.
  virtual Request requestWith(const std::string& method, const std::string& path, const Ref<Dictionary>& parameters);

  // Sends the request as an operation of the client; its completion runs on main.
  std::shared_ptr<Transfer> enqueue(Request request, Success success, Failure failure);
  std::shared_ptr<Transfer> get(const std::string& path, const Ref<Dictionary>& parameters, Success s, Failure f);
  std::shared_ptr<Transfer> post(const std::string& path, const Ref<Dictionary>& parameters, Success s, Failure f);
  // Cancels every operation still running (no completion for them).
  void cancelAll();

  // The network's reachability as the client knows it: read when the client is made and kept
  // current by its observer. "notReachable", "WiFi", "WWAN", or "unknown" while no reading exists.
  std::string reachabilityStatus() const;

  // The address of `path` resolved against the base address.
  std::string resolve(const std::string& path) const;
  // The standard form encoding: key=value pairs in the dictionary's order, both escaped so that
  // only letters, digits and - . _ ~ stay; nested arrays and dictionaries as key[]= and key[sub]=.
  static std::string formEncode(const Ref<Dictionary>& parameters);

 private:
  std::string baseUrl_;
  Headers defaultHeaders_;
  Encoding encoding_ = Encoding::Form;
  std::vector<std::weak_ptr<Transfer>> operations_;
  // A Reachability::Status, or -1 while no reading exists.
  std::atomic<int> reachability_{-1};
  Registration reachabilityWatch_;
};

}  // namespace os::net
