#pragma once
// Constants of the audio engine: notification names, the two effect ids that mean "nothing
// played", table sizes and the buffer load states.
#include <cstdint>

namespace TesseraAudio {

inline constexpr const char* kCDN_AudioManagerInitialised = "kCDN_AudioManagerInitialised";
inline constexpr const char* kCDN_AsynchLoadComplete = "kCDN_AsynchLoadComplete";
inline constexpr const char* kCDN_BadAlContext = "kCDN_BadAlContext";

// The file could not be loaded, or the sound engine refused to play.
inline constexpr uint32_t CD_MUTE = 0xFEEDBAB;
// No source of the group was free, or OpenAL failed to start the source.
inline constexpr uint32_t CD_NO_SOURCE = 0xFEEDFAC;

inline constexpr int CD_SOURCE_LIMIT = 32;
inline constexpr int CD_BUFFERS_START = 64;
inline constexpr int CD_BUFFERS_INCREMENT = 16;
inline constexpr float CD_SAMPLE_RATE_DEFAULT = 44100.0f;

enum BufferState { CD_BS_EMPTY = 0, CD_BS_LOADED = 1, CD_BS_FAILED = 2 };

// Audio manager modes.
enum tAudioManagerMode {
  kAMM_FxOnly = 0,
  kAMM_FxPlusMusic = 1,
  kAMM_FxPlusMusicIfNoOtherAudio = 2,
  kAMM_MediaPlayback = 3,
  kAMM_PlayAndRecord = 4,
};

// What the manager does when the application resigns.
enum tAudioManagerResignBehavior { kAMRBDoNothing = 0, kAMRBStopPlay = 1, kAMRBStop = 2 };

// Manager states of `sharedManagerState`.
enum tAudioManagerState { kAMStateUninitialised = 0, kAMStateInitialising = 1, kAMStateInitialised = 2 };

inline constexpr const char* kSingletonMessage = "Attempted to allocate a second instance of a singleton.";

}  // namespace TesseraAudio
