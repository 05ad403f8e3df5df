#pragma once
// Exceptions that nothing catches. The process's handler (one at a time; installing one returns
// the one before it) is told the exception's name, reason and the call stack's symbols, on the
// thread that threw, before the process ends. After it, the terminate handler that was in place
// before the first installation still runs (the runtime's own message and abort, or whatever a
// crash reporter put there), so a handler only adds to what happens, it never swallows the crash.
#include <exception>
#include <string>
#include <vector>

namespace os {

// An exception with a name of its own (the kit's "override this method" exceptions).
class Exception : public std::exception {
 public:
  Exception(std::string name, std::string reason) : name_(std::move(name)), reason_(std::move(reason)) {}
  const std::string& name() const { return name_; }
  const std::string& reason() const { return reason_; }
  const char* what() const noexcept override { return reason_.c_str(); }

 private:
  std::string name_;
  std::string reason_;
};

struct UncaughtException {
  // An os::Exception's own name; otherwise the exception's type ("std::runtime_error").
  std::string name;
  // The os::Exception's reason or the standard exception's what(); empty for other types.
  std::string reason;
  std::vector<std::string> callStackSymbols;
};

using UncaughtExceptionHandler = void (*)(const UncaughtException&);

// Installs `handler` (null: none) and returns the handler installed before it. Any thread.
UncaughtExceptionHandler setUncaughtExceptionHandler(UncaughtExceptionHandler handler);
UncaughtExceptionHandler uncaughtExceptionHandler();

}  // namespace os
