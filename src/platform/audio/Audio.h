// Audio: the world's sound output, a System that owns the mixer.
//
// A front-end with a sound device opens it in mixer().format() and calls mixer().mix(...)
// from the device callback (Drive::Device); it must close the device before the World (and
// with it this system) goes away. Without a device (headless runs, tests) Drive::Frames
// advances the voices by each frame's real time, so sounds still end when they would have.
#pragma once
#include "platform/audio/Mixer.h"
#include "platform/engine/System.h"

namespace eng {

class Audio : public System {
 public:
  enum class Drive { Device, Frames };

  explicit Audio(AudioFormat format = {}, Drive drive = Drive::Frames);

  Mixer& mixer() { return mixer_; }
  const Mixer& mixer() const { return mixer_; }
  Drive drive() const { return drive_; }
  // A device opened after the world began takes over from the frames.
  void setDrive(Drive drive) { drive_ = drive; }

  bool playOneShot(AudioClipPtr clip, float gain) { return mixer_.play(std::move(clip), gain); }

  void onEndOfFrame(World& world) override;

 private:
  Mixer mixer_;
  Drive drive_;
  double owedFrames_ = 0;  // fractions of a sample frame carried between game frames
};

}  // namespace eng
