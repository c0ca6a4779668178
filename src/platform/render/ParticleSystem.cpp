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
    if (lean_) unlean();
    pool_.resize(want);
    count_ = std::min(count_, want);
    leaves_.reserve(want);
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
  leaves_.clear();
  leafHead_ = 0;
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

void ParticleSystem::clear() {
  count_ = 0;
  leaves_.clear();
  leafHead_ = 0;
}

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
    const float lifetime = std::max(1e-3f, s.startLifetime * (1.0f - s.lifetimeRandomness * unitOf(rng_)));
    if (lean_) {
      addLeaf(lifetime);
      if (lean_) return;
    }
    Particle& p = pool_[count_++];
    p.age = 0;
    p.lifetime = lifetime;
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

// The ages are summed as an eager step sums them, one step at a time in float.
void ParticleSystem::addLeaf(float lifetime) {
  constexpr size_t kLongestTable = 4096;  // a longer life ages eagerly
  while (leanAges_.back() < lifetime) {
    const float next = leanAges_.back() + leanDt_;
    if (leanAges_.size() >= kLongestTable || !(next > leanAges_.back())) {
      unlean();
      return;
    }
    leanAges_.push_back(next);
  }
  const auto k = std::lower_bound(leanAges_.begin(), leanAges_.end(), lifetime) - leanAges_.begin();
  const Leaf leaf{leanStep_ + k, leanStep_, lifetime};
  if (leaves_.size() == leaves_.capacity() && leafHead_ > 0) {
    leaves_.erase(leaves_.begin(), leaves_.begin() + static_cast<std::ptrdiff_t>(leafHead_));
    leafHead_ = 0;
  }
  // The newest mostly end last: the place is found from the back.
  size_t at = leaves_.size();
  while (at > leafHead_ && leaves_[at - 1].dieAt > leaf.dieAt) --at;
  if (at == leaves_.size())
    leaves_.push_back(leaf);
  else
    leaves_.insert(leaves_.begin() + static_cast<std::ptrdiff_t>(at), leaf);
  count_ = leaves_.size() - leafHead_;
}

void ParticleSystem::unlean() {
  lean_ = false;
  count_ = 0;
  for (size_t i = leafHead_; i < leaves_.size(); ++i) {
    const Leaf& l = leaves_[i];
    Particle& p = pool_[count_++];
    p.age = leanAges_[static_cast<size_t>(leanStep_ - l.born)];
    p.lifetime = l.lifetime;
  }
  leaves_.clear();
  leafHead_ = 0;
}

void ParticleSystem::emit(int count) {
  if (count <= 0) return;
  ensurePool();  // nothing below changes the settings
  for (int i = 0; i < count; ++i) spawnOne();
}

void ParticleSystem::simulate(float dt) {
  if (dt < 0) dt = 0;
  const bool moving = !world().unseen();
  if (lean_ && (dt != leanDt_ || moving)) unlean();
  if (!lean_ && !moving && count_ == 0 && dt > 0) {
    lean_ = true;
    leanDt_ = dt;
    leanStep_ = 0;
    leanAges_.assign(1, 0.0f);
  }
  if (lean_) {
    ++leanStep_;
    while (leafHead_ < leaves_.size() && leaves_[leafHead_].dieAt <= leanStep_) ++leafHead_;
    if (leafHead_ == leaves_.size()) leaves_.clear(), leafHead_ = 0;
    count_ = leaves_.size() - leafHead_;
  } else {
    // Age and move what is out, dropping the dead by swapping in the last live one.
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
