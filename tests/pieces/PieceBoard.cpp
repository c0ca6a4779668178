/*
 * Builds the world the piece tests run in and supplies the helpers that fill it. The constructor
 * adds tweens, physics and audio, then a SoundManager and a stage root. Each piece helper goes
 * through place() and then sets data on the component it finds there. ball() and fly() provide the
 * motion, while sounds() and count() read the outcome back from the mixer. The UserData switches
 * and SoundManager::instance are static and outlive a test, so the constructor saves or clears
 * them and the destructor puts them back.
 */
#include "PieceBoard.h"

#include <memory>

#include "pieces/Batery.h"
#include "pieces/ColorBar.h"
#include "pieces/ColorBox.h"
#include "pieces/Key.h"
#include "pieces/Lights.h"
#include "pieces/Prison.h"
#include "pieces/Star.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "play/BallThrower.h"
#include "progress/UserData.h"
#include "scene/BallTemplates.h"

namespace pieces_test {

namespace {
eng::AudioClipPtr clip(const char* name) {
  auto c = std::make_shared<eng::AudioClip>();
  c->name = name;
  c->samples.assign(64, 0.1f);
  return c;
}
}  // namespace

// Built on the first call and then shared by every test in the process, so the returned reference
// stays valid between fixtures.
const scene::PieceArt& PieceBoard::art() {
  static const scene::PieceArt shared = scene::buildPieceArt();
  return shared;
}

PieceBoard::PieceBoard() {
  // Saved before being overwritten, because a test may flip a switch itself, as the haptic test
  // for keys does.
  savedSound_ = UserData::isOnSound;
  savedHaptic_ = UserData::isOnHaptic;
  UserData::isOnSound = true;
  UserData::isOnHaptic = true;
  SoundManager::instance = nullptr;

  tweens = &world.AddSystem(std::make_unique<eng::Tweens>(world));
  physics = &world.AddSystem(std::make_unique<eng::Physics2D>());
  // No device pulls the mixer, so nothing requested ever finishes: the mixer is the log.
  world.AddSystem(std::make_unique<eng::Audio>(eng::AudioFormat{44100, 1}, eng::Audio::Drive::Device));
  world.Batch([&] {
    eng::GameObject& o = world.CreateObject("SoundManager");
    o.AddComponent<eng::AudioSource>();
    sound = &o.AddComponent<SoundManager>();
  });
  // Each clip carries the name of its field, so sounds() tells exactly which one was requested.
  sound->soundBtn = clip("soundBtn");
  sound->lightOn0 = clip("lightOn0");
  sound->lightOn1 = clip("lightOn1");
  sound->lightOn2 = clip("lightOn2");
  sound->star0 = clip("star0");
  sound->star1 = clip("star1");
  sound->star2 = clip("star2");
  sound->bound = clip("bound");
  sound->clear = clip("clear");
  sound->clearBG = clip("clearBG");
  sound->unlock = clip("unlock");
  sound->laser = clip("laser");
  sound->haptics = &haptics;

  stageRoot = &world.CreateObject("StageRoot");
}

PieceBoard::~PieceBoard() {
  UserData::isOnSound = savedSound_;
  UserData::isOnHaptic = savedHaptic_;
  // The world is a member and is destroyed after this body, so the static pointer is already null
  // while the manager goes away.
  SoundManager::instance = nullptr;
}

eng::GameObject& PieceBoard::place(const eng::Template& t, eng::Vec2 at, float rotation) {
  eng::GameObject& o = world.Instantiate(t, stageRoot);
  o.transform().setPosition({at, 0});
  o.transform().setRotationZ(rotation);
  return o;
}

Lights& PieceBoard::bulb(ColorType color, eng::Vec2 at) {
  Lights& l = *place(scene::BulbTemplate(art()), at).GetComponent<Lights>();
  l.thisColor = color;
  return l;
}

ColorBar& PieceBoard::bar(ColorType color, float sizeX, eng::Vec2 at, bool nonColor) {
  ColorBar& b = *place(scene::BarTemplate(art()), at).GetComponent<ColorBar>();
  b.thisColor = color;
  b.sizeX = sizeX;
  b.isNonColorBox = nonColor;
  // Called after sizeX is assigned, so that the size is set from the requested width.
  b.SetSize();
  return b;
}

ColorBox& PieceBoard::box(ColorType color, eng::Vec2 at, bool nonColor) {
  ColorBox& b = *place(scene::ColorBoxTemplate(art()), at).GetComponent<ColorBox>();
  b.thisColor = color;
  b.isNonColorBox = nonColor;
  return b;
}

Prison& PieceBoard::prison(int pairKeyIndex, eng::Vec2 at) {
  Prison& p = *place(scene::PrisonTemplate(art()), at).GetComponent<Prison>();
  p.pairKeyIndex = pairKeyIndex;
  return p;
}

Key& PieceBoard::key(ColorType color, Prison* cage, eng::Vec2 at) {
  Key& k = *place(scene::KeyTemplate(art()), at).GetComponent<Key>();
  k.thisColor = color;
  // Without a cage the key stays unpaired and StartStage() is not called. With one, both the index
  // and the pointer are set before the start.
  if (cage) {
    k.pairPrisonIndex = cage->pairKeyIndex;
    k.pairPrison = cage;
    k.StartStage();
  }
  return k;
}

Batery& PieceBoard::battery(eng::Vec2 at, float rotation) {
  return *place(scene::BatteryTemplate(art()), at, rotation).GetComponent<Batery>();
}

Star& PieceBoard::star(ColorType color, eng::Vec2 at) {
  Star& s = *place(scene::StarTemplate(art()), at).GetComponent<Star>();
  s.thisColor = color;
  return s;
}

BallThrower& PieceBoard::ball(ColorType color, eng::Vec2 at) {
  static const scene::BallArt ballArt = scene::buildBallArt();
  // Unlike the pieces, a ball is not put under the stage root.
  eng::GameObject& o = world.Instantiate(scene::BallTemplate(ballArt));
  o.transform().setPosition({at, 0});
  o.transform().setLocalScale({1, 1, 1});
  o.GetComponent<eng::Collider2D>()->setEnabled(true);
  BallThrower& b = *o.GetComponent<BallThrower>();
  b.SetColor(color);
  return b;
}

// The path begins at the ball's current position and the wait is derived from its length. From {0,
// -2} to {0, 3} is 5 units, about 0.29 s at speed 17, so about 0.39 s is stepped. Both uses of 17
// must agree, or stepping could end before the ball arrives.
void PieceBoard::fly(BallThrower& b, std::vector<eng::Vec2> points) {
  std::vector<eng::Vec3> path{b.transform().position()};
  for (eng::Vec2 p : points) path.push_back({p, 0});
  tweens->pathAtSpeed(b.transform(), path, 17.0f).setEase(eng::Ease::Linear);
  stepSeconds(eng::pathLength(path) / 17.0f + 0.1);
}

std::vector<std::string> PieceBoard::sounds() const {
  std::vector<std::string> names;
  for (const auto& c : world.system<eng::Audio>()->mixer().playing()) names.push_back(c->name);
  return names;
}

// Matches by prefix, so "clear" counts "clearBG" too and an empty prefix counts every request.
int PieceBoard::count(std::string_view prefix) const {
  int n = 0;
  for (const std::string& s : sounds()) n += s.starts_with(prefix) ? 1 : 0;
  return n;
}

void ExpectColor(eng::Color a, eng::Color e, float tol) {
  EXPECT_NEAR(a.r, e.r, tol);
  EXPECT_NEAR(a.g, e.g, tol);
  EXPECT_NEAR(a.b, e.b, tol);
  EXPECT_NEAR(a.a, e.a, tol);
}

void ExpectVec(eng::Vec3 a, eng::Vec3 e, float tol) {
  EXPECT_NEAR(a.x, e.x, tol);
  EXPECT_NEAR(a.y, e.y, tol);
  EXPECT_NEAR(a.z, e.z, tol);
}

}  // namespace pieces_test
