/*
 * Formats printf-style text and hands finished lines to one replaceable sink, or to stdio when the
 * sink is empty. The log functions go through vformat to writeLog, while fatal writes its message
 * unformatted and then aborts. The sink is shared state, and its mutex is held only to copy or
 * swap it.
 */
#include "os/foundation/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace os {
namespace {
std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}
LogSink& currentSink() {
  static LogSink sink;
  return sink;
}
}  // namespace

LogSink setLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  LogSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

void writeLog(LogStream stream, std::string_view line) {
  // The sink runs from a copy outside the lock, so it may itself log or install another sink
  // without deadlocking.
  LogSink sink;
  {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sink = currentSink();
  }
  if (sink) {
    sink(stream, line);
    return;
  }
  FILE* f = stream == LogStream::Out ? stdout : stderr;
  std::fwrite(line.data(), 1, line.size(), f);
  std::fputc('\n', f);
  std::fflush(f);
}

std::string vformat(const char* fmt, va_list args) {
  // Measuring uses up an argument list, so it works on a copy and leaves args for the real pass.
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  // A formatting error (negative) and an empty result both end here.
  if (n <= 0) return std::string();
  std::string out(static_cast<size_t>(n), '\0');
  std::vsnprintf(out.data(), out.size() + 1, fmt, args);
  return out;
}

std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string s = vformat(fmt, args);
  va_end(args);
  return s;
}

void vlog(LogStream stream, const char* fmt, va_list args) {
  std::string line = vformat(fmt, args);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  writeLog(stream, line);
}

void log(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  vlog(LogStream::Err, fmt, args);
  va_end(args);
}

std::string addressForLog(std::string_view url) {
  std::string_view kept = url.substr(0, url.find_first_of("?#"));
  size_t scheme = kept.find("://");
  if (scheme == std::string_view::npos) return std::string(kept);
  size_t host = scheme + 3;
  size_t pathStart = kept.find('/', host);
  std::string_view authority = kept.substr(host, pathStart == std::string_view::npos ? std::string_view::npos : pathStart - host);
  size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(kept);
  return std::string(kept.substr(0, host)) + std::string(kept.substr(host + at + 1));
}

void fatal(std::string_view message) {
  writeLog(LogStream::Err, message);
  std::fflush(stderr);
  std::abort();
}

}  // namespace os
