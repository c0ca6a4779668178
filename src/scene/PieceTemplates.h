// PieceTemplates: the templates (prefabs) of every stage piece, their particle bursts, and the
// sizes their shapes are laid out with. The builder places copies of them; the pieces find their
// parts by child position, so the child order here is part of each piece's contract.
//
//   bulb     tag "STAR", box shape; children: base, glass, light effect (glow, mask, light)
//   bar      tag "box", stretchable picture, box shape 0.15 narrower than the picture
//   box      tag "box", rounded triangle with a triangle shape
//   prison   cage; key; battery (beam as its first child, hidden)
// Prisons, keys, batteries and beams sit on the layer ray queries ignore: paths cross them and
// the ball touches them on its way. Bars, boxes and bulbs reflect paths.
#pragma once
#include <array>

#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "scene/PieceArt.h"

namespace scene {

// Drawing order of the board's pieces, all below the launcher and the balls.
constexpr int kBeamSortingOrder = 9;
constexpr int kBulbGlowSortingOrder = 10;
constexpr int kBulbBaseSortingOrder = 11;
constexpr int kPieceSortingOrder = 12;  // glass, bars, boxes, batteries, stars
constexpr int kBulbLightSortingOrder = 13;
constexpr int kBulbMaskSortingOrder = 14;
constexpr int kKeySortingOrder = 15;
constexpr int kCageSortingOrder = 16;
constexpr int kPieceParticleSortingOrder = 25;

// Shapes, in the piece's local units.
constexpr eng::Vec2 kBulbShapeSize{0.84f, 0.84f};  // around the globe; origin at its centre
constexpr float kBarTemplateWidth = 2.0f;          // a bar the builder never sizes
constexpr eng::Vec2 kCageSize{1.2f, 1.3f};         // covers a bulb placed at the same spot
constexpr eng::Vec2 kKeyShapeSize{0.95f, 0.45f};
constexpr eng::Vec2 kBatteryShapeSize{0.6f, 1.0f};
constexpr std::array<eng::Vec2, 3> kColorBoxPoints{{{0.0f, 0.5f}, {-0.52f, -0.4f}, {0.52f, -0.4f}}};
constexpr float kStarRadius = 0.5f;

// The beam grows from the battery's terminal along its local y: its picture and shape are one
// unit long above its origin, so a y scale of 20 reaches 20 units.
constexpr eng::Vec3 kBeamLocalPosition{0.0f, 0.48f, 0.0f};
constexpr eng::Vec3 kBeamRestScale{0.5f, 0.05f, 1.0f};
constexpr float kBeamPictureWidth = 0.5f;
constexpr eng::Vec2 kBeamShapeSize{0.3f, 1.0f};

eng::Template LightParticleTemplate(const PieceArt& art);
eng::Template StarParticleTemplate(const PieceArt& art);

eng::Template BulbTemplate(const PieceArt& art);
eng::Template BarTemplate(const PieceArt& art);
eng::Template ColorBoxTemplate(const PieceArt& art);
eng::Template PrisonTemplate(const PieceArt& art);
eng::Template KeyTemplate(const PieceArt& art);
eng::Template BatteryTemplate(const PieceArt& art);
// The spinning star of the scene stage (never placed from a stage document).
eng::Template StarTemplate(const PieceArt& art);

struct PieceTemplates {
  eng::Template bulb, bar, box, prison, key, battery, star;
};
// Paints the art once and builds every piece template on it.
PieceTemplates buildPieceTemplates();

}  // namespace scene
