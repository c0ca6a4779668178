// SdlRenderer: draws the backend-neutral draw list with SDL's 2D renderer, with the look of the
// software renderer: straight-alpha blending, tint, any rotation and stretch (each quad is two
// triangles through SDL_RenderGeometry), bilinear sampling of the generated pictures and the
// glyph atlases (one texture per picture, re-uploaded when its version changes).
//
// SDL has no stencil, so masks become coverage textures. Mask depth d keeps, in the alpha of
// one screen-sized target texture, the product of the mask shapes 1..d. Contents tested
// against depth d are drawn into a layer (premultiplied, since blending into a clear target
// premultiplies), the layer is multiplied by that coverage (or by one minus it, for the
// not-equal test of inverted masks) and then laid over the screen. All of that is confined to
// the pixel box of the mask's shapes: outside it the coverage is zero, so equal-tested content
// is dropped there and not-equal content is drawn straight onto the screen. A renderer without target
// textures or custom blend modes draws frames that have masks through the software renderer
// instead, so they look the same either way.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/SoftwareRenderer.h"

namespace frontend {

// Writes what the window shows as an opaque PNG (its folder made if missing); w, h get the
// picture's size. A failure is logged under `who`.
bool writeWindowShot(SDL_Renderer* sdl, const std::string& file, const char* who, int& w, int& h);

// Where a screen of that shape shows in an output: as large as fits, centred, with bars on the
// two other sides when the shapes differ (a window narrower than the game is laid out for).
SDL_Rect fitArea(int outW, int outH, eng::Vec2 screen);
// The bars' colour, the page's own backdrop.
constexpr SDL_Color kBarColour{0x1c, 0x14, 0x4a, 255};

// The commands of the frame a window shows, kept to see what a new list changes of it.
class ShownFrame {
 public:
  void keep(const eng::DrawList& list);
  void forget() { commands_.clear(); }
  // The box (the list's pixels) around everything the new list draws otherwise than the kept
  // frame, where it was and where it is; false when the lists differ in more than places,
  // sizes and colours of the same commands (or a mask's shape), or no frame is kept.
  bool changedBox(const eng::DrawList& now, eng::Vec2& lo, eng::Vec2& hi) const;

 private:
  std::vector<eng::DrawCommand> commands_;
  std::vector<uint64_t> versions_;  // each command's picture version when kept
  eng::Vec2 screen_;
  eng::Color clear_;
};

class SdlRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Draws the list into its fitArea of the output (the whole output for a list of the output's
  // shape), with bars around it. clearFirst false draws over what is there (overlays). The
  // list's pictures must still be alive.
  void draw(const eng::DrawList& list, bool clearFirst = true);
  // Draws the list again only inside the box from lo to hi (the list's pixels, widened by the
  // sampling's reach): the output must still hold the last frame, which stays outside the box.
  void drawWithin(const eng::DrawList& list, eng::Vec2 lo, eng::Vec2 hi);
  // Ends a frame: textures of pictures unused for a while are released.
  void endFrame();

  bool gpuMasks() const { return gpuMasks_; }
  // Once uploaded, a picture's pixels are released (the texture keeps the only copy), for a
  // front-end that never draws through the software renderer. A picture whose pixels were
  // released keeps its texture while it lives.
  void setReleasePixels(bool on) { releasePixels_ = on; }
  // Every frame through the software renderer (--software, or to compare).
  void setSoftwareOnly(bool on) { softwareOnly_ = on; }
  bool softwareOnly() const { return softwareOnly_; }
  size_t textureCount() const { return cache_.size(); }
  // Pixels the last frame cleared, cut or laid over in the mask and layer targets: the cost
  // of its masks, which grows with the masks' boxes, not the screen.
  uint64_t maskPixels() const { return maskPixels_; }

 private:
  struct Cached {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0, height = 0;
    uint64_t lastFrame = 0;
    std::weak_ptr<const eng::Picture> owner;  // set when its pixels were released
  };
  struct Group {
    eng::StencilTest test = eng::StencilTest::Always;
    int ref = 0;
    bool operator==(const Group&) const = default;
  };

  bool probeGpuMasks();
  SDL_Texture* textureOf(const eng::Picture* picture);
  void upload(SDL_Texture* texture, const eng::Picture& picture, Cached& cached);
  bool ensureTargets(int depth);
  void drawGpu(const eng::DrawList& list);
  void walk(const eng::DrawList& list);
  bool targetsOn() const;
  bool screenOn() const;
  void drawSoftware(const eng::DrawList& list);
  void addQuad(SDL_Texture* texture, const eng::DrawQuad& q, SDL_Color color);
  void flushBatch();
  void content(const eng::DrawCommand& c);
  struct Deferred {
    SDL_Texture* texture;
    eng::DrawQuad quad;
    SDL_Color color;
  };
  SDL_Rect boxOf(const eng::DrawList& list, size_t first, int depth) const;
  void clearRect(const SDL_Rect& box);
  void beginGroup(Group g);
  void endGroup();
  void beginMask(const eng::DrawList& list, size_t first, int depth);
  void finishMask();
  void setTarget(SDL_Texture* target);

  SDL_Renderer* r_;
  bool gpuMasks_ = false;
  bool softwareOnly_ = false;
  bool releasePixels_ = false;
  std::vector<uint8_t> expand_;  // an alpha-only picture widened to RGBA for upload
  uint64_t frame_ = 0;
  int outW_ = 0, outH_ = 0;
  float sx_ = 1, sy_ = 1;
  SDL_Rect area_{0, 0, 0, 0};
  // What of the window this frame may touch: the game's area, or less for drawWithin.
  SDL_Rect screenClip_{0, 0, 0, 0};
  bool clipped_ = false;  // screenClip_ is less than the whole output
  const eng::Vec2* within_ = nullptr;  // lo, hi of drawWithin while it draws
  std::unordered_map<uint32_t, Cached> cache_;

  // One batch: consecutive quads of one texture into one target.
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
  SDL_Texture* batchTexture_ = nullptr;
  SDL_Texture* target_ = nullptr;

  // Masks: coverage per depth (index = depth), the layer, and the state of the walk.
  std::vector<SDL_Texture*> masks_;
  SDL_Texture* layer_ = nullptr;
  int targetW_ = 0, targetH_ = 0;
  Group group_;
  int buildingMask_ = 0;  // depth whose coverage is being drawn; 0 none
  std::vector<const eng::DrawCommand*> shownMasks_;  // mask graphics to draw once built
  std::vector<SDL_Rect> maskBoxes_;  // per depth: where its coverage may be non-zero
  std::vector<Deferred> outside_;   // not-equal content, drawn around the box at the group's end
  uint64_t maskPixels_ = 0;
  // A walk only counts the fills of each target, fills the mask and layer targets, draws the
  // screen, or does it all in order.
  enum class Phase { Count, Targets, Screen, All };
  Phase phase_ = Phase::All;
  std::vector<int> builds_;  // per depth, in the counting walk
  int layerFills_ = 0;
  SDL_BlendMode premultipliedOver_{}, multiplyAlpha_{}, multiplyInverseAlpha_{};

  // Software path.
  eng::SoftwareRenderer software_;
  eng::RgbaImage image_;
  SDL_Texture* frameTexture_ = nullptr;
  int frameW_ = 0, frameH_ = 0;
};

}  // namespace frontend
