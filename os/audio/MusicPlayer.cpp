/*
 * Streams a sound file through one OpenAL source by cycling a few small buffers: filled from the
 * file, queued, and taken back once played. The reader runs ahead of what is heard, so each queued
 * buffer remembers the file frame and pass it starts at, and the audible position is worked out
 * from that. The output calls feed() again and again to keep the queue full and to spot the
 * natural end. Player calls that touch the source lock the output and make its context current;
 * State's methods and feed() expect both to be done already.
 */
#include "os/audio/MusicPlayer.h"

#include <AL/al.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "os/audio/MusicOutput.h"
#include "os/audio/SoundFile.h"
#include "os/foundation/RunLoop.h"

namespace os::audio {

namespace {
// Four buffers of 2048 frames hold 8192 frames, about 186 ms at 44100 Hz, well above the 10 ms
// between feeds.
constexpr int kQueueLength = 4;
constexpr int64_t kBufferFrames = 2048;
}  // namespace

struct MusicPlayer::State {
  struct Queued {
    ALuint buffer;
    int64_t start;  // file frame of the buffer's first frame
    int pass;       // pass of the file the buffer starts in
  };
  std::string path;
  std::unique_ptr<SoundFile> file;
  int channels = 1;
  int rate = 44100;
  int64_t frames = 0;
  ALuint source = 0;
  ALuint buffers[kQueueLength] = {};
  // A buffer is either here or in the queue below; refill and unqueueProcessed move it between the
  // two.
  std::vector<ALuint> idle;
  std::deque<Queued> queued;
  int64_t readPos = 0;
  int readPass = 0;
  // Nothing is left to read and no loop remains, though queued sound may still be playing.
  bool readerDone = false;
  bool playing = false;
  bool paused = false;
  bool interrupted = false;
  float volume = 1.0f;
  int loops = 0;
  MusicPlayerDelegate* delegate = nullptr;
  // Expires with the player, so a callback posted to the run loop can tell that the player has
  // gone.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  std::vector<int16_t> scratch;

  // A negative count repeats without end; 2 allows wraps after passes 0 and 1, so the file is
  // heard three times.
  bool mayWrap() const { return loops < 0 || readPass < loops; }

  // Callers flush first, or buffers read from the old place would still play. The given pass
  // decides how many loops remain.
  void seekReader(int64_t frame, int pass) {
    readPos = std::clamp<int64_t>(frame, 0, frames);
    readPass = pass;
    readerDone = false;
    file->seekFrame(readPos);
  }

  // Reads the next stretch of the file (wrapping for the loops left) into one buffer.
  int64_t fill(ALuint buffer) {
    scratch.resize(static_cast<size_t>(kBufferFrames * channels));
    int64_t filled = 0;
    bool emptyPass = false;
    // A buffer may span the wrap: with 3000 frames and one loop, the second buffer takes the last
    // 952 frames and then 1096 from the start.
    while (filled < kBufferFrames && !readerDone) {
      int64_t got = file->readFramesS16(scratch.data() + filled * channels, kBufferFrames - filled);
      filled += got;
      readPos += got;
      if (got > 0) {
        emptyPass = false;
        continue;
      }
      if (!mayWrap() || emptyPass) {
        readerDone = true;
        break;
      }
      // A file that gives nothing right after a rewind would loop for ever.
      emptyPass = true;
      file->seekFrame(0);
      readPos = 0;
      ++readPass;
    }
    if (filled > 0) {
      alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, scratch.data(),
                   static_cast<ALsizei>(filled * channels * 2), rate);
    }
    return filled;
  }

  void refill() {
    while (!idle.empty() && !readerDone) {
      ALuint buffer = idle.back();
      int64_t start = readPos;
      int pass = readPass;
      // The reader stands at the end and fill() will rewind first, so the label must be the next
      // pass. In a file of 4096 frames the third buffer starts at frame 0 of pass 1, not at 4096
      // of pass 0.
      if (start >= frames && frames > 0 && mayWrap()) start = 0, pass = readPass + 1;
      // The buffer has not left the idle list yet, so nothing is lost when there is no sound for
      // it.
      if (fill(buffer) == 0) break;
      idle.pop_back();
      alSourceQueueBuffers(source, 1, &buffer);
      queued.push_back({buffer, start, pass});
    }
  }

