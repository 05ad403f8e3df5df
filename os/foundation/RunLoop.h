#pragma once
// The one main run loop of the process: a main-thread task queue, timers and delayed calls, and
// frame sources (the display link). Other threads hand work to the main thread through post/sync.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <poll.h>

#include "os/foundation/Registration.h"

namespace os {

using Task = std::function<void()>;
using TimerId = std::uint64_t;

class RunLoop;

// Descriptors and a deadline of another event loop (GLib's main context) that the main loop waits
// on in its own wait, so that loop's work runs while the main loop waits.
class PollSource {
 public:
  virtual ~PollSource() = default;
  // Before a wait: appends the descriptors to wait on and may lower `timeoutMs` (< 0: no limit).
  virtual void prepare(std::vector<pollfd>& fds, int& timeoutMs) = 0;
  // After the wait, with the results of what prepare appended (in order): runs what is ready.
  // Returns whether anything ran.
  virtual bool dispatch(const pollfd* fds, std::size_t count) = 0;
};

// Handle of an attached frame source; invalidate() or destroying the handle detaches it (no call
// after it returns on the main thread). Handles move, never copy.
class FrameSource {
 public:
  FrameSource() = default;
  FrameSource(FrameSource&& other) noexcept;
  FrameSource& operator=(FrameSource&& other) noexcept;
  FrameSource(const FrameSource&) = delete;
  FrameSource& operator=(const FrameSource&) = delete;
  ~FrameSource() { invalidate(); }
  void invalidate();
  bool valid() const;
  int refreshes() const { return refreshes_; }

 private:
  friend class RunLoop;
  FrameSource(RunLoop* loop, TimerId id, int refreshes) : loop_(loop), id_(id), refreshes_(refreshes) {}
  RunLoop* loop_ = nullptr;
  TimerId id_ = 0;
  int refreshes_ = 0;
};

class RunLoop {
 public:
  static constexpr double kRefreshRate = 60.0;

  // The process's main loop. The first call binds it to the calling thread unless
  // bindToCurrentThread() is called first.
  static RunLoop& main();

  // Makes the calling thread the main thread.
  void bindToCurrentThread();
  bool isMainThread() const;

  // Any thread: runs `task` on the main thread in a later pass, in FIFO order.
  void post(Task task);
  // Any thread: inline when already on the main thread, otherwise blocks until the main thread ran it.
  void sync(Task task);

  // Delayed call after `seconds` (0: the next pass, never inline). every() repeats.
  TimerId after(double seconds, Task task);
  TimerId every(double seconds, Task task);
  // No call of the timer after cancel returns (on the main thread). Unknown ids are ignored.
  void cancel(TimerId id);

  // A display link: calls `task` every `refreshes` refreshes of a 60 Hz screen while the handle
  // lives.
  [[nodiscard]] FrameSource addFrameSource(int refreshes, Task task);

  // Called at the start of every pass (the windowed mode pumps its window events there) while the
  // handle lives; the handle must not outlive the loop.
  [[nodiscard]] Registration addPassHook(Task hook);

  // Main thread: `source` is waited on and dispatched in every pass while the handle lives; the
  // source must outlive the handle.
  [[nodiscard]] Registration addPollSource(PollSource* source);

  // One pass: tasks queued before it began, due timers in due order (ties in creation order),
  // due frame sources. With `wait`, first blocks until something is due or posted.
  // Returns whether anything ran.
  bool runOnce(bool wait = false);
  // Runs passes until nothing is ready; the clock is not moved.
  void runUntilIdle();
  // Manual clock only: moves time forward by `seconds`, firing every timer and frame on its due time.
  void advance(double seconds);
  // Runs until `frames` frame-source calls have happened (real time, or stepping a manual clock).
  void runFrames(long frames);
  // Runs (waiting in real time) until `pred` holds or `realSeconds` passed. Returns pred().
  bool runUntil(const std::function<bool()>& pred, double realSeconds);
  // Runs until stop() is called.
  void run();
  void stop();

  long frameCount() const { return frames_; }
  // Time of the next due timer or frame, or a negative number when there is none.
  double nextDueTime() const;

  // Drops every queued task, timer and frame source (tests start clean).
  void reset();

 private:
  friend class FrameSource;
  struct Timer {
    TimerId id;
    double due;
    double interval;  // 0 for one-shot
    Task task;
    bool frame = false;
    double origin = 0;  // frame sources: due times are origin + n * interval (no drift)
    long count = 0;
  };

  RunLoop() = default;
  TimerId addTimer(double seconds, double interval, Task task, bool frame);
  bool runDue(double upTo);
  bool drainTasks();
  bool timerValid(TimerId id) const;
  void removePassHook(TimerId id);
  void wake();
  void signal(int wakeFd);  // ends the wait: the condition's and, when there is one, the eventfd's
  // One wait-and-dispatch of the poll sources, `timeoutMs` at most. Returns whether anything ran.
  bool pollSources(const std::vector<PollSource*>& sources, int timeoutMs);
  // Waits a little for a post or a ready poll source, for callers that run passes until something
  // holds.
  void waitBriefly();

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<Task> tasks_;
  std::map<TimerId, Timer> timers_;
  std::vector<std::pair<TimerId, Task>> passHooks_;
  std::vector<std::pair<TimerId, PollSource*>> pollSources_;
  int wakeFd_ = -1;  // an eventfd, made with the first poll source: post and stop end the wait
  TimerId nextId_ = 1;
  std::thread::id mainThread_;
  bool bound_ = false;
  bool stop_ = false;
  long frames_ = 0;
};

}  // namespace os
