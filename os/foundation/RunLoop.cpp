/*
 * Runs posted tasks, timers, pass hooks and poll sources on one thread, one pass at a time. A pass
 * in runOnce may wait first, then polls the sources, calls the hooks, drains the posted tasks and
 * fires the due timers; the other run methods repeat such passes until their own condition ends
 * them. The queues and the stop flag are guarded by mutex_, while callbacks run from local copies
 * with the lock released, so they may post, add or cancel freely. Other threads come in through
 * post, sync and stop, which end a wait through the condition variable or the eventfd.
 */
#include "os/foundation/RunLoop.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <future>

#include <sys/eventfd.h>
#include <unistd.h>

#include "os/foundation/Clock.h"
#include "os/foundation/Log.h"

namespace os {

namespace {
// Seconds of tolerance when due times are compared, so that rounding in sums of intervals does not
// push a timer into a later pass.
constexpr double kEpsilon = 1e-9;
}

FrameSource::FrameSource(FrameSource&& other) noexcept
    : loop_(std::exchange(other.loop_, nullptr)),
      id_(std::exchange(other.id_, 0)),
      refreshes_(other.refreshes_) {}

FrameSource& FrameSource::operator=(FrameSource&& other) noexcept {
  if (this != &other) {
    invalidate();
    loop_ = std::exchange(other.loop_, nullptr);
    id_ = std::exchange(other.id_, 0);
    refreshes_ = other.refreshes_;
  }
  return *this;
}

// Can be repeated: the cleared loop and id make a second call do nothing. The loop is held by
// plain pointer and must outlive a source that is still attached.
void FrameSource::invalidate() {
  if (loop_ && id_) loop_->cancel(id_);
  loop_ = nullptr;
  id_ = 0;
}

bool FrameSource::valid() const { return loop_ && id_ && loop_->timerValid(id_); }

// The thread that calls this first becomes the main thread. The loop is never deleted, so it stays
// usable while other statics are destroyed.
RunLoop& RunLoop::main() {
  static RunLoop* loop = [] {
    auto* l = new RunLoop();
    l->bindToCurrentThread();
    return l;
  }();
  return *loop;
}

void RunLoop::bindToCurrentThread() {
  std::lock_guard<std::mutex> lock(mutex_);
  mainThread_ = std::this_thread::get_id();
  bound_ = true;
}

bool RunLoop::isMainThread() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bound_ && mainThread_ == std::this_thread::get_id();
}

void RunLoop::post(Task task) {
  int fd;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
    fd = wakeFd_;
  }
  // The descriptor is read with the task: a second lock here would meet the woken loop taking
  // the lock back, and each post would pay for that meeting.
  signal(fd);
}

void RunLoop::wake() {
  int fd;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    fd = wakeFd_;
  }
  signal(fd);
}

// Reaches both kinds of wait: the condition variable, and a poll on the eventfd once a source has
// been registered. A failed write can be ignored when the counter is full, as the descriptor is
// then readable already.
void RunLoop::signal(int fd) {
  cv_.notify_all();
  if (fd >= 0) {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
  }
}

void RunLoop::sync(Task task) {
  // Waiting here for the loop's own thread would never end, so the task runs directly.
  if (isMainThread()) {
    task();
    return;
  }
  std::future<void> fut;
  {
    // Only the posted task holds the promise: a task the loop drops unrun (reset) breaks it,
    // which ends the wait as its run would. Held here as well, it kept the caller waiting for good.
    auto done = std::make_shared<std::promise<void>>();
    fut = done->get_future();
    post([task = std::move(task), done]() {
      task();
      done->set_value();
    });
  }
  // wait() rather than get(), which would throw for a promise broken by a dropped task.
  fut.wait();
}

TimerId RunLoop::addTimer(double seconds, double interval, Task task, bool frame) {
  double now = clock().now();
  TimerId id;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    id = nextId_++;
    Timer t{id, now + std::max(0.0, seconds), interval, std::move(task), frame, now, 0};
    timers_.emplace(id, std::move(t));
  }
  cv_.notify_all();
  return id;
}

TimerId RunLoop::after(double seconds, Task task) { return addTimer(seconds, 0, std::move(task), false); }

TimerId RunLoop::every(double seconds, Task task) {
  // The floor keeps the interval above zero, which runDue takes as the mark of a one-shot timer.
  return addTimer(seconds, std::max(seconds, 1e-6), std::move(task), false);
}

void RunLoop::cancel(TimerId id) {
  // The task is destroyed outside the lock: its destructor may use the loop.
  Task cancelled;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    cancelled = std::move(it->second.task);
    timers_.erase(it);
  }
}

bool RunLoop::timerValid(TimerId id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return timers_.count(id) != 0;
}

