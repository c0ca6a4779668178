// DrawList: one pure pass from the scene to an ordered list of textured quads, independent of
// any window library. Order: the camera's background, world sprites and particles through the
// camera (by sorting order, then farther z first, then hierarchy order), then each canvas
// (by sorting order) in hierarchy order: images, texts, texture images, mask stencil pushes and
// pops. A backend draws the commands in order with straight-alpha blending and an 8-bit stencil.
// Coordinates are raster pixels: origin at the top-left of the screen, y down.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Font.h"
#include "platform/render/Picture.h"

namespace eng {

class World;
class GameObject;
class Camera;
class PictureLibrary;

enum class DrawKind : uint8_t { Sprite, Particle, Dot, Image, Glyph, Texture, MaskPush, MaskPop };
enum class DrawPass : uint8_t { World, Canvas };
enum class StencilTest : uint8_t { Always, Equal, NotEqual };

// A parallelogram: the picture's UV (u0,v0) lands at origin, u runs along axisU, v along axisV.
struct DrawQuad {
  Vec2 origin, axisU, axisV;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v0 is the picture's top row side
  Vec2 corner(float s, float t) const { return origin + axisU * s + axisV * t; }
};

struct DrawCommand {
  DrawKind kind = DrawKind::Sprite;
  DrawPass pass = DrawPass::World;
  const Picture* picture = nullptr;  // nullptr: a solid quad of `color`
  uint32_t pictureId = 0;            // 0 with no picture
  DrawQuad quad;
  Color color;
  // Stencil: the pixel is touched only where the test against stencilRef passes; when
  // writesStencil, passing pixels of the picture's shape (alpha > 0) get stencilWrite.
  StencilTest test = StencilTest::Always;
  uint8_t stencilRef = 0;
  bool writesStencil = false;
  uint8_t stencilWrite = 0;
  bool writesColor = true;
  int64_t sortKey = 0;                 // increasing along the list
  const GameObject* object = nullptr;  // the source, for tools and tests
};

// A world-pass entry waiting to be sorted (kept in the list so its buffer is reused).
struct DrawItemRef {
  const void* component;
  int order;
  float z;
  uint32_t seq;  // hierarchy order, the last tie-break
  bool particles;
};

struct DrawList {
  Vec2 screen{1242, 2208};
  Color clearColor = Color::black();
  std::vector<DrawCommand> commands;
  int maxStencilDepth = 0;
  void clear() {
    commands.clear();
    maxStencilDepth = 0;
  }
  // Scratch space of the builder.
  std::vector<DrawItemRef> items;
  std::vector<const class Canvas*> canvases;
  TextLayout text;
};

struct DrawSettings {
  Vec2 screen{1242, 2208};
  const Camera* camera = nullptr;    // nullptr: Camera::main
  FontSet* fonts = nullptr;          // nullptr: texts are skipped
  PictureLibrary* pictures = nullptr;  // dots and default particles ("dot", "softGlow");
                                       // without it they are solid squares
};

// Fills `out` (clearing it first; its buffers are reused). Pictures are referenced, not owned:
// draw the list before the scene drops them.
void buildDrawList(const World& world, const DrawSettings& settings, DrawList& out);

// A fingerprint of what the list puts on screen (size, clear colour, every command's picture and
// its version, quad, colour and stencil use): equal prints draw the same pixels, so a front-end
// can keep the last frame instead of drawing it again.
uint64_t drawListPrint(const DrawList& list);

}  // namespace eng
