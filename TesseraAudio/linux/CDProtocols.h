#pragma once
// The two interfaces the audio objects share: interrupt targets follow mute and enable changes,
// transports play and stop.
namespace TesseraAudio {

class CDAudioInterruptProtocol {
 public:
  virtual ~CDAudioInterruptProtocol() = default;
  virtual bool mute() = 0;
  virtual void setMute(bool mute) = 0;
  virtual bool enabled() = 0;
  virtual void setEnabled(bool enabled) = 0;
};

class CDAudioTransportProtocol {
 public:
  virtual ~CDAudioTransportProtocol() = default;
  virtual bool play() = 0;
  virtual bool pause() = 0;
  virtual bool stop() = 0;
  virtual bool rewind() = 0;
};

}  // namespace TesseraAudio
