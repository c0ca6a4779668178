// PieceTemplates: stage piece prefabs, built in code on the painted art.
#include "scene/PieceTemplates.h"

#include <vector>

#include "pieces/Batery.h"
#include "pieces/BateryLight.h"
#include "pieces/ColorBar.h"
#include "pieces/ColorBox.h"
#include "pieces/Key.h"
#include "pieces/LightEffecter.h"
#include "pieces/Lights.h"
#include "pieces/ObjectType.h"
#include "pieces/Prison.h"
#include "pieces/Star.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/BoardGeometry.h"
#include "scene/GlyphArt.h"

namespace scene {

namespace {

// Keys and cages before pairing, and a cage no key opens: plain steel.
const eng::Color kUnpairedSteel = eng::Color::bytes(190, 196, 210);

// Returns the renderer so that callers can go on to set its draw mode, size or tint, or pass it to
// addColorGlyph.
eng::SpriteRenderer& addSprite(eng::GameObject& o, const eng::PicturePtr& pic, int order) {
  auto& sprite = o.AddComponent<eng::SpriteRenderer>(pic);
  sprite.setSortingOrder(order);
  return sprite;
}

// The order of these calls fixes each child's index under the parent, and the pieces look their
// parts up by that index. Add new children after the existing ones.
eng::GameObject& addChild(eng::GameObject& parent, const char* name, const eng::PicturePtr& pic, int order) {
  eng::GameObject& child = parent.world().CreateObject(name, &parent);
  addSprite(child, pic, order);
  return child;
}

// A one-shot burst that removes itself when its last particle is gone.
eng::ParticleSettings burstSettings(const eng::PicturePtr& picture, eng::Color colour) {
  eng::ParticleSettings s;
  s.picture = picture;
  s.startColor = colour;
  s.startLifetime = 0.5f;
  s.lifetimeRandomness = 0.35f;
  s.startSpeed = 3.2f;
  s.speedRandomness = 0.6f;
  s.startSize = 0.24f;
  s.endSizeFactor = 0.2f;
  s.fadeOut = true;
  s.spread = 360.0f;
  s.shapeRadius = 0.15f;
  // 18 particles fit under the cap of 32 below; raise both together if the burst grows past it.
  s.burstCount = 18;
  s.duration = 0.5f;
  // Must stay off: destroyWhenFinished relies on the burst coming to an end.
  s.looping = false;
  s.space = eng::ParticleSpace::World;
  s.maxParticles = 32;
  s.sortingOrder = kPieceParticleSortingOrder;
  s.destroyWhenFinished = true;
  return s;
}

eng::Template burstTemplate(const char* name, const eng::PicturePtr& picture, eng::Color colour) {
  // Picture and colour are captured by value, because the builder runs later, whenever a copy is
  // made, when the arguments are gone.
  return {name, [picture, colour](eng::GameObject& root) {
            root.setLayer(eng::kLayerIgnoreRaycast);
            root.AddComponent<eng::ParticleSystem>().settings() = burstSettings(picture, colour);
          }};
}

// Bulb child 2: glow, mask and light, found by position by LightEffecter. Left shown: the bulb
// hides it when it starts, after the effecter has found its parts.
void buildLightEffect(eng::GameObject& bulb, const PieceArt& art, const eng::Template& burst) {
  eng::GameObject& effect = bulb.world().CreateObject("LightEffect", &bulb);
  // Child order and drawing order differ here: the mask is child 1 and the light child 2, yet the
  // mask draws over the light (14 against 13). Change the sorting constants to restack the layers,
  // not the order of these calls.
  addChild(effect, "Glow", art.redGlow, kBulbGlowSortingOrder);
  addChild(effect, "Mask", art.bulbMask, kBulbMaskSortingOrder);
  addChild(effect, "Light", art.bulbLight, kBulbLightSortingOrder);
  auto& effecter = effect.AddComponent<LightEffecter>();
  // The Glow child starts with the red picture; the effecter holds all three colours.
  effecter.redGlow = art.redGlow;
  effecter.yellowGlow = art.yellowGlow;
  effecter.blueGlow = art.blueGlow;
  effecter.lightParticle = burst;
}

}  // namespace

eng::Template LightParticleTemplate(const PieceArt& art) {
  return burstTemplate("LightParticle", art.spark, eng::Color::bytes(255, 248, 220));
}

eng::Template StarParticleTemplate(const PieceArt& art) {
  return burstTemplate("StarParticle", art.starSpark, eng::Color::white());
}

eng::Template BulbTemplate(const PieceArt& art) {
  // Built once outside the builder, so every bulb gets a copy of the same burst template.
  eng::Template burst = LightParticleTemplate(art);
  return {"Bulb", [art, burst](eng::GameObject& root) {
            root.setTag(board::kTagBulb);
            // Base, glass and light effect become children 0, 1 and 2. The glyph comes after them,
            // so nothing it adds to the root can shift those indices.
            addChild(root, "Base", art.bulbBase, kBulbBaseSortingOrder);
            eng::GameObject& glass = addChild(root, "Glass", art.bulbGlass, kPieceSortingOrder);
            buildLightEffect(root, art, burst);
            // The root has no sprite of its own, so the glyph is given the glass's renderer.
            addColorGlyph(root, *glass.GetComponent<eng::SpriteRenderer>(), art.glyphs.marks, 0.36f, {0, 0.02f});
            root.AddComponent<eng::BoxCollider2D>(kBulbShapeSize);
            root.AddComponent<ObjectType>(objType::star);
            root.AddComponent<Lights>();
          }};
}

eng::Template BarTemplate(const PieceArt& art) {
  return {"ColorBar", [art](eng::GameObject& root) {
            root.setTag(board::kTagReflect);
            auto& sprite = addSprite(root, art.bar, kPieceSortingOrder);
            // The picture's 19 px side borders at 200 px per unit keep each round end 0.095 units
            // wide. At the template width of 2.0 only the middle stretches, to 1.81 units.
            sprite.setDrawMode(eng::SpriteDrawMode::Sliced);
            sprite.setSize({kBarTemplateWidth, ColorBar::kHeight});
            addColorGlyph(root, sprite, art.glyphs.marks, 0.3f);
            root.AddComponent<eng::BoxCollider2D>(
                eng::Vec2{kBarTemplateWidth - ColorBar::colliderSizeDelta, ColorBar::kHeight});
            root.AddComponent<ObjectType>(objType::box);
            // The same width drives the sprite, the shape and this field, so change all three
            // together.
            root.AddComponent<ColorBar>().sizeX = kBarTemplateWidth;
          }};
}

eng::Template ColorBoxTemplate(const PieceArt& art) {
  return {"ColorBox", [art](eng::GameObject& root) {
            root.setTag(board::kTagReflect);
            auto& sprite = addSprite(root, art.colorBox, kPieceSortingOrder);
            // The height is the mean of the corners' y: (0.5 - 0.4 - 0.4) / 3 = -0.1.
            addColorGlyph(root, sprite, art.glyphs.marks, 0.32f, {0, -0.1f});  // at the triangle's centroid
            // paintColorBox shapes its picture from the same points, so an edit to kColorBoxPoints
            // moves the drawing and the shape together.
            root.AddComponent<eng::PolygonCollider2D>(std::vector<eng::Vec2>(kColorBoxPoints.begin(), kColorBoxPoints.end()));
            root.AddComponent<ObjectType>(objType::triangle);
            root.AddComponent<ColorBox>();
          }};
}

eng::Template PrisonTemplate(const PieceArt& art) {
  return {"Prison", [art](eng::GameObject& root) {
            root.setLayer(eng::kLayerIgnoreRaycast);
            auto& sprite = addSprite(root, art.cage, kCageSortingOrder);
            sprite.setColor(kUnpairedSteel);
            // The offset repeats the padlock body's centre in paintCage; move both together.
            addColorGlyph(root, sprite, art.glyphs.marks, 0.2f, {0, -0.47f});  // on the padlock
            root.AddComponent<eng::BoxCollider2D>(kCageSize);
            root.AddComponent<ObjectType>(objType::prison);
            root.AddComponent<Prison>();
          }};
}

eng::Template KeyTemplate(const PieceArt& art) {
  return {"Key", [art](eng::GameObject& root) {
            root.setLayer(eng::kLayerIgnoreRaycast);
            auto& sprite = addSprite(root, art.key, kKeySortingOrder);
            sprite.setColor(kUnpairedSteel);
            // The offset repeats the ring's centre in paintKey, not that of its hole, which lies
            // at x -0.30.
            addColorGlyph(root, sprite, art.glyphs.marks, 0.26f, {-0.28f, 0});  // on the ring
            root.AddComponent<eng::BoxCollider2D>(kKeyShapeSize);
            root.AddComponent<ObjectType>(objType::key);
            root.AddComponent<Key>();
          }};
}

eng::Template BatteryTemplate(const PieceArt& art) {
  return {"Batery", [art](eng::GameObject& root) {
            root.setLayer(eng::kLayerIgnoreRaycast);
            // First child: the battery finds its beam by position.
            eng::GameObject& beam = addChild(root, "BateryLight", art.beam, kBeamSortingOrder);
            // The beam gets the layer itself as well as the root, since it is an object with its
            // own shape.
            beam.setLayer(eng::kLayerIgnoreRaycast);
            // The terminal is painted up to y 0.52, so a beam starting at 0.48 has its lower end
            // covered by the battery, which draws above it (12 against 9).
            beam.transform().setLocalPosition(kBeamLocalPosition);
            beam.transform().setLocalScale(kBeamRestScale);
            // Shifting the box up by half its height makes it span local y 0 to 1, like the
            // picture. Scaling y then lengthens the beam away from the terminal only: a scale of
            // 20 covers 0 to 20, where a centred box would also reach back through the battery.
            beam.AddComponent<eng::BoxCollider2D>(kBeamShapeSize, eng::Vec2{0.0f, kBeamShapeSize.y / 2});
            beam.AddComponent<BateryLight>();
            // Hidden last, with its picture, shape and BateryLight already attached.
            beam.SetActive(false);

            addSprite(root, art.battery, kPieceSortingOrder);
            root.AddComponent<eng::BoxCollider2D>(kBatteryShapeSize);
            root.AddComponent<ObjectType>(objType::batery);
            root.AddComponent<Batery>();
          }};
}

eng::Template StarTemplate(const PieceArt& art) {
  eng::Template burst = StarParticleTemplate(art);
  // Unlike the other pieces, the star gets no ObjectType.
  return {"Star", [art, burst](eng::GameObject& root) {
            root.setLayer(eng::kLayerIgnoreRaycast);
            auto& sprite = addSprite(root, art.star, kPieceSortingOrder);
            addColorGlyph(root, sprite, art.glyphs.marks, 0.34f);
            // The convex hull of the star's points: a pentagon.
            std::vector<eng::Vec2> hull;
            // Only the outer tips matter, at radius 0.5 * 0.94 = 0.47 and 72 degrees apart. The
            // notches between them lie at radius 0.21, well inside the pentagon's sides, which are
            // about 0.38 from the centre. The factor 0.94 matches the outline in paintStar.
            for (int i = 0; i < 5; ++i) hull.push_back(eng::rotateDeg({0, kStarRadius * 0.94f}, i * 72.0f));
            root.AddComponent<eng::PolygonCollider2D>(hull);
            root.AddComponent<Star>().starParticle = burst;
          }};
}

PieceTemplates buildPieceTemplates() {
  // The art is local, but each template's builder captures its own copy of the struct, so the
  // picture pointers stay valid after this function returns.
  const PieceArt art = buildPieceArt();
  PieceTemplates t;
  t.bulb = BulbTemplate(art);
  t.bar = BarTemplate(art);
  t.box = ColorBoxTemplate(art);
  t.prison = PrisonTemplate(art);
  t.key = KeyTemplate(art);
  t.battery = BatteryTemplate(art);
  t.star = StarTemplate(art);
  return t;
}

}  // namespace scene
