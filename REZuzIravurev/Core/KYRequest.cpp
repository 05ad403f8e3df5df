/*
 * Builds an HTTP request from a URL and a parameter dictionary, sends it, and sorts the reply into
 * delegate calls. connect starts a transfer whose events collect the body; at the end the transfer
 * is dropped, handleResponseData judges the reply, and requestDidEnd comes last.
 * syncRequestWithURL shares the building and the parsing, but blocks and hands back what it parsed
 * without looking at the reply's code. The delegate is held weakly and looked up again before each
 * call, so it may go away at any time between them.
 */
#include "REZuzIravurev/Core/KYRequest.h"

#include "REZuzIravurev/Core/KYReplyVerdict.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/RunLoop.h"
#include "os/net/UrlLoader.h"
#include "os/text/PercentEncoding.h"
#include "os/ui/Image.h"
#include "os/values/ValueConversion.h"

namespace {

// The body's separators and the Content-Type header must carry the same text, or the server cannot
// split the parts.
constexpr const char kRequestBoundary[] = "KYRequestBoundary4Qz8Lm2Xc6Tv";
constexpr double kRequestTimeout = 30;

// The one test for what counts as a file: serializeURL skips these values and postBodyHasRawData
// writes them as file parts.
bool isRequestFileValue(const os::Object* value) {
  return dynamic_cast<const os::Data*>(value) || dynamic_cast<const os::ui::Image*>(value);
}

// The reply as the JSON reader sees it: none for an empty body; `error` set for invalid JSON and
// for JSON nested deeper than the reader takes (it stops reading at the first level too many).
os::Ref<os::Object> parseReply(const std::string& data, std::string& error) {
  // An empty body is no parse error: connect's delegate then gets neither result nor failure, and
  // the blocking call returns an empty text.
  if (data.empty()) return nullptr;
  return os::parseJson(data, error);
}

}  // namespace

KYRequestDelegate::KYRequestDelegate() : self_(std::make_shared<KYRequestDelegate*>(this)) {}
// Requests share this pointer cell, so after the delegate's end they read null instead of a
// dangling address.
KYRequestDelegate::~KYRequestDelegate() { *self_ = nullptr; }

os::Ref<KYRequest> KYRequest::requestWithURL(std::string url, std::string httpMethod, os::Ref<os::Dictionary> params,
                                             KYRequestDelegate* delegate) {
  os::Ref<KYRequest> request(new KYRequest());
  request->url_ = std::move(url);
  request->httpMethod_ = std::move(httpMethod);
  // Replaced by an empty dictionary when missing, because postBodyHasRawData dereferences it
  // untested.
  request->params_ = params ? std::move(params) : os::Dictionary::make();
  request->setDelegate(delegate);
  return request;
}

KYRequest::~KYRequest() { disconnect(); }

KYRequestDelegate* KYRequest::delegate() const {
  std::shared_ptr<KYRequestDelegate*> self = delegate_.lock();
  return self ? *self : nullptr;
}

void KYRequest::setDelegate(KYRequestDelegate* delegate) {
  if (delegate)
    delegate_ = delegate->self_;
  else
    delegate_.reset();
}

const char* KYRequest::boundary() { return kRequestBoundary; }

// "a" with c=2 gives "a?c=2", and "a?b=1" gives "a?b=1&c=2". The separator is added even when no
// pair follows. Only values are encoded, so keys must already be fit for a URL.
std::string KYRequest::serializeURL(const std::string& url, const os::Dictionary* params, const std::string&) {
  std::string pairs;
  if (params) {
    for (const auto& [key, value] : *params) {
      if (isRequestFileValue(value.get())) continue;  // files travel only in a POST body
      if (!pairs.empty()) pairs += '&';
      pairs += key + "=" + os::text::percentEncodeValue(os::textOf(value));
    }
  }
  return url + (url.find('?') != std::string::npos ? "&" : "?") + pairs;
}

