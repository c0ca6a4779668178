// lumenshot-render-demo: draws a small demo scene headless and writes it as a PNG, to look at
// what the draw list and the software renderer make of sprites, particles, texts and masks.
//   lumenshot-render-demo OUT.png [WIDTH HEIGHT]     (default 621 x 1104)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DottedLine.h"
#include "platform/render/DrawList.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InvertedMaskImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace eng;

namespace {

// A higher order draws over a lower one: the glow uses 1 and the red bulb 2 at the same spot, so
// the bulb lies on its own halo.
SpriteRenderer& sprite(World& w, const char* name, PicturePtr pic, Vec2 at, float scale, Color c, int order = 0) {
  GameObject& o = w.CreateObject(name);
  o.transform().setLocalPosition({at, 0});
  o.transform().setLocalScale({scale, scale, 1});
  auto& sr = o.AddComponent<SpriteRenderer>(std::move(pic));
  sr.setColor(c);
  sr.setSortingOrder(order);
  return sr;
}

// Both anchors are the same point, so the size delta is the full size and the position is an
// offset from that point. An anchor of (0.5, 1) with (0, -180) sits 180 units below the middle of
// the top edge.
RectTransform& uiNode(World& w, const char* name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject& o = w.CreateObject(name, &parent);
  auto& r = o.AddComponent<RectTransform>();
  r.setAnchors(anchor, anchor);
  r.setAnchoredPosition(pos);
  r.setSizeDelta(size);
  return r;
}

// Anchors from corner to corner with a zero size delta make the label fill its parent, so the text
// follows the parent's size.
Text& label(World& w, GameObject& parent, const char* s, int size, Color c, FontStyle style = FontStyle::Bold) {
  GameObject& o = w.CreateObject("Label", &parent);
  auto& r = o.AddComponent<RectTransform>();
  r.setAnchors({0, 0}, {1, 1});
  r.setSizeDelta({0, 0});
  auto& t = o.AddComponent<Text>(s);
  t.setFontSize(size);
  t.setColor(c);
  t.setFontStyle(style);
  return t;
}

// Needs the DottedLine system in the world already, since the last lines use it without a check.
void buildBoard(World& w, PictureLibrary& lib) {
  GameObject& cam = w.CreateObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setLocalPosition({0, 0, -10});
  auto& camera = cam.AddComponent<Camera>();
  // Half the visible height, so 19.2 units show from top to bottom; at the default 621 x 1104 that
  // leaves 10.8 across, and the positions below stay inside it.
  camera.setOrthographicSize(9.6f);
  camera.setBackgroundColor(Color::bytes(55, 48, 137));

  auto bar = pictures::capsule(128, 40);
  auto& wall = sprite(w, "Bar", bar, {0, -3.2f}, 1, Color::bytes(255, 214, 64));
  // Sliced stretches the middle of the capsule and keeps its round ends in shape at 6.5 by 0.4
  // units.
  wall.setDrawMode(SpriteDrawMode::Sliced);
  wall.setSize({6.5f, 0.4f});
  sprite(w, "Glow", lib.standard("softGlow"), {-2.6f, 0.2f}, 2.4f, {1.0f, 0.3f, 0.3f, 0.8f}, 1);
  sprite(w, "BulbRed", lib.standard("circle"), {-2.6f, 0.2f}, 1.0f, Color::bytes(235, 64, 72), 2);
  sprite(w, "BulbYellow", lib.standard("circle"), {0, 0.2f}, 1.0f, Color::bytes(255, 214, 64), 2);
  sprite(w, "BulbBlue", lib.standard("ring"), {2.6f, 0.2f}, 1.0f, Color::bytes(64, 150, 255), 2);
  auto& star = sprite(w, "Star", lib.standard("star"), {0, 2.8f}, 1.4f, Color::white(), 2);
  star.transform().setLocalRotationZ(12);
  sprite(w, "Arrow", lib.standard("arrow"), {-3.0f, -5.6f}, 1.0f, {0.6f, 1.0f, 0.6f, 1}, 2)
      .transform()
      .setLocalRotationZ(-35);

  GameObject& burst = w.CreateObject("Burst");
  burst.transform().setLocalPosition({2.6f, -5.6f, 0});
  auto& ps = burst.AddComponent<ParticleSystem>();
  ps.settings().startSpeed = 3.0f;
  ps.settings().startSize = 0.45f;
  ps.settings().burstCount = 60;
  ps.settings().startLifetime = 1.2f;
  ps.settings().gravity = {0, -2.0f};
  ps.setStartColor(Color::bytes(120, 255, 200));
  ps.play();
  // This program never ticks the world, so the burst is advanced by hand. The two steps add up to
  // 0.366 s, well within the 1.2 s lifetime: at speed 3 the particles have spread about 1.1 units
  // and are still there to be drawn.
  ps.simulate(0.016f);
  ps.simulate(0.35f);

  auto* line = w.system<DottedLine>();
  line->drawSegment({0, -7.5f}, {-3.0f, -1.2f});
}

// Child nodes are placed relative to their parent, so each mask must be created before the image
// it cuts.
void buildUi(World& w, PictureLibrary& lib) {
  GameObject& canvasObj = w.CreateObject("Canvas");
  canvasObj.AddComponent<Canvas>();

  auto& title = uiNode(w, "Title", canvasObj, {0.5f, 1}, {0, -180}, {1100, 200});
  label(w, title.gameObject(), "LUMENSHOT", 150, Color::white());
  auto& caption = uiNode(w, "Caption", canvasObj, {0.5f, 1}, {0, -330}, {1100, 100});
  label(w, caption.gameObject(), "STAGE 1 - NEAR MISS !", 70, {1, 1, 1, 0.85f}, FontStyle::Normal);

  auto& btn = uiNode(w, "PlayButton", canvasObj, {0.5f, 0}, {0, 260}, {560, 190});
  auto& img = btn.gameObject().AddComponent<Image>(lib.standard("roundedRect"));
  img.setType(ImageType::Sliced);
  img.setColor(Color::bytes(255, 120, 80));
  btn.gameObject().AddComponent<Button>();
  label(w, btn.gameObject(), "PLAY", 110, Color::white());

  // A circle mask showing a checker only inside it.
  auto& maskRt = uiNode(w, "Mask", canvasObj, {0, 0.5f}, {250, -330}, {340, 340});
  auto& mask = maskRt.gameObject().AddComponent<Image>(lib.standard("circle"));
  mask.setMask(true);
  // The circle still cuts its children but is not drawn itself, so only the checker shows.
  mask.setShowMaskGraphic(false);
  // Larger than the mask and shifted off its centre. Horizontally it spans -220 to 300 against the
  // mask's -170 to 170, so the circle is filled right up to its edge.
  auto& inside = uiNode(w, "Inside", maskRt.gameObject(), {0.5f, 0.5f}, {40, 30}, {520, 520});
  inside.gameObject().AddComponent<Image>(lib.standard("checker")).setColor({0.4f, 0.9f, 1.0f, 1});

  // A star mask with an inverted image: colour everywhere in its square except the star.
  auto& hole = uiNode(w, "WipeMask", canvasObj, {1, 0.5f}, {-250, -330}, {300, 300});
  auto& holeImg = hole.gameObject().AddComponent<Image>(lib.standard("star"));
  holeImg.setMask(true);
  holeImg.setShowMaskGraphic(false);
  // Reaches 40 units past the star's 300 unit square on each side, so the colour surrounds the
  // star completely.
  auto& cover = uiNode(w, "Cover", hole.gameObject(), {0.5f, 0.5f}, {0, 0}, {380, 380});
  cover.gameObject().AddComponent<InvertedMaskImage>().setColor(Color::bytes(20, 20, 40, 230));
}

}  // namespace

