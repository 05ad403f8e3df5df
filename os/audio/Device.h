#pragma once
// The one seam through which the audio engines open OpenAL devices. By default the effects engine
// and the music output each open the default device (alcOpenDevice(NULL)); while a LoopbackAudio
// is alive they open OpenAL Soft loopback devices instead (44.1 kHz, stereo, 16-bit) whose mix a
// test renders and measures.
#include <AL/alc.h>

#include <cstdint>
#include <vector>

namespace os::audio {

enum class DeviceKind { Effects, Music };

// A new device for that engine, or null when none can be opened.
ALCdevice* openDevice(DeviceKind kind);
// A context on a device of openDevice: no attributes on a real device, the render format on a
// loopback one. Null when it cannot be made.
ALCcontext* createContext(ALCdevice* device);
// Closes a device of openDevice.
void closeDevice(ALCdevice* device);
// Whether the device is a loopback device (its mix only advances when rendered).
bool isLoopback(ALCdevice* device);
// Mixes the next `frames` frames of a loopback device into `out` (interleaved stereo 16-bit).
void renderSamples(ALCdevice* device, int16_t* out, int frames);

// Test control: loopback devices for the scope, rendered by hand. Main thread.
class LoopbackAudio {
 public:
  static constexpr int kFrequency = 44100;

  LoopbackAudio();
  ~LoopbackAudio();
  LoopbackAudio(const LoopbackAudio&) = delete;
  LoopbackAudio& operator=(const LoopbackAudio&) = delete;

  static LoopbackAudio* active();

  // The next `frames` frames of the effects mix, interleaved left/right (empty without a device).
  std::vector<int16_t> renderEffects(int frames);
  // The next `frames` frames of the music mix; the music players are fed while it renders.
  std::vector<int16_t> renderMusic(int frames);

  // The next `n` context creations fail (the device still opens).
  void failNextContexts(int n) { failContexts_ = n; }
  // The next `n` effects devices do not open.
  void failNextDeviceOpens(int n) { failOpens_ = n; }

  ALCdevice* effectsDevice() const { return effects_; }

 private:
  friend ALCdevice* openDevice(DeviceKind);
  friend ALCcontext* createContext(ALCdevice*);
  friend void closeDevice(ALCdevice*);
  ALCdevice* effects_ = nullptr;
  int failContexts_ = 0;
  int failOpens_ = 0;
};

// Energy helpers for rendered interleaved stereo samples.
struct StereoEnergy {
  double left = 0;
  double right = 0;
  double rms() const;
};
StereoEnergy measure(const std::vector<int16_t>& interleaved);
// Frames with a sample whose magnitude is above `threshold`.
long audibleFrames(const std::vector<int16_t>& interleaved, int threshold = 64);

}  // namespace os::audio
