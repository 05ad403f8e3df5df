/*
 * Turns a setting, or in one mode the state of the network interfaces, into a cached status and
 * tells observers when it changes. status() answers from the cache and falls back to refresh() for
 * the first read; refresh() compares old and new under the mutex, then posts the calls to the main
 * run loop after releasing it.
 */
#include "os/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <memory>

#include "os/foundation/Log.h"
#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"

namespace os::net {

namespace {

bool nonLoopbackIpv4Up() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    // An interface may have no address at all, so the pointer is checked before its family is
    // read.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if ((i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK)) up = true;
  }
  freeifaddrs(list);
  return up;
}

}  // namespace

Reachability& Reachability::shared() {
  // Never deleted, so the `this` captured by observer registrations stays valid until the process
  // ends.
  static Reachability* r = new Reachability();
  return *r;
}

Reachability::Status Reachability::read() {
  std::string mode = Settings::instance().getString("net.reachability", "wifi");
  if (mode == "wifi") return Status::ViaWiFi;
  if (mode == "wwan") return Status::ViaWWAN;
  if (mode == "none") return Status::NotReachable;
  if (mode == "auto") return nonLoopbackIpv4Up() ? Status::ViaWiFi : Status::NotReachable;
  log("Reachability: unknown net.reachability \"%s\", taking wifi", mode.c_str());
  return Status::ViaWiFi;
}

Reachability::Status Reachability::status() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (known_) return status_;
  }
  // Called with the mutex released, since refresh() locks it again and std::mutex is not
  // recursive.
  return refresh();
}

Reachability::Status Reachability::refresh() {
  Status now = read();
  std::vector<std::shared_ptr<std::function<void(Status)>>> notify;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The first read only fills the cache and notifies no one; after that, wifi to none is a
    // change, while a second none is not.
    bool changed = known_ && now != status_;
    known_ = true;
    status_ = now;
    if (changed)
      for (auto& [id, o] : observers_) notify.push_back(o);
  }
  for (auto& o : notify) {
    // The posted call holds the observer weakly, so one unregistered before the call runs is
    // skipped. Locking it keeps the function alive even if it drops its own registration while
    // running.
    std::weak_ptr<std::function<void(Status)>> weak = o;
    RunLoop::main().post([weak, now] {
      if (auto f = weak.lock()) (*f)(now);
    });
  }
  return now;
}

Registration Reachability::observe(std::function<void(Status)> observer) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::uint64_t id = nextId_++;
  observers_.emplace_back(id, std::make_shared<std::function<void(Status)>>(std::move(observer)));
  return Registration([this, id] {
    std::lock_guard<std::mutex> lock(mutex_);
    // Entries are found by id because positions shift as other observers leave.
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [id](const auto& o) { return o.first == id; }),
                     observers_.end());
  });
}

const char* Reachability::name(Status status) {
  switch (status) {
    case Status::NotReachable:
      return "notReachable";
    case Status::ViaWWAN:
      return "WWAN";
    case Status::ViaWiFi:
      return "WiFi";
  }
  return "notReachable";
}

}  // namespace os::net
