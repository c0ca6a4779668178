/*
 * Gathers the templates for the launcher, the pieces and the hint arrow. The piece templates are
 * made from one set of art built per call, while the launcher gets ball art of its own. The hint
 * arrow is defined here, as a name and a function that fills the root object it is given.
 */
#include "scene/BoardTemplates.h"

#include "platform/render/Picture.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/BallTemplates.h"
#include "scene/PieceArt.h"
#include "scene/PieceTemplates.h"
#include "screens/HintArrow.h"

namespace scene {
namespace {

constexpr int kHintArrowSortingOrder = 28;  // over the pieces, under the ball
const eng::Color kHintArrowColor = eng::Color::bytes(255, 236, 140, 230);

// The arrow's tail sits at the object's origin so it starts at the waiting ball.
eng::Template HintArrowTemplate() {
  auto art = eng::pictures::arrow(96, 128);
  art->pixelsPerUnit = 100.0f;
  // The picture is captured by value, so it stays alive as long as the template does and is shared
  // by its arrows.
  return {"HintArrow", [art](eng::GameObject& root) {
            eng::GameObject& picture = root.world().CreateObject("Arrow", &root);
            // At 100 pixels per unit the picture is 1.28 units tall, so 0.64 is half its height
            // and 0.35 is extra distance from the origin. The picture is a child, so turning the
            // root swings it around that origin.
            picture.transform().setLocalPosition({0, 0.64f + 0.35f, 0});
            auto& sprite = picture.AddComponent<eng::SpriteRenderer>(art);
            sprite.setColor(kHintArrowColor);
            sprite.setSortingOrder(kHintArrowSortingOrder);
            root.AddComponent<HintArrow>();
          }};
}

}  // namespace

BoardTemplates buildBoardTemplates() {
  const PieceArt pieces = buildPieceArt();
  BoardTemplates t;
  t.launcher = LauncherTemplate(buildBallArt());
  t.bulb = BulbTemplate(pieces);
  t.bar = BarTemplate(pieces);
  t.box = ColorBoxTemplate(pieces);
  t.prison = PrisonTemplate(pieces);
  t.key = KeyTemplate(pieces);
  t.battery = BatteryTemplate(pieces);
  t.arrow = HintArrowTemplate();
  return t;
}

}  // namespace scene
