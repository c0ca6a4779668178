// BallTemplates: ball and launcher prefabs, built in code.
#include "scene/BallTemplates.h"

#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "play/BallGlow.h"
#include "play/BallSkin.h"
#include "play/BallSpawner.h"
#include "play/BallThrower.h"
#include "scene/BoardGeometry.h"
#include "scene/GlyphArt.h"

namespace scene {

namespace {

// Changes the picture object itself and returns the same pointer. A sprite's size in world units
// is its pixels divided by this number, so the 160 px glow at 100 is 1.6 units across.
eng::PicturePtr atPixelsPerUnit(eng::PicturePtr p, float pixelsPerUnit) {
  p->pixelsPerUnit = pixelsPerUnit;
  return p;
}

// Soft dots left behind in world space, so a flying ball draws a fading streak.
eng::ParticleSettings trailSettings(const BallArt& art) {
  eng::ParticleSettings s;
  s.picture = art.trail;
  s.startLifetime = 0.35f;
  s.lifetimeRandomness = 0.2f;
  s.startSpeed = 0.15f;
  s.startSize = 0.45f;
  s.endSizeFactor = 0.15f;
  s.fadeOut = true;
  s.spread = 360.0f;
  s.shapeRadius = 0.05f;
  s.burstCount = 0;
  // With no burst, the steady rate carries the trail: 60 dots a second living about 0.35 s keep
  // some 21 alive, well under maxParticles.
  s.rateOverTime = 60.0f;
  s.duration = 1.0f;
  s.looping = true;
  s.space = eng::ParticleSpace::World;
  s.maxParticles = 64;
  s.sortingOrder = kBallTrailSortingOrder;
  return s;
}

}  // namespace

BallArt buildBallArt() {
  BallArt art;
  // 64 px at 100 px per unit: a 0.64 unit disc, a hair wider than the shape's 0.6.
  art.ball = atPixelsPerUnit(eng::pictures::circle(64), 64 / (2 * kBallPictureRadius));
  art.trail = atPixelsPerUnit(eng::pictures::softGlow(32), 100.0f);
  art.glow = atPixelsPerUnit(eng::pictures::softGlow(160), 100.0f);
  art.base = atPixelsPerUnit(eng::pictures::capsule(128, 48), 100.0f);
  art.glyphs = buildGlyphArt();
  return art;
}

eng::Template BallTemplate(const BallArt& art) {
  // The art is captured by value, so the template stays usable after the caller's BallArt is gone.
  // The balls it builds share the same pictures.
  return {"Ball", [art](eng::GameObject& root) {
            root.setTag(board::kTagBall);
            root.setLayer(eng::kLayerIgnoreRaycast);
            root.transform().setLocalScale({kBallStartScale, kBallStartScale, kBallStartScale});

            eng::World& world = root.world();
            // Created before the face, which keeps the trail the first child.
            eng::GameObject& trail = world.CreateObject("Trail", &root);
            trail.setLayer(eng::kLayerIgnoreRaycast);
            auto& particles = trail.AddComponent<eng::ParticleSystem>();
            particles.settings() = trailSettings(art);

            eng::GameObject& face = world.CreateObject(BallSkin::kFaceObjectName, &root);
            face.setLayer(eng::kLayerIgnoreRaycast);
            auto& faceSprite = face.AddComponent<eng::SpriteRenderer>();
            faceSprite.setSortingOrder(kBallSkinSortingOrder);
            // Off until the ball is dressed, since it is created without a picture.
            faceSprite.setEnabled(false);

            auto& sprite = root.AddComponent<eng::SpriteRenderer>(art.ball);
            sprite.setSortingOrder(kBallSortingOrder);
            // In local units, so the root's scale applies: 0.3 x 0.8 = 0.24 world units while the
            // ball waits, 0.3 once it has grown to scale 1.
            auto& shape = root.AddComponent<eng::CircleCollider2D>(kBallRadius);
            shape.setTrigger(true);
            root.AddComponent<BallThrower>();
            root.AddComponent<BallSkin>();
            addColorGlyph(root, sprite, art.glyphs.marks, 0.36f);
          }};
}

namespace {
constexpr float kGlowPulse = 1.2f;  // BallGlow's widest scale
// Divided by the pulse because the ring is a child of the glow and grows with it: 2 x 0.3 x 0.8 /
// 1.2 = 0.4 local units, drawn at 0.4 x 1.2 = 0.48 at the widest, exactly the slot ball's
// diameter. Change the ball's radius or start scale and this follows; a wider pulse in BallGlow
// needs kGlowPulse changed by hand.
constexpr float kSlotGlyphSize = 2 * kBallRadius * kBallStartScale / kGlowPulse;
}  // namespace

eng::Template LauncherTemplate(const BallArt& art) {
  eng::Template ball = BallTemplate(art);
  return {"Launcher", [art, ball](eng::GameObject& root) {
            eng::World& world = root.world();
            // First child: the magazine finds its glow by position.
            eng::GameObject& glow = world.CreateObject("BallGlow", &root);
            glow.transform().setLocalPosition(BallSpawner::kLaunchSlot);
            glow.transform().setLocalScale({0, 0, 0});  // hidden until a ball takes the slot
            auto& glowSprite = glow.AddComponent<eng::SpriteRenderer>(art.glow);
            glowSprite.setSortingOrder(kBallGlowSortingOrder);
            // Transparent as well as scaled to zero, so both the alpha and the scale must rise
            // before the halo shows.
            glowSprite.setColor({1, 1, 1, 0});
            glow.AddComponent<BallGlow>();
            // Inside the slot ball even at the glow's widest pulse: a mark on it, never a frame around it.
            addColorGlyph(glow, glowSprite, art.glyphs.rings, kSlotGlyphSize, {0, 0}, kBallGlowSortingOrder + 1);

            eng::GameObject& base = world.CreateObject("LauncherBase", &root);
            // The base is 48 px, or 0.48 units, tall, so its top lies about 0.21 below the slot's
            // centre. That tucks it behind the lower edge of the waiting ball, whose picture
            // reaches 0.32 x 0.8 = 0.256 down.
            base.transform().setLocalPosition({BallSpawner::kLaunchSlot.x, BallSpawner::kLaunchSlot.y - 0.45f, 0});
            auto& baseSprite = base.AddComponent<eng::SpriteRenderer>(art.base);
            baseSprite.setSortingOrder(kLauncherBaseSortingOrder);
            baseSprite.setColor(eng::Color::bytes(200, 205, 220));

            auto& spawner = root.AddComponent<BallSpawner>();
            // Hands over the template, not a ball: building the launcher creates no ball here.
            spawner.ball = ball;
          }};
}

eng::DottedLine::Settings GuideDotSettings() {
  eng::DottedLine::Settings s;
  s.spacing = 0.35f;
  s.dotSize = 0.12f;
  s.color = eng::Color::white();
  s.picture = "dot";
  return s;
}

}  // namespace scene
