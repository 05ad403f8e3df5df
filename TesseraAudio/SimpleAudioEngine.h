#pragma once
// The audio engine's single entry point for the game: background music (one long sound at a time)
// and short sound effects. File names are resolved through the file utilities; every call goes to
// the shared engine object, which is made on the first call and again after `end`.
//
// Effect ids are the OpenAL source names of the playing sources; 0xFEEDBAB (the file could not be
// loaded or the engine refused) and 0xFEEDFAC (no source was free or OpenAL failed) mean that
// nothing plays. Main thread.
#include <cstdint>

#include "TesseraAudio/TypeInfo.h"

namespace TesseraAudio {

class SimpleAudioEngine : public TypeInfo {
 public:
  // The one facade instance. It lives for the whole process, also across `end`, so that script
  // objects holding it never call through a deleted instance.
  static SimpleAudioEngine* getInstance();
  // Tears the audio engine down (manager, sound engine, buffer manager); the next call makes it
  // again, with new OpenAL device and context.
  static void end();

  uint32_t getClassTypeInfo() override;

  void preloadBackgroundMusic(const char* filePath);
  void playBackgroundMusic(const char* filePath, bool loop = false);
  // The flag is ignored.
  void stopBackgroundMusic(bool releaseData = false);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void rewindBackgroundMusic();
  bool willPlayBackgroundMusic();
  bool isBackgroundMusicPlaying();
  float getBackgroundMusicVolume();
  // Clamped to 0.0 .. 1.0.
  void setBackgroundMusicVolume(float volume);
  float getEffectsVolume();
  // Clamped to 0.0 .. 1.0.
  void setEffectsVolume(float volume);

  unsigned int playEffect(const char* filePath, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                          float gain = 1.0f);
  void stopEffect(unsigned int soundId);
  void pauseEffect(unsigned int soundId);
  void resumeEffect(unsigned int soundId);
  void pauseAllEffects();
  void resumeAllEffects();
  void stopAllEffects();
  void preloadEffect(const char* filePath);
  void unloadEffect(const char* filePath);

 private:
  SimpleAudioEngine() = default;
};

}  // namespace TesseraAudio
