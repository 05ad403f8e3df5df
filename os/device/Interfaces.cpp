/*
 * Answers questions about network interfaces either from the kernel or from data injected for
 * tests. Both queries look at the injected data first, under a mutex, and return from it without
 * asking the system; otherwise each opens a short-lived datagram socket to have a descriptor for
 * its ioctls. The primary interface is chosen from the same list query, so an injected list steers
 * it too, unless the profile names one.
 */
#include "os/device/Interfaces.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "os/device/Profile.h"

namespace os::device {

namespace {

struct Injected {
  InterfaceList list;
  std::map<std::string, std::array<std::uint8_t, 6>> addresses;
};

std::mutex g_interfacesMutex;
std::optional<Injected> g_injectedInterfaces;

class DatagramSocket {
 public:
  DatagramSocket() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
  ~DatagramSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

void copyName(ifreq& req, const std::string& name) {
  // Zeroing first and copying at most IFNAMSIZ - 1 bytes leaves the name NUL-terminated even when
  // it is cut.
  std::memset(&req, 0, sizeof req);
  std::strncpy(req.ifr_name, name.c_str(), IFNAMSIZ - 1);
}

}  // namespace

InterfaceList ipv4Interfaces() {
  {
    // The inner scope releases the mutex before the system calls below.
    std::lock_guard<std::mutex> lock(g_interfacesMutex);
    if (g_injectedInterfaces) return g_injectedInterfaces->list;
  }
  InterfaceList out;
  DatagramSocket sock;
  if (sock.fd() < 0) {
    out.failure = InterfaceList::Failure::Socket;
    return out;
  }
  // Linux gives fixed-size ifreq records; a null buffer asks for the size the list needs. The
  // list may grow between the two calls, so a full buffer is asked again, larger.
  ifconf conf{};
  if (::ioctl(sock.fd(), SIOCGIFCONF, &conf) != 0) {
    out.failure = InterfaceList::Failure::Ioctl;
    return out;
  }
  std::vector<ifreq> records;
  // A completely filled buffer may hold a cut list, hence the retry. With 40-byte records and 2
  // addresses the size query gives 80, the buffer starts at 240 bytes, and the answer of 80 ends
  // the loop.
  for (int size = conf.ifc_len + static_cast<int>(sizeof(ifreq)) * 4;; size *= 2) {
    records.assign(static_cast<size_t>(size) / sizeof(ifreq), ifreq{});
    conf.ifc_len = static_cast<int>(records.size() * sizeof(ifreq));
    conf.ifc_req = records.data();
    if (::ioctl(sock.fd(), SIOCGIFCONF, &conf) != 0) {
      out.failure = InterfaceList::Failure::Ioctl;
      return out;
    }
    if (static_cast<size_t>(conf.ifc_len) < records.size() * sizeof(ifreq)) break;
  }
  size_t count = static_cast<size_t>(conf.ifc_len) / sizeof(ifreq);
  for (size_t i = 0; i < count; ++i) {
    const ifreq& r = records[i];
    if (r.ifr_addr.sa_family != AF_INET) continue;
    sockaddr_in sin;
    // Copied out rather than cast, as reading the sockaddr through another type would break the
    // aliasing rules.
    std::memcpy(&sin, &r.ifr_addr, sizeof sin);
    char dotted[INET_ADDRSTRLEN] = {};
    if (!::inet_ntop(AF_INET, &sin.sin_addr, dotted, sizeof dotted)) continue;
    Ipv4Interface entry;
    entry.name.assign(r.ifr_name, strnlen(r.ifr_name, IFNAMSIZ));
    entry.address = dotted;
    entry.addressValue = sin.sin_addr.s_addr;
    ifreq flags;
    copyName(flags, entry.name);
    // A failed flags query keeps the entry in the list, marked as down.
    entry.up = ::ioctl(sock.fd(), SIOCGIFFLAGS, &flags) == 0 && (flags.ifr_flags & IFF_UP) != 0;
    out.interfaces.push_back(std::move(entry));
  }
  return out;
}

std::string HardwareAddress::text() const {
  if (!bytes) return std::string();
  char hex[13];
  const auto& b = *bytes;
  std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X%02X%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
  return hex;
}

HardwareAddress hardwareAddress(const std::string& interfaceName) {
  HardwareAddress out;
  {
    std::lock_guard<std::mutex> lock(g_interfacesMutex);
    if (g_injectedInterfaces) {
      auto it = g_injectedInterfaces->addresses.find(interfaceName);
      if (it == g_injectedInterfaces->addresses.end()) out.failure = HardwareAddress::Failure::NoSuchInterface;
      else out.bytes = it->second;
      return out;
    }
  }
  // Names of IFNAMSIZ or more characters are refused because copyName would cut them, and the
  // query could then hit another interface.
  if (interfaceName.empty() || interfaceName.size() >= IFNAMSIZ || ::if_nametoindex(interfaceName.c_str()) == 0) {
    out.failure = HardwareAddress::Failure::NoSuchInterface;
    return out;
  }
  DatagramSocket sock;
  ifreq req;
  copyName(req, interfaceName);
  if (sock.fd() < 0 || ::ioctl(sock.fd(), SIOCGIFHWADDR, &req) != 0) {
    out.failure = HardwareAddress::Failure::Query;
    return out;
  }
  std::array<std::uint8_t, 6> b;
  std::memcpy(b.data(), req.ifr_hwaddr.sa_data, b.size());
  out.bytes = b;
  return out;
}

std::string primaryInterface() {
  std::string named = current().primaryInterface;
  // The configured name is returned as it is, without checking that such an interface exists.
  if (!named.empty()) return named;
  for (const auto& i : ipv4Interfaces().interfaces) {
    if (i.up && (ntohl(i.addressValue) >> 24) != 127) return i.name;
  }
  return std::string();
}

ScopedInterfaces::ScopedInterfaces(InterfaceList list, std::map<std::string, std::array<std::uint8_t, 6>> addresses) {
  std::lock_guard<std::mutex> lock(g_interfacesMutex);
  g_injectedInterfaces = Injected{std::move(list), std::move(addresses)};
}

ScopedInterfaces::~ScopedInterfaces() {
  std::lock_guard<std::mutex> lock(g_interfacesMutex);
  // Clears the override altogether instead of bringing back an earlier one, so the lifetimes of
  // two such objects must not overlap.
  g_injectedInterfaces.reset();
}

}  // namespace os::device
