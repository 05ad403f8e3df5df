/*
 * Chooses a real or a loopback device at each open and remembers the loopback ones in a set.
 * Context creation looks a device up there, so it is treated as it was opened even after the
 * LoopbackAudio has gone. The forced failures are counted on the active LoopbackAudio and touch
 * the effects engine alone. Rendering then pulls the mix by hand, and the helpers at the end
 * measure it.
 */
#include "os/audio/Device.h"

#include <AL/alext.h>

#include <cmath>
#include <mutex>
#include <set>

#include "os/audio/MusicOutput.h"

namespace os::audio {

namespace {

std::mutex& devicesMutex() {
  static std::mutex m;
  return m;
}
std::set<ALCdevice*>& loopbackDevices() {
  static std::set<ALCdevice*> s;
  return s;
}
LoopbackAudio* g_active = nullptr;

// Looked up once; stays null when the library lacks the extension, and openDevice then returns
// null.
LPALCLOOPBACKOPENDEVICESOFT loopbackOpen() {
  static auto fn = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  return fn;
}

}  // namespace

void renderSamples(ALCdevice* device, int16_t* out, int frames) {
  static auto fn = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  // When a condition fails, the output buffer is left untouched.
  if (device && frames > 0 && fn) fn(device, out, frames);
}

ALCdevice* openDevice(DeviceKind kind) {
  if (!g_active) return alcOpenDevice(nullptr);
  // A music open passes by without using up a failure.
  if (kind == DeviceKind::Effects && g_active->failOpens_ > 0) {
    --g_active->failOpens_;
    return nullptr;
  }
  auto open = loopbackOpen();
  ALCdevice* device = open ? open(nullptr) : nullptr;
  if (!device) return nullptr;
  {
    std::lock_guard<std::mutex> lock(devicesMutex());
    loopbackDevices().insert(device);
  }
  if (kind == DeviceKind::Effects) g_active->effects_ = device;
  return device;
}

bool isLoopback(ALCdevice* device) {
  std::lock_guard<std::mutex> lock(devicesMutex());
  return loopbackDevices().count(device) != 0;
}

ALCcontext* createContext(ALCdevice* device) {
  if (!device) return nullptr;
  if (!isLoopback(device)) return alcCreateContext(device, nullptr);
  if (g_active && device == g_active->effects_ && g_active->failContexts_ > 0) {
    --g_active->failContexts_;
    return nullptr;
  }
  // Pairs of key and value, ended by 0. A loopback device has no hardware to take a format from,
  // and this one matches the interleaved 16-bit buffers given to renderSamples.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                               ALC_FREQUENCY, LoopbackAudio::kFrequency, 0};
  return alcCreateContext(device, attributes);
}

void closeDevice(ALCdevice* device) {
  if (!device) return;
  {
    std::lock_guard<std::mutex> lock(devicesMutex());
    // Forgotten before the close, because a later device may get the same address and would pass
    // for a loopback one.
    loopbackDevices().erase(device);
  }
  if (g_active && g_active->effects_ == device) g_active->effects_ = nullptr;
  alcCloseDevice(device);
}

LoopbackAudio::LoopbackAudio() { g_active = this; }

LoopbackAudio::~LoopbackAudio() {
  // When a second LoopbackAudio has taken over, destroying the first leaves the second active.
  if (g_active == this) g_active = nullptr;
}

LoopbackAudio* LoopbackAudio::active() { return g_active; }

std::vector<int16_t> LoopbackAudio::renderEffects(int frames) {
  std::vector<int16_t> out;
  if (!effects_ || frames <= 0) return out;
  out.resize(static_cast<size_t>(frames) * 2);
  renderSamples(effects_, out.data(), frames);
  return out;
}

std::vector<int16_t> LoopbackAudio::renderMusic(int frames) {
  // Stays silent at full length when there is no loopback music output, whereas renderEffects
  // returns an empty vector without a device.
  std::vector<int16_t> out(static_cast<size_t>(frames > 0 ? frames : 0) * 2);
  if (frames > 0) MusicOutput::renderLoopback(out.data(), frames);
  return out;
}

double StereoEnergy::rms() const {
  // After measure() both fields are mean squares: left 10000 and right 0 give about 70.7.
  return std::sqrt((left + right) / 2.0);
}

StereoEnergy measure(const std::vector<int16_t>& s) {
  StereoEnergy e;
  size_t frames = s.size() / 2;
  // Avoids a division by zero; a single trailing sample also counts as no frame.
  if (frames == 0) return e;
  for (size_t i = 0; i < frames; ++i) {
    e.left += double(s[2 * i]) * s[2 * i];
    e.right += double(s[2 * i + 1]) * s[2 * i + 1];
  }
  e.left /= double(frames);
  e.right /= double(frames);
  return e;
}

long audibleFrames(const std::vector<int16_t>& s, int threshold) {
  long n = 0;
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    // A frame counts once even when both channels are loud. With threshold 64, (64, -65) counts
    // and (64, 64) does not.
    if (std::abs(int(s[i])) > threshold || std::abs(int(s[i + 1])) > threshold) ++n;
  }
  return n;
}

}  // namespace os::audio
