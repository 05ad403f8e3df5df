#pragma once
// TLS trust for every libcurl user: peer and host-name verification always on; the roots are the
// file named by the setting "net.caFile" when it is set (tests point it at a test CA), else the
// system's store.
typedef void CURL;

namespace os::net {

inline constexpr const char* kCaFileSetting = "net.caFile";

// False when libcurl refused an option.
bool applyTrust(CURL* easy);

}  // namespace os::net
