#pragma once

namespace tessera::extension {

// The trusted roots of every TLS connection the extensions open (empty: the system's);
// verification is always on.
inline constexpr const char* kCaFileSetting = "net.caFile";

}  // namespace tessera::extension
