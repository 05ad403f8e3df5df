#pragma once
// The client's own TLS trust for the web view's engine: the setting "net.caFile" (as every
// libcurl load has it, os/net/Trust.h) beside the system's roots the engine knows. OpenSSL checks
// a certificate chain the engine refused: it must chain to a certificate of that file, be valid
// now, serve a TLS server and name the host the page was asked from. Any thread.
#include <string>
#include <vector>

namespace os::web {

// `chain` holds PEM certificates, the server's own first, then what it sent to chain it; `host` is
// a host name or an IP address (IPv6 without brackets). False without the setting.
bool trustedByCaFile(const std::vector<std::string>& chain, const std::string& host);

}  // namespace os::web
