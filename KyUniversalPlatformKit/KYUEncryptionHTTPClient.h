#pragma once
// The kit server's HTTP client: the address of the setting "kit.server" (its path ends in
// "sdkapi/"), the headers Accept "application/json;" and appId (the kit's application id when the
// client is made), JSON parameters, and every request's parameters encrypted: a query as the
// unescaped Base64 of its encryption, a body as the Base64 text of its encryption. Both
// completions run on the main run loop. Main thread.
#include <memory>
#include <string>

#include "os/net/RequestClient.h"

inline constexpr const char kKitServerSetting[] = "kit.server";

class KYUEncryptionHTTPClient : public os::net::RequestClient {
 public:
  // Made on first use from the setting and the kit's application id as they are then.
  static KYUEncryptionHTTPClient& sharedClient();

  explicit KYUEncryptionHTTPClient(std::string baseUrl);

  os::net::Request requestWith(const std::string& method, const std::string& path,
                               const os::Ref<os::Dictionary>& parameters) override;
  // Encrypts the text and sets its Base64 text as the body (no body without an AES key).
  static void setupHTTPBodyWithBodyString(const std::string& body, os::net::Request& request);

  // A POST of the parameters. Without an AES key nothing is sent: the failure runs on the main
  // run loop as for a transport failure.
  void postPath(const std::string& path, const os::Ref<os::Dictionary>& parameters, Success success,
                Failure failure);
};
