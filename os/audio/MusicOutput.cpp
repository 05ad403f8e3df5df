/*
 * Shares one OpenAL output among the players, which own it through shared pointers, and feeds them
 * in turn under its recursive mutex with the music context current. On a real device a thread does
 * this about every 10 ms; on a loopback device the render call does it around each chunk. A
 * separate process-wide mutex covers finding and opening the output, and interruptions go to the
 * players with neither mutex held by the loop.
 */
#include "os/audio/MusicOutput.h"

#include <AL/alext.h>

#include <algorithm>
#include <chrono>

#include "os/audio/Device.h"
#include "os/audio/MusicPlayer.h"

namespace os::audio {

namespace {

std::mutex& outputMutex() {
  static std::mutex m;
  return m;
}
// Weak, so that it does not keep the device open: once the last owner lets go, the next acquire()
// opens a new output.
std::weak_ptr<MusicOutput>& currentOutput() {
  static std::weak_ptr<MusicOutput> output;
  return output;
}

PFNALCSETTHREADCONTEXTPROC setThreadContext() {
  static auto fn = reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
  return fn;
}
PFNALCGETTHREADCONTEXTPROC getThreadContext() {
  static auto fn = reinterpret_cast<PFNALCGETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcGetThreadContext"));
  return fn;
}

// How much the loopback render mixes between two feeds: well below one queued buffer.
constexpr int kRenderChunk = 512;

}  // namespace

// The previous context is read before the switch, so nested scopes unwind in order.
MusicContextScope::MusicContextScope(ALCcontext* context) : previous_(getThreadContext()()) {
  setThreadContext()(context);
}

MusicContextScope::~MusicContextScope() { setThreadContext()(previous_); }

std::shared_ptr<MusicOutput> MusicOutput::acquire() {
  // Held for the whole opening, so two callers at once cannot open two outputs.
  std::lock_guard<std::mutex> lock(outputMutex());
  if (auto existing = currentOutput().lock()) return existing;
  // Checked before anything is opened, because MusicContextScope calls both entry points without
  // testing them.
  if (!setThreadContext() || !getThreadContext()) return nullptr;
  std::shared_ptr<MusicOutput> output(new MusicOutput());
  output->device_ = openDevice(DeviceKind::Music);
  if (!output->device_) return nullptr;
  output->loopback_ = isLoopback(output->device_);
  output->context_ = createContext(output->device_);
  if (!output->context_) {
    closeDevice(output->device_);
    // Returning destroys the output, whose destructor would otherwise close the device a second
    // time.
    output->device_ = nullptr;
    return nullptr;
  }
  // Started last, when device and context are in place. It gets a raw pointer because a shared one
  // would keep the output alive for ever; the destructor joins the thread instead.
  if (!output->loopback_) output->thread_ = std::thread([raw = output.get()] { raw->threadMain(); });
  currentOutput() = output;
  return output;
}

MusicOutput::~MusicOutput() {
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(wakeMutex_);
      // Set under the mutex so that the change cannot slip in between the thread's test of quit_
      // and its wait, which would lose the wake-up.
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  // The thread has ended by now, so nothing is still feeding through this context; it goes before
  // its device.
  if (context_) alcDestroyContext(context_);
  if (device_) closeDevice(device_);
}

void MusicOutput::add(MusicPlayer* player) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  players_.push_back(player);
}

void MusicOutput::remove(MusicPlayer* player) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  players_.erase(std::remove(players_.begin(), players_.end(), player), players_.end());
}

void MusicOutput::feedLocked() {
  MusicContextScope scope(context_);
  // The caller holds mutex_. As that is recursive, it would not stop a feed() from changing the
  // list under this loop, so feed() must neither add nor remove players.
  for (MusicPlayer* player : players_) player->feed();
}

void MusicOutput::threadMain() {
  for (;;) {
    {
      std::lock_guard<std::recursive_mutex> lock(mutex_);
      // The inner block frees the mutex before the wait, so player calls are not held up for those
      // 10 ms.
      feedLocked();
    }
    std::unique_lock<std::mutex> lock(wakeMutex_);
    if (wake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return quit_; })) return;
  }
}

void MusicOutput::renderLoopback(int16_t* out, int frames) {
  std::shared_ptr<MusicOutput> output;
  {
    std::lock_guard<std::mutex> lock(outputMutex());
    // The strong reference keeps the output open during the render even if its last player goes.
    output = currentOutput().lock();
  }
  if (!output || !output->loopback_) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, int16_t(0));
    return;
  }
  std::lock_guard<std::recursive_mutex> lock(output->mutex_);
  for (int done = 0; done < frames;) {
    int n = std::min(kRenderChunk, frames - done);
    // 1200 frames are rendered as 512, 512 and 176, with a feed before each.
    output->feedLocked();
    renderSamples(output->device_, out + static_cast<size_t>(done) * 2, n);
    done += n;
  }
  // Lets a player whose sound ended in the last chunk notice it within this call.
  output->feedLocked();
}

void MusicOutput::interruptPlayers(bool begin) {
  std::shared_ptr<MusicOutput> output;
  {
    std::lock_guard<std::mutex> lock(outputMutex());
    output = currentOutput().lock();
  }
  if (!output) return;
  std::vector<MusicPlayer*> players;
  {
    std::lock_guard<std::recursive_mutex> lock(output->mutex_);
    // A copy is walked because delegates may add or remove players; one added meanwhile is not
    // told.
    players = output->players_;
  }
  for (MusicPlayer* player : players) {
    {
      // A delegate may have let an earlier player go.
      std::lock_guard<std::recursive_mutex> lock(output->mutex_);
      if (std::find(output->players_.begin(), output->players_.end(), player) == output->players_.end()) continue;
    }
    player->interruption(begin);
  }
}

}  // namespace os::audio
