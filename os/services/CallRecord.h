#pragma once
// The ordered record of the calls made to a stand-in of an outside service. Every call is also
// one log line ("<client>: <call>(<args>)"). Callers pass secrets (keys, tokens) only through
// secretMark() or digestMark(), so neither the record nor the log ever holds one.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace os::services {

struct Call {
  std::string name;
  std::vector<std::string> args;
  // "name(arg1, arg2)"
  std::string text() const;
  bool operator==(const Call&) const = default;
};

class CallRecord {
 public:
  explicit CallRecord(std::string client) : client_(std::move(client)) {}

  // Any thread.
  void record(std::string name, std::vector<std::string> args = {});
  std::vector<Call> calls() const;
  std::vector<std::string> texts() const;
  void clear();

 private:
  std::string client_;
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

// "set" or "unset": how a key or password is recorded.
std::string secretMark(std::string_view secret);
// "<n> bytes, md5 <first 8 hex digits>": how a token is recorded, so tests can tell two apart.
std::string digestMark(std::string_view secret);
// An address without its query, fragment and user (they may carry codes and tokens).
std::string addressMark(std::string_view url);

}  // namespace os::services
