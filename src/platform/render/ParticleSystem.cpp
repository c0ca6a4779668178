// ParticleSystem: a fixed pool stepped with the game delta. The burst of a play is emitted at
// the first step after it, so start values set in the same frame as the play still apply.
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace eng {
namespace {

constexpr uint32_t xorshiftStep(uint32_t x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

float unitOf(uint32_t x) { return (x & 0xFFFFFF) / static_cast<float>(0x1000000); }

// Five steps at once: each step only shifts and xors bits, so five are one fixed bit matrix,
// applied a byte at a time from tables made at compile time.
constexpr std::array<std::array<uint32_t, 256>, 4> fiveStepTables() {
  std::array<std::array<uint32_t, 256>, 4> t{};
  for (int b = 0; b < 4; ++b)
    for (uint32_t v = 0; v < 256; ++v) {
      uint32_t x = v << (8 * b);
      for (int i = 0; i < 5; ++i) x = xorshiftStep(x);
      t[static_cast<size_t>(b)][v] = x;
    }
  return t;
}
constexpr auto kFiveSteps = fiveStepTables();

uint32_t fiveXorshiftSteps(uint32_t x) {
  return kFiveSteps[0][x & 255] ^ kFiveSteps[1][(x >> 8) & 255] ^ kFiveSteps[2][(x >> 16) & 255] ^ kFiveSteps[3][x >> 24];
}

}  // namespace

void ParticleSystem::ensurePool() {
  size_t want = static_cast<size_t>(std::max(settings_.maxParticles, 1));
  if (pool_.size() != want) {
    pool_.resize(want);
    count_ = std::min(count_, want);
  }
}

void ParticleSystem::Awake() {
  rng_ = settings_.seed ? settings_.seed : 1u;
  ensurePool();
}

void ParticleSystem::OnEnable() {
  if (settings_.playOnEnable) play();
}

void ParticleSystem::OnDisable() {
  playing_ = false;
  burstPending_ = false;
  count_ = 0;  // a hidden effect shows again from a fresh burst
}

void ParticleSystem::Update() { simulate(world().time().deltaTime); }

void ParticleSystem::play() {
  ensurePool();
  if (rng_ == 0) rng_ = settings_.seed ? settings_.seed : 1u;
  playing_ = true;
  burstPending_ = true;
  cycleTime_ = 0;
  rateCarry_ = 0;
}

void ParticleSystem::stop(bool clearParticles) {
  playing_ = false;
  burstPending_ = false;
  if (clearParticles) clear();
}

void ParticleSystem::clear() { count_ = 0; }

float ParticleSystem::random01() {
  // xorshift32: deterministic per system, so tests and replays see the same particles.
  rng_ = xorshiftStep(rng_);
  return unitOf(rng_);
}

void ParticleSystem::spawnOne() {
  if (count_ >= pool_.size()) return;
  const ParticleSettings& s = settings_;
  if (world().unseen()) {
    // Only how many are out and until when can matter: the motion's four draws are jumped
    // over with the lifetime's, and the sequence goes on as if they were drawn.
    rng_ = fiveXorshiftSteps(rng_);
    Particle& p = pool_[count_++];
    p.age = 0;
    p.lifetime = std::max(1e-3f, s.startLifetime * (1.0f - s.lifetimeRandomness * unitOf(rng_)));
    return;
  }
  float angle = s.direction + (random01() - 0.5f) * s.spread;
  float speed = s.startSpeed * (1.0f - s.speedRandomness * random01());
  Vec2 dir = rotateDeg({1, 0}, angle);
  float radius = s.shapeRadius * std::sqrt(random01());
  Vec2 offset = rotateDeg({radius, 0}, random01() * 360.0f);
  Particle& p = pool_[count_++];
  p.position = offset;
  p.velocity = dir * speed;
  if (s.space == ParticleSpace::World) {
    const Transform& t = transform();
    p.position = t.transformPoint(offset);
    p.velocity = rotateDeg(p.velocity, t.rotationZ());
  }
  p.age = 0;
  p.lifetime = std::max(1e-3f, s.startLifetime * (1.0f - s.lifetimeRandomness * random01()));
  p.size = s.startSize;
  p.color = s.startColor;
}

void ParticleSystem::emit(int count) {
  if (count <= 0) return;
  ensurePool();  // nothing below changes the settings
  for (int i = 0; i < count; ++i) spawnOne();
}

void ParticleSystem::simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age what is out, dropping the dead by swapping in the last live one; move it only where
  // something draws it.
  const bool moving = !world().unseen();
  for (size_t i = 0; i < count_;) {
    Particle& p = pool_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = pool_[--count_];
      continue;
    }
    if (moving) {
      p.velocity += settings_.gravity * dt;
      p.position += p.velocity * dt;
    }
    ++i;
  }
  if (!playing_) {
    if (count_ == 0 && settings_.destroyWhenFinished && !gameObject().isDestroyed())
      world().Destroy(&gameObject());
    return;
  }
  if (burstPending_) {
    burstPending_ = false;
    emit(settings_.burstCount);
  }
  float previous = cycleTime_;
  cycleTime_ += dt;
  float emitEnd = std::min(cycleTime_, settings_.duration);
  if (emitEnd > previous && settings_.rateOverTime > 0) {
    rateCarry_ += (emitEnd - previous) * settings_.rateOverTime;
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    emit(n);
  }
  if (cycleTime_ < settings_.duration) return;
  if (settings_.looping) {
    cycleTime_ -= settings_.duration > 0 ? settings_.duration : cycleTime_;
    emit(settings_.burstCount);
    return;
  }
  playing_ = false;
}

}  // namespace eng
