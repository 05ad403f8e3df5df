#pragma once
// The machine's free physical memory, as the kernel reports it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace os::device {

// Free memory in bytes ("MemFree" of /proc/meminfo), in 64 bits. Empty when it cannot be read.
std::optional<std::uint64_t> freeMemoryBytes();

// The "MemFree" figure of a /proc/meminfo text, in bytes. Empty when the line is missing or bad.
std::optional<std::uint64_t> parseFreeMemory(std::string_view meminfo);

}  // namespace os::device
