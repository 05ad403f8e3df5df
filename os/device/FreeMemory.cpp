/*
 * Reads the kernel's memory report as text and picks one figure out of it; the parser takes the
 * text as a parameter, so it also works without the real file.
 */
#include "os/device/FreeMemory.h"

#include <cctype>
#include <limits>
#include <string>

#include "os/foundation/Paths.h"

namespace os::device {

std::optional<std::uint64_t> parseFreeMemory(std::string_view meminfo) {
  constexpr std::string_view kKey = "MemFree:";
  size_t pos = 0;
  while (pos < meminfo.size()) {
    size_t end = meminfo.find('\n', pos);
    if (end == std::string_view::npos) end = meminfo.size();
    std::string_view line = meminfo.substr(pos, end - pos);
    pos = end + 1;
    if (line.substr(0, kKey.size()) != kKey) continue;
    size_t i = kKey.size();
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // The first matching line decides: a malformed figure there gives no result, and later lines
    // are not tried.
    if (i >= line.size() || !std::isdigit(static_cast<unsigned char>(line[i]))) return std::nullopt;
    std::uint64_t n = 0;
    for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i) {
      unsigned digit = static_cast<unsigned>(line[i] - '0');
      // Tests before multiplying that n * 10 + digit still fits 64 bits, since unsigned overflow
      // would wrap silently.
      if (n > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
      n = n * 10 + digit;
    }
    while (i < line.size() && line[i] == ' ') ++i;
    // "MemFree:  2048 kB" gives n = 2048 and the unit "kB", so 2097152 bytes. No unit means plain
    // bytes.
    std::string_view unit = line.substr(i);
    std::uint64_t scale = 1;
    if (unit == "kB") scale = 1024;
    else if (unit == "MB") scale = 1024ull * 1024;
    else if (!unit.empty()) return std::nullopt;
    if (n > std::numeric_limits<std::uint64_t>::max() / scale) return std::nullopt;
    return n * scale;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> freeMemoryBytes() {
  std::string text;
  if (!readFile("/proc/meminfo", text)) return std::nullopt;
  return parseFreeMemory(text);
}

}  // namespace os::device