std::optional<std::string> KYRequest::getParamValueFromUrl(const std::string& url, const std::string& paramName) {
  std::string name = paramName;
  // "name" and "name=" are accepted alike.
  if (!name.empty() && name.back() == '=') name.pop_back();
  return os::text::queryValue(url, name);
}

std::string KYRequest::postBodyHasRawData(bool& hasRawData) const {
  const std::string boundary = kRequestBoundary;
  std::string body = "--" + boundary + "\r\n";
  // Files are put off until the text fields are written. The pointers lead into params_, which
  // must not change before the loop below is done.
  std::vector<const os::Dictionary::Entry*> files;
  for (const os::Dictionary::Entry& entry : *params_) {
    if (isRequestFileValue(entry.second.get())) {
      files.push_back(&entry);
      continue;
    }
    KYUtil::appendUTF8Body(body, "Content-Disposition: form-data; name=\"" + entry.first + "\"\r\n\r\n");
    // Each text field also writes the separator that opens the next part; the first one was
    // written at the top.
    KYUtil::appendUTF8Body(body, os::textOf(entry.second) + "\r\n--" + boundary + "\r\n");
  }
  hasRawData = !files.empty();
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto& [key, value] = *files[i];
    KYUtil::appendUTF8Body(body, "Content-Disposition: form-data; name=\"" + key + "\"; filename=\"file\"\r\n");
    if (auto* image = dynamic_cast<const os::ui::Image*>(value.get())) {
      KYUtil::appendUTF8Body(body, "Content-Type: image/png\r\nContent-Transfer-Encoding: binary\r\n\r\n");
      body += image->pngData();
    } else {
      KYUtil::appendUTF8Body(body, "Content-Type: content/unknown\r\nContent-Transfer-Encoding: binary\r\n\r\n");
      // The cast holds because isRequestFileValue admits only images and data, and the image case
      // is handled above.
      body += static_cast<const os::Data*>(value.get())->bytes();
    }
    // Of two files, the first ends with "--boundary" to open the next part and the second with
    // "--boundary--" to close the body.
    KYUtil::appendUTF8Body(body, i + 1 < files.size() ? "\r\n--" + boundary + "\r\n" : "\r\n--" + boundary + "--\r\n");
  }
  return body;
}

os::net::Request KYRequest::platformRequest(const std::string& url, const std::string& method,
                                            const os::Dictionary* params) {
  // A helper object without a delegate, never connected; it only lends its parameters to the body
  // builder.
  os::Ref<KYRequest> holder = requestWithURL(url, method, params ? params->copy() : nullptr, nullptr);
  // The non-file pairs go into the URL for every method; a POST repeats them in its body.
  os::net::Request request(serializeURL(url, params, method));
  request.method = method;
  request.timeout = kRequestTimeout;
  if (method == "POST") {
    bool hasRawData = false;
    request.body = holder->postBodyHasRawData(hasRawData);
    if (hasRawData) request.setHeader("Content-Type", std::string("multipart/form-data; boundary=") + kRequestBoundary);
  }
  return request;
}

void KYRequest::connect() {
  if (KYUtil::currentNetworkStatus() == os::net::Reachability::Status::NotReachable) {
    // Nothing is sent: the owner still hears that the request ended, on the next pass.
    os::Ref<KYRequest> self(this);
    // Posted rather than called, so the owner does not get requestDidEnd from inside its own
    // connect call. No failure is reported, only the end.
    os::RunLoop::main().post([self] { self->ended(); });
    return;
  }
  // Drops a transfer still under way, so that two of them never write into the same responseData_.
  disconnect();
  os::Ref<KYRequest> self(this);  // the transfer keeps its request alive
  os::net::TransferEvents events;
  events.response = [self](const os::net::Response& response) {
    self->responseData_ = std::string();
    self->statusCode_ = response.status;
    if (KYRequestDelegate* delegate = self->delegate()) delegate->requestDidReceiveResponse(*self, response);
  };
  events.data = [self](std::string_view chunk) {
    if (!self->responseData_) self->responseData_ = std::string();
    self->responseData_->append(chunk);
  };
  events.finish = [self] {
    // Taken out first, since dropTransfer clears responseData_. The transfer is dropped before the
    // delegate hears anything: dropped afterwards, it would take down a new one that the delegate
    // had started with connect.
    std::string data = self->responseData_.value_or(std::string());
    self->dropTransfer();
    self->handleResponseData(data);
    self->ended();
  };
  events.fail = [self](const os::Ref<os::Error>& error) {
    self->dropTransfer();
    self->failedWithError(error);
    self->ended();
  };
  connection_ = os::net::UrlLoader::shared().start(platformRequest(url_, httpMethod_, params_.get()), std::move(events));
}

