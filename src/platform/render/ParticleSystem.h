// ParticleSystem: small bursts and trails of tinted pictures. Showing the object plays it: the
// burst is emitted at the first simulation step after that (so a start colour set right after
// the object is created or shown still applies to it). The start colour, like every start
// value, applies to particles emitted from then on; particles already out keep theirs.
// Motion is simple: a start speed in a spread of directions, gravity, a fade and a size change
// over the lifetime. Particles live in a fixed pool: no allocation while playing.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Picture.h"

namespace eng {

enum class ParticleSpace { Local, World };

struct ParticleSettings {
  PicturePtr picture;               // nullptr draws soft dots
  Color startColor = Color::white();
  float startLifetime = 1.0f;       // seconds
  float lifetimeRandomness = 0.0f;  // 0..1: lifetime in [l*(1-r), l]
  float startSpeed = 2.0f;          // units per second
  float speedRandomness = 0.5f;     // 0..1: speed in [s*(1-r), s]
  float startSize = 0.2f;           // units
  float endSizeFactor = 1.0f;       // size at the end of life, times startSize
  bool fadeOut = true;              // alpha goes to 0 over the lifetime
  float direction = 90.0f;          // degrees, in the object's frame; 90 is up
  float spread = 360.0f;            // degrees around the direction
  float shapeRadius = 0.0f;         // emission from a disc of this radius
  Vec2 gravity{0, 0};               // units per second squared, in the simulation space
  int burstCount = 20;              // emitted at the start of each play (and each loop)
  float rateOverTime = 0.0f;        // extra particles per second while emitting
  float duration = 1.0f;            // seconds of emission per cycle
  bool looping = false;
  bool playOnEnable = true;
  ParticleSpace space = ParticleSpace::Local;
  int maxParticles = 256;
  int sortingOrder = 0;
  bool destroyWhenFinished = false;  // a finished one-shot removes its object
  uint32_t seed = 0x9E3779B9u;
};

struct Particle {
  Vec2 position;   // in the simulation space
  Vec2 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 0.2f;
  Color color;
};

class ParticleSystem : public Component {
 public:
  ParticleSettings& settings() { return settings_; }
  const ParticleSettings& settings() const { return settings_; }
  Color startColor() const { return settings_.startColor; }
  void setStartColor(Color c) { settings_.startColor = c; }
  int sortingOrder() const { return settings_.sortingOrder; }

  void play();                 // restarts the cycle; the burst comes at the next step
  void stop(bool clearParticles = false);  // stops emitting; live particles run out
  void clear();                // removes every live particle
  void emit(int count);        // emits now, with the current start values
  void simulate(float dt);     // one step; Update calls it with the game delta
  bool isPlaying() const { return playing_; }
  bool isAlive() const { return playing_ || count_ > 0; }
  size_t particleCount() const { return count_; }
  // The live particles, first particleCount() entries (in a world nothing draws, only their
  // ages and lifetimes).
  const Particle* particles() const { return pool_.data(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float random01();
  void spawnOne();  // the pool made first
  void ensurePool();

  ParticleSettings settings_;
  std::vector<Particle> pool_;
  size_t count_ = 0;
  bool playing_ = false;
  bool burstPending_ = false;
  float cycleTime_ = 0;
  float rateCarry_ = 0;
  uint32_t rng_ = 0;
};

}  // namespace eng
