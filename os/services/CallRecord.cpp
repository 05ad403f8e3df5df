/*
 * Turns each call into a name with its argument texts, appends it to a list guarded by one mutex
 * and writes the same text as a log line. Readers get copies, so they can walk them while other
 * threads go on recording.
 */
#include "os/services/CallRecord.h"

#include "os/crypto/Md5.h"
#include "os/foundation/Log.h"

namespace os::services {

std::string Call::text() const {
  std::string out = name + "(";
  for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
  return out + ")";
}

void CallRecord::record(std::string name, std::vector<std::string> args) {
  Call call{std::move(name), std::move(args)};
  // The line must be built before the call is moved into the list. It is written after the lock is
  // released, so the mutex is not held during output; with several threads, log lines may come in
  // another order than the entries.
  std::string line = client_ + ": " + call.text();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
  }
  writeLog(LogStream::Err, line);
}

std::vector<Call> CallRecord::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<std::string> CallRecord::texts() const {
  std::vector<std::string> out;
  for (const auto& c : calls()) out.push_back(c.text());
  return out;
}

void CallRecord::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

std::string secretMark(std::string_view secret) { return secret.empty() ? "unset" : "set"; }

std::string digestMark(std::string_view secret) {
  return std::to_string(secret.size()) + " bytes, md5 " + os::crypto::md5Hex(secret).substr(0, 8);
}

std::string addressMark(std::string_view url) { return addressForLog(url); }

}  // namespace os::services