FrameSource RunLoop::addFrameSource(int refreshes, Task task) {
  // Zero refreshes would give a zero period, and so a timer that fires once.
  if (refreshes < 1) refreshes = 1;
  double period = refreshes / kRefreshRate;
  TimerId id = addTimer(period, period, std::move(task), true);
  return FrameSource(this, id, refreshes);
}

Registration RunLoop::addPassHook(Task hook) {
  std::lock_guard<std::mutex> lock(mutex_);
  TimerId id = nextId_++;
  passHooks_.emplace_back(id, std::move(hook));
  // The handle captures the loop, which must outlive it. A hook removed during a pass can still
  // run in that pass, since runOnce calls copies.
  return Registration([this, id] { removePassHook(id); });
}

// The source is not owned: it must stay alive until its registration is undone and a pass that
// already copied the pointer has ended.
Registration RunLoop::addPollSource(PollSource* source) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (wakeFd_ < 0) wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  TimerId id = nextId_++;
  pollSources_.emplace_back(id, source);
  return Registration([this, id] {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(pollSources_, [id](const auto& s) { return s.first == id; });
  });
}

// Each source appends its descriptors to one shared array, and `starts` remembers where its slice
// begins. Sources adding 2 and 1 descriptors get slices [0,2) and [2,3), with the wake descriptor
// last at index 3.
bool RunLoop::pollSources(const std::vector<PollSource*>& sources, int timeoutMs) {
  std::vector<pollfd> fds;
  std::vector<std::size_t> starts;
  for (PollSource* s : sources) {
    starts.push_back(fds.size());
    s->prepare(fds, timeoutMs);
  }
  int wakeFd;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wakeFd = wakeFd_;
  }
  fds.push_back(pollfd{wakeFd, POLLIN, 0});
  ::poll(fds.data(), fds.size(), timeoutMs);
  if (fds.back().revents & POLLIN) {
    // The read sets the counter back to zero, however many posts raised it; left unread, it would
    // make the next poll return at once.
    std::uint64_t count;
    [[maybe_unused]] ssize_t n = ::read(wakeFd, &count, sizeof count);
  }
  bool ran = false;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    std::size_t end = i + 1 < sources.size() ? starts[i + 1] : fds.size() - 1;
    // dispatch stands before the || so that each source is called even after an earlier one
    // reported work.
    ran = sources[i]->dispatch(fds.data() + starts[i], end - starts[i]) || ran;
  }
  return ran;
}

void RunLoop::removePassHook(TimerId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  passHooks_.erase(std::remove_if(passHooks_.begin(), passHooks_.end(),
                                  [id](const auto& h) { return h.first == id; }),
                   passHooks_.end());
}

bool RunLoop::drainTasks() {
  std::vector<Task> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taking the whole batch leaves tasks posted by these tasks for the next pass, so one that
    // reposts itself cannot hold up the timers.
    batch.swap(tasks_);
  }
  for (auto& t : batch) t();
  return !batch.empty();
}

// Fires, in due order, every timer due at or before `upTo` as it stood when the pass began;
// timers added by a handler wait for the next pass.
bool RunLoop::runDue(double upTo) {
  std::vector<std::pair<double, TimerId>> due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [id, t] : timers_)
      if (t.due <= upTo + kEpsilon) due.emplace_back(t.due, id);
  }
  // Due times closer than kEpsilon count as equal and go by id, the order of creation: timer 3 due
  // at 1.0000000001 runs before timer 7 due at 1.0.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    if (a.first < b.first - kEpsilon) return true;
    if (b.first < a.first - kEpsilon) return false;
    return a.second < b.second;
  });
  bool ran = false;
  for (auto& [when, id] : due) {
    Task task;
    bool frame = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = timers_.find(id);
      if (it == timers_.end()) continue;  // cancelled by an earlier handler
      Timer& t = it->second;
      frame = t.frame;
      // A one-shot timer's task leaves with it, to be run and destroyed outside the lock.
      task = t.interval > 0 ? t.task : std::move(t.task);
      if (t.interval > 0) {
        if (t.frame) {
          // Skip missed refreshes rather than firing a burst after a stall.
          double now = std::max(upTo, t.due);
          // Finds the first period after now, counted from the origin so that rounding does not
          // add up. With origin 0, interval 0.1 and now 0.35, 3.5 gives n = 4 and the next due
          // time 0.4; 0.2 and 0.3 are skipped.
          long n = static_cast<long>((now - t.origin) / t.interval + kEpsilon) + 1;
          t.count = n;
          t.due = t.origin + n * t.interval;
        } else {
          t.due += t.interval;
          // Runs missed in a stall merge into one. With interval 1 and due 1, a pass at 1.3 sets
          // 2, but a pass at 3.5 finds 2 already past and sets 4.5.
          if (t.due <= upTo + kEpsilon) t.due = upTo + t.interval;
        }
      } else {
        timers_.erase(it);
      }
    }
    // Counts firings, not refreshes: two frame sources due in the same pass add two.
    if (frame) ++frames_;
    task();
    ran = true;
  }
  return ran;
}

