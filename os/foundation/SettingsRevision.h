#pragma once
// A count of the changes made to the process's settings (a value set or removed, a file loaded,
// the overrides cleared): what is computed from settings can be kept until the count moves. The
// environment is read as the process found it and does not move it. Any thread.
#include <cstdint>

namespace os {

std::uint64_t settingsRevision();

}  // namespace os
