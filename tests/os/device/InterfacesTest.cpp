/*
 * Checks the listing of IPv4 interfaces, the choice of the primary one and the reading of hardware
 * addresses. One test injects a fixed list, so the results do not depend on the machine; the other
 * runs the real system calls in a child process whose network holds only loopback. The child sends
 * its findings through a pipe as one line, which the parent compares whole.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "os/device/Interfaces.h"
#include "tests/os/device/ChildProcess.h"
#include "tests/support/ScopedSetting.h"

namespace {

using namespace os::device;

// The value is in network byte order, as the system's own address structures hold it. Text that
// does not parse leaves it at 0.
std::uint32_t addressValue(const char* dotted) {
  in_addr a{};
  ::inet_pton(AF_INET, dotted, &a);
  return a.s_addr;
}

TEST(InterfacesTest, InjectedListAndAddressesStandInForTheSystemsAndThePrimaryIsTheFirstOutsideLoopback) {
  InterfaceList list;
  // wlan0 is the first entry outside loopback but is down, so the primary is eth0, the first that
  // is also up.
  list.interfaces = {{"lo", "127.0.0.1", addressValue("127.0.0.1"), true},
                     {"wlan0", "10.0.0.7", addressValue("10.0.0.7"), false},
                     {"eth0", "192.168.1.20", addressValue("192.168.1.20"), true},
                     {"eth0:1", "192.168.1.21", addressValue("192.168.1.21"), true}};
  ScopedInterfaces scope(list, {{"eth0", {0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f}}});
  InterfaceList got = ipv4Interfaces();
  EXPECT_EQ(got.failure, InterfaceList::Failure::None);
  EXPECT_EQ(got.interfaces, list.interfaces);
  EXPECT_EQ(primaryInterface(), "eth0");
  // Each byte becomes two upper-case hex digits without separators, so 0x0a gives "0A".
  EXPECT_EQ(hardwareAddress("eth0").text(), "0A1B2C3D4E5F");
  HardwareAddress none = hardwareAddress("en0");
  EXPECT_EQ(none.failure, HardwareAddress::Failure::NoSuchInterface);
  EXPECT_EQ(none.text(), "");
  // The setting outranks the choice by state: wlan0 is returned although it is down.
  vorta::test::ScopedSetting named("device.primaryInterface", "wlan0");
  EXPECT_EQ(primaryInterface(), "wlan0");
}

TEST(InterfacesTest, ALoopbackOnlyNetworkGivesOneEntryAndNoPrimaryInterface) {
  // A child process in a network namespace of its own, where only the loopback interface exists;
  // it reports what the ioctls gave as one line of fields.
  vorta::test::Child child([](int fd) {
    // A user namespace of its own lets an ordinary user create the network namespace. Both changes
    // apply to the calling process, so this must happen in the child and not in the test runner.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return 77;
    int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq req{};
    std::strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
    // The current flags are read first so that IFF_UP is added to them and does not replace them.
    // Loopback starts down in a new network namespace.
    if (s < 0 || ::ioctl(s, SIOCGIFFLAGS, &req) != 0) return 78;
    req.ifr_flags = static_cast<short>(req.ifr_flags | IFF_UP);
    if (::ioctl(s, SIOCSIFFLAGS, &req) != 0) return 78;
    ::close(s);
    InterfaceList list = ipv4Interfaces();
    std::string out = std::to_string(static_cast<int>(list.failure)) + " " + std::to_string(list.interfaces.size());
    for (const auto& i : list.interfaces)
      out += " " + i.name + " " + i.address + " " + (i.up ? "up" : "down") +
             (i.addressValue == addressValue("127.0.0.1") ? " value-ok" : " value-bad");
    out += " mac-lo=" + hardwareAddress("lo").text();
    out += " en0=" + std::to_string(static_cast<int>(hardwareAddress("en0").failure));
    out += " primary=" + primaryInterface();
    vorta::test::writeAll(fd, out);
    return 0;
  });
  auto result = child.wait();
  // Codes 77 and 78 mean the setup was refused, which skips the test; any other non-zero code
  // fails it below.
  if (result.exitCode == 77 || result.exitCode == 78) GTEST_SKIP() << "no network namespace for this user";
  ASSERT_EQ(result.exitCode, 0);
  // The line opens with the failure number 0 and the entry count 1. Nothing follows "primary=",
  // because loopback does not qualify.
  EXPECT_EQ(result.output, "0 1 lo 127.0.0.1 up value-ok mac-lo=000000000000 en0=1 primary=");
}

}  // namespace
