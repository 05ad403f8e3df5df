/*
 * Sets the TLS options on one easy handle; after a refusal the && chain skips the options left, so
 * one false covers them all.
 */
#include "os/net/Trust.h"

#include <curl/curl.h>

#include "os/foundation/Settings.h"

namespace os::net {

bool applyTrust(CURL* easy) {
  bool ok = curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  std::string caFile = Settings::instance().getString(kCaFileSetting);
  if (!caFile.empty()) ok = ok && curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str()) == CURLE_OK;
  return ok;
}

}  // namespace os::net
