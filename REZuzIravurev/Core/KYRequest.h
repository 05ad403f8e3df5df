#pragma once
// One request to the account server or the log server: an address, a method, parameters and a
// delegate. connect() sends it on the main run loop and tells the delegate what came back;
// syncRequestWithURL sends on the calling thread (a worker) and returns the reply. Every text
// parameter travels in the query, for a POST too; a POST also carries them as a multipart body,
// with the images and data as file parts.
//
// Replies are routed by their "code": 0 (or none), 1 and 10001-10010 are results, any other code
// an error of KRSDKErrorDomain carrying it; a 404, a reply that is no JSON object and a missing
// network reach no result or error. Whatever happened, the delegate hears requestDidEnd once,
// after every other callback, so owners can take down their loading overlays.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "os/net/Request.h"
#include "os/values/Value.h"

namespace os::net {
class Transfer;
}

class KYRequest;

inline constexpr const char KRSDKErrorDomain[] = "KRSDKErrorDomain";

// Every callback is optional (the default does nothing). The request holds its delegate weakly:
// a destroyed delegate is never called.
class KYRequestDelegate {
 public:
  KYRequestDelegate();
  virtual ~KYRequestDelegate();
  KYRequestDelegate(const KYRequestDelegate&) = delete;
  KYRequestDelegate& operator=(const KYRequestDelegate&) = delete;

  virtual void requestDidReceiveResponse(KYRequest&, const os::net::Response&) {}
  virtual void requestDidReceiveRawData(KYRequest&, const std::string&) {}
  virtual void requestDidFailWithError(KYRequest&, const os::Ref<os::Error>&) {}
  virtual void requestDidFinishLoadingWithResult(KYRequest&, const os::Ref<os::Dictionary>&) {}
  // The request has ended (also when nothing was sent); no callback of it follows.
  virtual void requestDidEnd(KYRequest&) {}

 private:
  friend class KYRequest;
  std::shared_ptr<KYRequestDelegate*> self_;
};

class KYRequest : public os::Object {
 public:
  // A new unsent request; a running transfer keeps its request alive, so callers may let go.
  static os::Ref<KYRequest> requestWithURL(std::string url, std::string httpMethod, os::Ref<os::Dictionary> params,
                                           KYRequestDelegate* delegate);
  ~KYRequest() override;

  // Main thread: sends asynchronously (after the network check).
  void connect();
  // Cancels a running transfer without any callback.
  void disconnect();

  // Sends on the calling thread without a network check: none on a transport failure (also a
  // reply past `maxBodyBytes`, 0: the loader's default), the raw bytes (Data) for a reply that is
  // no JSON (or JSON nested too deep), the parsed value as it is (object, array or scalar), else
  // (an empty body) the reply as text.
  static os::Ref<os::Object> syncRequestWithURL(const std::string& url, const std::string& httpMethod,
                                                const os::Dictionary* params, std::size_t maxBodyBytes = 0);
  // `url` + ("&" when it has a query, else "?") + the text parameters' pairs.
  static std::string serializeURL(const std::string& url, const os::Dictionary* params, const std::string& httpMethod);
  // The decoded value of `paramName` in `url` (the first occurrence decides); none when absent.
  static std::optional<std::string> getParamValueFromUrl(const std::string& url, const std::string& paramName);

  const std::string& url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }
  const std::string& httpMethod() const { return httpMethod_; }
  void setHttpMethod(std::string method) { httpMethod_ = std::move(method); }
  const os::Ref<os::Dictionary>& params() const { return params_; }
  void setParams(os::Ref<os::Dictionary> params) { params_ = std::move(params); }
  KYRequestDelegate* delegate() const;
  void setDelegate(KYRequestDelegate* delegate);
  int statusCode() const { return statusCode_; }

  // The multipart body of the parameters; `hasRawData` tells whether a file part is in it.
  std::string postBodyHasRawData(bool& hasRawData) const;
  // The fixed boundary of the body.
  static const char* boundary();

 private:
  KYRequest() = default;
  static os::net::Request platformRequest(const std::string& url, const std::string& method,
                                          const os::Dictionary* params);
  void handleResponseData(const std::string& data);
  void failedWithError(const os::Ref<os::Error>& error);
  void ended();
  void dropTransfer();

  std::string url_;
  std::string httpMethod_;
  os::Ref<os::Dictionary> params_;
  std::weak_ptr<KYRequestDelegate*> delegate_;
  int statusCode_ = 0;
  // Weak: the loader keeps a running transfer, and the transfer keeps this request through its
  // events; a strong handle back would make the two keep each other alive past the loader's end.
  std::weak_ptr<os::net::Transfer> connection_;
  std::optional<std::string> responseData_;
};