// Systems go in before the scene that uses them, then the scene becomes a draw list, the list an
// image and the image a PNG. Exits with 2 for bad arguments and 1 when the file cannot be written.
int main(int argc, char** argv) {
  // Either the file alone or the file with both sizes; a width without a height is refused.
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: %s OUT.png [WIDTH HEIGHT]\n", argv[0]);
    return 2;
  }
  int width = argc == 4 ? std::atoi(argv[2]) : 621;
  int height = argc == 4 ? std::atoi(argv[3]) : 1104;
  // Also catches text that is not a number, which atoi turns into 0.
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    std::fprintf(stderr, "%s: width and height must be 1..8192\n", argv[0]);
    return 2;
  }

  World world;
  world.AddSystem(std::make_unique<Screen>(width, height));
  world.AddSystem(std::make_unique<DottedLine>());
  UiSystem::install(world);
  PictureLibrary library;
  buildBoard(world, library);
  buildUi(world, library);

  FontSet fonts;
  DrawSettings settings;
  // Must match the image size below, as the draw list is laid out for this screen; both come from
  // the same width and height.
  settings.screen = {static_cast<float>(width), static_cast<float>(height)};
  settings.fonts = &fonts;
  settings.pictures = &library;
  DrawList list;
  buildDrawList(world, settings, list);

  RgbaImage image;
  image.resize(width, height);
  SoftwareRenderer renderer;
  renderer.render(list, image);
  if (!writePng(image, argv[1])) return 1;
  std::printf("%s: %d x %d, %zu draw commands\n", argv[1], width, height, list.commands.size());
  return 0;
}