  void unqueueProcessed() {
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && !queued.empty()) {
      // OpenAL gives buffers back in queue order, so the front entry is the one that matches.
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source, 1, &buffer);
      queued.pop_front();
      idle.push_back(buffer);
    }
  }

  void flush() {
    // The source must be stopped before its queue can be detached; buffer 0 then drops the whole
    // queue at once.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    queued.clear();
    idle.assign(buffers, buffers + kQueueLength);
  }

  ALint sourceState() const {
    ALint s = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &s);
    return s;
  }

  // The file frame and pass being heard now.
  std::pair<int64_t, int> position() {
    ALint s = sourceState();
    if ((s == AL_PLAYING || s == AL_PAUSED) && !queued.empty()) {
      // The sample offset counts from the first buffer still queued, so played ones have to go
      // before it is added to the front entry's start.
      unqueueProcessed();
      if (!queued.empty()) {
        ALint offset = 0;
        alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
        int64_t pos = queued.front().start + offset;
        int pass = queued.front().pass;
        // The buffer ran past the wrap: start 2048 plus offset 1000 in a file of 3000 frames is
        // frame 48 of the next pass.
        if (frames > 0 && pos >= frames) pos -= frames, ++pass;
        return {pos, pass};
      }
    }
    // Prepared but not started: playback will begin at the front entry, while the reader is
    // already further on.
    if (s == AL_INITIAL && !queued.empty()) return {queued.front().start, queued.front().pass};
    return {readPos, readPass};
  }
};

std::unique_ptr<MusicPlayer> MusicPlayer::create(const std::string& path, std::string* error) {
  auto fail = [&](const char* why) -> std::unique_ptr<MusicPlayer> {
    if (error) *error = why;
    return nullptr;
  };
  auto file = SoundFile::open(path);
  if (!file) return fail("the file cannot be opened as sound");
  if (file->info().channels < 1 || file->info().channels > 2) return fail("only mono and stereo files play");
  // Taken after the file checks, so an unusable file does not open a device.
  auto output = MusicOutput::acquire();
  if (!output) return fail("no audio output");
  std::unique_ptr<MusicPlayer> player(new MusicPlayer());
  player->output_ = output;
  player->state_ = std::make_unique<State>();
  State& st = *player->state_;
  st.path = path;
  st.channels = file->info().channels;
  st.rate = file->info().sampleRate;
  st.frames = file->info().frames;
  st.file = std::move(file);
  {
    std::lock_guard<std::recursive_mutex> lock(output->mutex());
    MusicContextScope scope(output->context());
    alGenSources(1, &st.source);
    alGenBuffers(kQueueLength, st.buffers);
    alSourcef(st.source, AL_GAIN, st.volume);
    st.idle.assign(st.buffers, st.buffers + kQueueLength);
    // OpenAL keeps the first error until it is read, so one test covers the calls above. On
    // failure the player's destructor frees what was made, and its remove() finds nothing to take
    // out.
    if (alGetError() != AL_NO_ERROR) return fail("no audio output");
    output->add(player.get());
  }
  return player;
}

MusicPlayer::~MusicPlayer() {
  if (!state_) return;
  {
    std::lock_guard<std::recursive_mutex> lock(output_->mutex());
    // Leaves the list under the same lock that covers the deletion, so the streaming thread cannot
    // feed a deleted source.
    output_->remove(this);
    MusicContextScope scope(output_->context());
    // Buffers still attached to a source cannot be deleted.
    state_->flush();
    alDeleteSources(1, &state_->source);
    alDeleteBuffers(kQueueLength, state_->buffers);
  }
  state_->alive.reset();
  state_.reset();
  output_.reset();  // the last player closes the output (and joins its thread) outside its lock
}

bool MusicPlayer::prepareToPlay() {
  std::lock_guard<std::recursive_mutex> lock(output_->mutex());
  MusicContextScope scope(output_->context());
  // A second call leaves a filled queue alone. The result is false when the file has nothing to
  // give.
  if (state_->queued.empty()) state_->refill();
  return !state_->queued.empty();
}

bool MusicPlayer::play() {
  std::lock_guard<std::recursive_mutex> lock(output_->mutex());
  MusicContextScope scope(output_->context());
  State& st = *state_;
  if (st.playing) return true;
  // A true pause resumes with its queue intact. A stopped source would replay its queue from the
  // front, so the place is noted, the queue dropped and the reader moved there.
  if (!(st.paused && st.sourceState() == AL_PAUSED)) {
    if (st.sourceState() == AL_STOPPED) {
      auto [pos, pass] = st.position();
      st.flush();
      st.seekReader(pos, pass);
    }
    st.refill();
    // Happens at the end of the file with no loops left.
    if (st.queued.empty()) return false;
  }
  alSourcePlay(st.source);
  st.playing = true;
  st.paused = false;
  return true;
}

void MusicPlayer::pause() {
  std::lock_guard<std::recursive_mutex> lock(output_->mutex());
  MusicContextScope scope(output_->context());
  State& st = *state_;
  if (!st.playing) return;
  alSourcePause(st.source);
  st.playing = false;
  st.paused = true;
}

void MusicPlayer::stop() {
  std::lock_guard<std::recursive_mutex> lock(output_->mutex());
  MusicContextScope scope(output_->context());
  State& st = *state_;
  // Read before the flush, which drops the entries it is worked out from. The place is kept, so a
  // later play() goes on from here.
  auto [pos, pass] = st.position();
  st.flush();
  st.seekReader(pos, pass);
  st.playing = false;
  st.paused = false;
}

