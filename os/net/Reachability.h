#pragma once
// Network reachability from the setting "net.reachability": "wifi" (the default), "wwan",
// "none", or "auto" (Wi-Fi while a non-loopback IPv4 interface is up, else none). refresh()
// reads it again; observers hear of a change on the main run loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "os/foundation/Registration.h"

namespace os::net {

class Reachability {
 public:
  // The kit's numbers: 0 not reachable, 1 over the cellular network, 2 over Wi-Fi.
  enum class Status { NotReachable = 0, ViaWWAN = 1, ViaWiFi = 2 };

  static Reachability& shared();

  // Any thread: the status as of the last refresh (the first call reads the setting).
  Status status();
  // Any thread: reads the setting (and the interfaces for "auto") again; a change is posted to
  // every observer on the main run loop.
  Status refresh();
  // Main thread: called with each new status while the handle lives.
  [[nodiscard]] Registration observe(std::function<void(Status)> observer);

  // "notReachable", "WiFi" or "WWAN".
  static const char* name(Status status);

 private:
  Reachability() = default;
  static Status read();

  std::mutex mutex_;
  bool known_ = false;
  Status status_ = Status::ViaWiFi;
  std::uint64_t nextId_ = 1;
  std::vector<std::pair<std::uint64_t, std::shared_ptr<std::function<void(Status)>>>> observers_;
};

}  // namespace os::net
