// Poll sources of the main loop: their descriptors are waited on in the loop's own wait and what
// is ready is dispatched in the same pass; a source whose handle went is asked nothing more.
#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "tests/support/TestSupport.h"

namespace {

class PipeSource final : public os::PollSource {
 public:
  PipeSource() { EXPECT_EQ(::pipe(fds_), 0); }
  ~PipeSource() override {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  void prepare(std::vector<pollfd>& fds, int& timeoutMs) override {
    ++prepared;
    fds.push_back(pollfd{fds_[0], POLLIN, 0});
    if (wantTimeout >= 0) timeoutMs = wantTimeout;
  }
  bool dispatch(const pollfd* fds, std::size_t count) override {
    ++dispatched;
    if (count != 1 || !(fds[0].revents & POLLIN)) return false;
    char c;
    if (::read(fds_[0], &c, 1) == 1) got.push_back(c);
    return true;
  }
  void write(char c) { ASSERT_EQ(::write(fds_[1], &c, 1), 1); }
  int prepared = 0, dispatched = 0, wantTimeout = -1;
  std::string got;

 private:
  int fds_[2];
};

TEST(RunLoopPollSource, ReadyDescriptorsAreDispatchedInThePassThatWaitedOnThem) {
  os::RunLoop& loop = os::RunLoop::main();
  loop.reset();
  PipeSource source;
  {
    os::Registration handle = loop.addPollSource(&source);
    // Nothing ready: one prepare and one dispatch per pass, nothing ran.
    EXPECT_FALSE(loop.runOnce(false));
    EXPECT_EQ(source.prepared, 1);
    EXPECT_EQ(source.dispatched, 1);
    // Written from another thread while the loop waits: the waiting pass runs it.
    std::thread writer([&] { source.write('a'); });
    writer.join();
    EXPECT_TRUE(loop.runOnce(true));
    EXPECT_EQ(source.got, "a");
    // A task posted from another thread is run by a pass that waits on the source.
    bool ran = false;
    std::thread poster([&] { loop.post([&] { ran = true; }); });
    poster.join();
    EXPECT_TRUE(loop.runOnce(true));
    EXPECT_TRUE(ran);
    EXPECT_EQ(source.prepared, source.dispatched);
  }
  int before = source.prepared;
  source.write('b');
  loop.runOnce(false);
  EXPECT_EQ(source.prepared, before);
  EXPECT_EQ(source.got, "a");
}

}  // namespace