bool MusicPlayer::isPlaying() const {
  std::lock_guard<std::recursive_mutex> lock(output_->mutex());
  // Stays true while a source that ran dry waits for feed() to restart it.
  return state_->playing;
}

double MusicPlayer::duration() const {
  return state_->rate > 0 ? double(state_->frames) / state_->rate : 0.0;
}

double MusicPlayer::currentTime() const {
  std::lock_guard<std::recursive_mutex> lock(output_->mutex());
  MusicContextScope scope(output_->context());
  int64_t pos = state_->position().first;
  return state_->rate > 0 ? double(pos) / state_->rate : 0.0;
}

void MusicPlayer::setCurrentTime(double seconds) {
  std::lock_guard<std::recursive_mutex> lock(output_->mutex());
  MusicContextScope scope(output_->context());
  State& st = *state_;
  // The pass is kept, so seeking gives no loops back: with 2 loops, a seek during pass 1 leaves
  // one repeat.
  int pass = st.position().second;
  // At 44100 Hz, 1.5 seconds is frame 66150; a frame past the end is clamped by seekReader.
  int64_t frame = seconds <= 0 ? 0 : static_cast<int64_t>(seconds * st.rate);
  st.flush();
  st.seekReader(frame, pass);
  // When paused, the flush has stopped the source, so play() refills from the new place. When
  // playing at the end with no loops left, nothing is queued and the next feed() treats it as the
  // natural end.
  if (st.playing) {
    st.refill();
    alSourcePlay(st.source);
  }
}

float MusicPlayer::volume() const {
  std::lock_guard<std::recursive_mutex> lock(output_->mutex());
  return state_->volume;
}

void MusicPlayer::setVolume(float volume) {
  std::lock_guard<std::recursive_mutex> lock(output_->mutex());
  MusicContextScope scope(output_->context());
  state_->volume = volume;
  alSourcef(state_->source, AL_GAIN, volume);
}

int MusicPlayer::numberOfLoops() const {
  std::lock_guard<std::recursive_mutex> lock(output_->mutex());
  return state_->loops;
}

void MusicPlayer::setNumberOfLoops(int loops) {
  std::lock_guard<std::recursive_mutex> lock(output_->mutex());
  state_->loops = loops;
  // Loops added while the last buffers still sound let the next feed read on from the start
  // without a gap in the count.
  if (state_->readerDone && state_->mayWrap()) state_->readerDone = false;
}

void MusicPlayer::setDelegate(MusicPlayerDelegate* delegate) {
  std::lock_guard<std::recursive_mutex> lock(output_->mutex());
  state_->delegate = delegate;
}

MusicPlayerDelegate* MusicPlayer::delegate() const {
  std::lock_guard<std::recursive_mutex> lock(output_->mutex());
  return state_->delegate;
}

const std::string& MusicPlayer::path() const { return state_->path; }

void MusicPlayer::feed() {
  State& st = *state_;
  if (!st.playing) return;
  // Played buffers come back first so that refill has some to fill, and both run before the state
  // test so that a source that ran dry has sound to restart with.
  st.unqueueProcessed();
  st.refill();
  if (st.sourceState() == AL_PLAYING) return;
  if (!st.queued.empty() || !st.readerDone) {
    // Fed too late: the queue ran dry before the end.
    if (!st.queued.empty()) alSourcePlay(st.source);
    return;
  }
  // The natural end: the player rewinds, as the phone's does, and tells its delegate on main.
  st.playing = false;
  st.paused = false;
  st.flush();
  // Pass 0 gives the full number of loops to the next play().
  st.seekReader(0, 0);
  std::weak_ptr<bool> alive = st.alive;
  RunLoop::main().post([this, alive] {
    if (alive.expired()) return;
    // The delegate is looked up when the callback runs, so one set or cleared since the end
    // counts, and it is called without the lock.
    if (MusicPlayerDelegate* d = delegate()) d->musicPlayerDidFinishPlaying(this, true);
  });
}

void MusicPlayer::interruption(bool begin) {
  MusicPlayerDelegate* d = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(output_->mutex());
    // A repeated begin or end is ignored. A player that was not playing at the begin is never
    // marked, so it hears nothing of the end either.
    if (begin == state_->interrupted) return;
    if (begin && !state_->playing) return;
    state_->interrupted = begin;
    // Copied out so that the delegate is called with this lock released.
    d = state_->delegate;
  }
  // Paused before the delegate is told. The end does not resume playback; that takes a call to
  // play().
  if (begin) pause();
  if (!d) return;
  if (begin) d->musicPlayerBeginInterruption(this);
  else d->musicPlayerEndInterruption(this);
}

}  // namespace os::audio
