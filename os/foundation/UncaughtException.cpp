#include "os/foundation/UncaughtException.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <typeinfo>

namespace os {

namespace {

std::atomic<UncaughtExceptionHandler> g_uncaughtHandler{nullptr};
std::terminate_handler g_previousTerminate = nullptr;
std::once_flag g_terminateInstalled;
std::atomic<bool> g_terminating{false};

std::string demangled(const std::type_info* type) {
  if (!type) return "unknown exception";
  int status = 0;
  char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : type->name();
  std::free(name);
  return out;
}

UncaughtException describeCurrent() {
  UncaughtException out;
  out.name = demangled(abi::__cxa_current_exception_type());
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const Exception& e) {
    out.name = e.name();
    out.reason = e.reason();
  } catch (const std::exception& e) {
    out.reason = e.what();
  } catch (...) {
  }
  // g++ calls terminate without unwinding when no handler is found, so the stack still shows the
  // throw site below this frame.
  void* frames[128];
  int count = ::backtrace(frames, 128);
  if (char** symbols = ::backtrace_symbols(frames, count)) {
    for (int i = 0; i < count; ++i) out.callStackSymbols.emplace_back(symbols[i]);
    std::free(symbols);
  }
  return out;
}

void onTerminate() {
  // A second exception (the handler's own, or another thread's) goes straight on to the end.
  if (!g_terminating.exchange(true) && std::current_exception()) {
    if (UncaughtExceptionHandler handler = g_uncaughtHandler.load()) {
      try {
        handler(describeCurrent());
      } catch (...) {
      }
    }
  }
  if (g_previousTerminate) g_previousTerminate();
  std::abort();
}

}  // namespace

UncaughtExceptionHandler setUncaughtExceptionHandler(UncaughtExceptionHandler handler) {
  std::call_once(g_terminateInstalled, [] { g_previousTerminate = std::set_terminate(onTerminate); });
  return g_uncaughtHandler.exchange(handler);
}

UncaughtExceptionHandler uncaughtExceptionHandler() { return g_uncaughtHandler.load(); }

}  // namespace os
