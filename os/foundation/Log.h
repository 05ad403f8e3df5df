#pragma once
// The process log. Platform-style lines go to stderr, the engine's lines to stdout; both pass
// through one replaceable sink so tests can capture exact lines.
#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

namespace os {

enum class LogStream { Out, Err };

using LogSink = std::function<void(LogStream, std::string_view line)>;

// Installs a sink and returns the previous one; an empty sink restores the default (stdio).
LogSink setLogSink(LogSink sink);

// Writes one line (a trailing newline is added by the default sink, never expected in `line`).
void writeLog(LogStream stream, std::string_view line);

// printf-style platform log line on stderr.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void vlog(LogStream stream, const char* format, va_list args);

std::string vformat(const char* format, va_list args);
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// An address as a log line may show it: without its query and fragment and without the user and
// password before the host (any of them may carry a code, a token or a signature).
std::string addressForLog(std::string_view url);

// Logs the message and aborts the process.
[[noreturn]] void fatal(std::string_view message);

}  // namespace os