bool RunLoop::runOnce(bool wait) {
  std::vector<Task> hooks;
  std::vector<PollSource*> sources;
  double waitSeconds = 0;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    for (auto& s : pollSources_) sources.push_back(s.second);
    // The queue is checked and the wait begun under one hold of the lock, so a post in between
    // cannot be missed. A manual clock does not move by itself, so waiting for its next timer
    // would be useless.
    if (wait && tasks_.empty() && !stop_) {
      double next = -1;
      for (auto& [id, t] : timers_)
        if (next < 0 || t.due < next) next = t.due;
      double now = clock().now();
      if (next < 0) {
        waitSeconds = 0.05;
      } else if (next > now && !clock().isManual()) {
        waitSeconds = std::min(next - now, 0.05);
      }
      // With poll sources the wait is theirs (post and stop end it through the eventfd).
      if (waitSeconds > 0 && sources.empty()) cv_.wait_for(lock, std::chrono::duration<double>(waitSeconds));
    }
    for (auto& h : passHooks_) hooks.push_back(h.second);
  }
  bool ran = false;
  // Rounded up, as 0.4 ms cut to 0 would make the loop spin until the timer is due.
  if (!sources.empty()) ran = pollSources(sources, static_cast<int>(std::ceil(waitSeconds * 1000)));
  // Hooks do not count as work done; otherwise runUntilIdle would never find an idle pass while
  // one is registered.
  for (auto& h : hooks) h();
  ran = drainTasks() || ran;
  // The clock is read after the tasks, so a zero-delay timer added by one of them fires in this
  // same pass.
  ran = runDue(clock().now()) || ran;
  return ran;
}

void RunLoop::runUntilIdle() {
  for (int guard = 0; guard < 100000; ++guard) {
    if (!runOnce(false)) return;
  }
  log("RunLoop::runUntilIdle: still busy after 100000 passes");
}

double RunLoop::nextDueTime() const {
  std::lock_guard<std::mutex> lock(mutex_);
  double next = -1;
  for (auto& [id, t] : timers_)
    if (next < 0 || t.due < next) next = t.due;
  return next;
}

// Moves the clock from one due time to the next, so handlers see their own time: with timers at
// 0.2 and 0.5, advancing 1 second from 0 stops at both before ending at 1.
void RunLoop::advance(double seconds) {
  Clock& c = clock();
  if (!c.isManual()) fatal("RunLoop::advance needs a manual clock");
  auto& manual = static_cast<ManualClock&>(c);
  double target = manual.now() + std::max(0.0, seconds);
  runUntilIdle();
  for (;;) {
    double next = nextDueTime();
    if (next < 0 || next > target + kEpsilon) break;
    manual.setNow(next);
    runOnce(false);
    runUntilIdle();
  }
  manual.setNow(target);
  runUntilIdle();
}

void RunLoop::runFrames(long frames) {
  long target = frames_ + frames;
  Clock& c = clock();
  while (frames_ < target) {
    if (c.isManual()) {
      double next = nextDueTime();
      if (next < 0) {
        log("RunLoop::runFrames: no frame source attached");
        return;
      }
      double now = c.now();
      advance(next > now ? next - now : 0);
    } else {
      runOnce(true);
    }
    // A stop ends the frames early and is used up here, so it does not also end a later run().
    std::lock_guard<std::mutex> lock(mutex_);
    if (stop_) {
      stop_ = false;
      return;
    }
  }
}

// The limit is real time even under a manual clock, and the predicate gets one last check once it
// has passed.
bool RunLoop::runUntil(const std::function<bool()>& pred, double realSeconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return pred();
    if (!runOnce(false)) waitBriefly();
  }
  return true;
}

void RunLoop::waitBriefly() {
  constexpr int kMs = 2;
  std::vector<PollSource*> sources;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!tasks_.empty()) return;
    if (pollSources_.empty()) {
      cv_.wait_for(lock, std::chrono::milliseconds(kMs));
      return;
    }
    for (auto& s : pollSources_) sources.push_back(s.second);
  }
  // A source's descriptor ends the wait as a post does (and what it brought runs now).
  pollSources(sources, kMs);
}

void RunLoop::run() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Tested before each pass, so a stop() made before run() returns without running anything.
      // Clearing the flag lets the loop be run again.
      if (stop_) {
        stop_ = false;
        return;
      }
    }
    runOnce(true);
  }
}

void RunLoop::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake();
}

// Hooks, poll sources and the thread binding stay. nextId_ is not rewound either, so a handle from
// before the reset cannot cancel a newer timer.
void RunLoop::reset() {
  // Destroyed outside the lock, like a cancelled task.
  std::vector<Task> tasks;
  std::map<TimerId, Timer> timers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks.swap(tasks_);
    timers.swap(timers_);
    stop_ = false;
    frames_ = 0;
  }
}

}  // namespace os
