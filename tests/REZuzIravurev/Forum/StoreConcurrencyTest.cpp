// The session store read on request workers while the main thread merges replies into it: every
// read is a whole header of one moment (run it under a sanitizer build to see the lock at work).
#include <atomic>
#include <thread>
#include <vector>

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "os/dispatch/DetachedThread.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(StoreConcurrencyTest, FourWorkersReadWholeHeadersWhileTheMainThreadMergesReplies) {
  vorta::test::ScopedAppHome home;
  KYCookieStore& store = KYCookieStore::sharedCookieStore();
  store.cleanCookies();
  store.checkCookie(os::Dictionary::make({{"auth", os::String::make("a0")}, {"saltkey", os::String::make("a0")}}));
  std::atomic<bool> done{false};
  std::atomic<int> torn{0}, reads{0};
  for (int worker = 0; worker < 4; ++worker) {
    os::detachThread([&] {
      while (!done.load()) {
        std::optional<std::string> header = store.getCookie();
        std::optional<std::string> formHash = store.stringFormHash();
        os::Ref<os::Dictionary> cookies = store.dictionaryCookie();
        // A header is two entries of the same round, or none after a clean.
        if (header && !header->empty()) {
          const std::size_t split = header->find(";saltkey=");
          if (split == std::string::npos || header->back() != ';' ||
              header->substr(5, split - 5) != header->substr(split + 9, header->size() - split - 10))
            ++torn;
        }
        if (cookies && cookies->count() > 2) ++torn;
        ++reads;
      }
    });
  }
  while (reads.load() < 100) std::this_thread::yield();  // every worker under way
  for (int round = 1; round <= 3000; ++round) {
    const std::string n = std::to_string(round);
    store.checkCookie(os::Dictionary::make({{"auth", os::String::make("a" + n)}, {"saltkey", os::String::make("a" + n)}}));
    store.setStringFormHash("f" + n);
    store.setStringFid(os::Number::integer(round));
    if (round % 500 == 0) store.cleanCookies();
  }
  done = true;
  ASSERT_TRUE(os::waitForDetachedThreads(20));
  EXPECT_EQ(torn.load(), 0);
  EXPECT_GT(reads.load(), 0);
}

}  // namespace