void KYRequest::dropTransfer() {
  responseData_.reset();
  std::shared_ptr<os::net::Transfer> transfer = connection_.lock();
  // Emptied before the cancel, so a call that comes back here during it finds no transfer left.
  connection_.reset();
  if (transfer) transfer->cancel();
}

void KYRequest::disconnect() { dropTransfer(); }

void KYRequest::handleResponseData(const std::string& data) {
  // The raw body goes out first, whatever the status or content.
  if (KYRequestDelegate* delegate = this->delegate()) delegate->requestDidReceiveRawData(*this, data);
  // A 404 ends here without result or failure; the finish event still sends requestDidEnd. A reply
  // that is no dictionary ends the same way below.
  if (statusCode_ == 404) return;
  std::string parseError;
  os::Ref<os::Object> reply = parseReply(data, parseError);
  if (!parseError.empty()) {
    failedWithError(os::Error::make(KRSDKErrorDomain, 200, "Data parse error",
                                    os::Dictionary::make({{"error", os::String::make(parseError)}})));
    return;
  }
  os::Ref<os::Dictionary> object = os::cast<os::Dictionary>(reply);
  if (!object) return;
  KYReplyVerdict::Verdict verdict = KYReplyVerdict::of(object.get());
  // No verdict counts as a result, so past this branch `verdict` has a value. Code 10004 is
  // delivered as a result, while 10011 or -3 becomes an error with that number.
  if (KYReplyVerdict::isResultVerdict(verdict)) {
    if (KYRequestDelegate* delegate = this->delegate()) delegate->requestDidFinishLoadingWithResult(*this, object);
    return;
  }
  os::Ref<os::Object> message = object->object("msg");
  failedWithError(os::Error::make(KRSDKErrorDomain, *verdict, message ? os::textOf(message) : std::string(),
                                  os::Dictionary::make({{"error", object}})));
}

void KYRequest::failedWithError(const os::Ref<os::Error>& error) {
  if (KYRequestDelegate* delegate = this->delegate()) delegate->requestDidFailWithError(*this, error);
}

void KYRequest::ended() {
  if (KYRequestDelegate* delegate = this->delegate()) delegate->requestDidEnd(*this);
}

// Blocks the calling thread. Null means that the load gave no result at all; the HTTP status is
// not examined.
os::Ref<os::Object> KYRequest::syncRequestWithURL(const std::string& url, const std::string& httpMethod,
                                                  const os::Dictionary* params, std::size_t maxBodyBytes) {
  os::net::Request request = platformRequest(url, httpMethod, params);
  request.maxBodyBytes = maxBodyBytes;
  std::optional<os::net::LoadResult> result = os::net::UrlLoader::load(request);
  if (!result) return nullptr;
  std::string parseError;
  os::Ref<os::Object> reply = parseReply(result->body, parseError);
  // A body that is not valid JSON comes back as raw bytes, so the caller tells it from a parsed
  // answer by its type.
  if (!parseError.empty()) return os::Data::make(std::move(result->body));
  // Whatever the parse gives (an object, an array, a scalar) is the answer; text only when it
  // gives nothing (an empty body).
  if (reply) return reply;
  return os::String::make(std::move(result->body));
}
