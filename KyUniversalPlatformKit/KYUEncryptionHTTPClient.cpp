/*
 * Sends the kit server's requests with their parameters encrypted. postPath first checks that an
 * AES key exists and then hands over to the inherited post. requestWith overrides the base's
 * request building: it encodes the parameters as text, encrypts that text with KYUEncryptionHelper
 * and puts its Base64 form in the query or the body.
 */
#include "KyUniversalPlatformKit/KYUEncryptionHTTPClient.h"

#include <mutex>

#include "KyUniversalPlatformKit/KYUEncryptionHelper.h"
#include "os/crypto/Base64.h"
#include "os/foundation/Log.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "os/values/ValueConversion.h"

KYUEncryptionHTTPClient& KYUEncryptionHTTPClient::sharedClient() {
  static std::once_flag once;
  static KYUEncryptionHTTPClient* client = nullptr;
  // Lives for the process: operations may complete until exit.
  std::call_once(once, [] { client = new KYUEncryptionHTTPClient(os::Settings::instance().getString(kKitServerSetting)); });
  return *client;
}

// The appId header is fixed at this moment, so the id has to be set in KYUEncryptionHelper before
// the first call of sharedClient.
KYUEncryptionHTTPClient::KYUEncryptionHTTPClient(std::string baseUrl) : RequestClient(std::move(baseUrl)) {
  setDefaultHeader("Accept", "application/json;");
  setDefaultHeader("appId", KYUEncryptionHelper::sharedInstance().KYUAppId());
  setParameterEncoding(Encoding::Json);
}

os::net::Request KYUEncryptionHTTPClient::requestWith(const std::string& method, const std::string& path,
                                                      const os::Ref<os::Dictionary>& parameters) {
  // The plain request (address, headers, pipelining) without its parameters, which go encrypted.
  os::net::Request request = RequestClient::requestWith(method, path, nullptr);
  if (!parameters) return request;
  // The parameters are form-encoded whatever parameterEncoding() says, and the whole query is one
  // Base64 text; a path that already has a "?" gets it after "&".
  if (method == "GET" || method == "HEAD" || method == "DELETE") {
    std::optional<std::string> cipher = KYUEncryptionHelper::sharedInstance().encryptStringToData(formEncode(parameters));
    if (cipher)
      request.url += (path.find('?') == std::string::npos ? "?" : "&") + os::crypto::base64Encode(*cipher);
    return request;
  }
  std::optional<std::string> body;
  switch (parameterEncoding()) {
    case Encoding::Json:
      // The content type names the format of the text before encryption; what travels is Base64.
      request.setHeader("Content-Type", "application/json; charset=utf-8");
      body = os::serializeJson(parameters.get());
      break;
    case Encoding::Form:
      request.setHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
      body = formEncode(parameters);
      break;
    case Encoding::PropertyList:
      request.setHeader("Content-Type", "application/x-plist; charset=utf-8");
      body = os::plistXml(parameters.get());
      break;
  }
  if (body) setupHTTPBodyWithBodyString(*body, request);
  return request;
}

void KYUEncryptionHTTPClient::setupHTTPBodyWithBodyString(const std::string& body, os::net::Request& request) {
  std::optional<std::string> cipher = KYUEncryptionHelper::sharedInstance().encryptStringToData(body);
  // A 20-byte JSON text becomes 32 bytes of cipher and 44 characters of Base64.
  if (cipher) request.body = os::crypto::base64Encode(*cipher);
}

void KYUEncryptionHTTPClient::postPath(const std::string& path, const os::Ref<os::Dictionary>& parameters,
                                       Success success, Failure failure) {
  // Checked first because requestWith without a key would build a request that lacks its
  // parameters.
  if (!KYUEncryptionHelper::sharedInstance().fetchAESKey()) {
    std::string url = resolve(path);
    // Posted to the run loop, so the failure does not run inside this call; the address is worked
    // out beforehand and the lambda needs no client.
    os::RunLoop::main().post([failure = std::move(failure), url] {
      if (failure) failure(nullptr, os::net::makeError(os::net::kUnknown, url, "the kit key gives no AES key"));
    });
    return;
  }
  post(path, parameters, std::move(success), std::move(failure));
}
