// Preloaded (LD_PRELOAD) into a test process of its own: a name ending in ".slow.test" takes
// kLookupSeconds to look up and is then not found, as a resolver that gets no answer would end;
// every other name goes to the system's lookup. Built without the sanitizers: it is loaded before
// their runtime.
#include <dlfcn.h>
#include <netdb.h>
#include <time.h>

#include <cstring>

namespace {

constexpr long kLookupSeconds = 5;
constexpr const char kSlowSuffix[] = ".slow.test";

bool isSlow(const char* node) {
  if (!node) return false;
  std::size_t n = std::strlen(node), s = sizeof kSlowSuffix - 1;
  return n >= s && std::strcmp(node + n - s, kSlowSuffix) == 0;
}

}  // namespace

extern "C" {

// How long a slow lookup takes: the test reads it to know that the preload took effect.
__attribute__((visibility("default"))) long vorta_slow_lookup_seconds = kLookupSeconds;

__attribute__((visibility("default"))) int getaddrinfo(const char* node, const char* service,
                                                       const struct addrinfo* hints, struct addrinfo** res) {
  using Lookup = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
  static Lookup system = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
  if (!isSlow(node)) return system(node, service, hints, res);
  timespec left{kLookupSeconds, 0};
  while (nanosleep(&left, &left) != 0) {
  }
  return EAI_NONAME;
}
}
