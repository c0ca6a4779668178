#include "app/frontend/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <filesystem>

#include "platform/engine/Log.h"

namespace frontend {

namespace {

constexpr uint64_t kEvictAfterFrames = 300;  // a picture unseen for five seconds lets go of its texture
constexpr uint64_t kEvictEvery = 60;
constexpr size_t kExpandBytes = 256 << 10;  // the band an alpha-only picture is widened in

// Clamped first, so the cast cannot overflow, then rounded to nearest: 0.5 gives 127.5 + 0.5 =
// 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(eng::clamp01(v) * 255.0f + 0.5f); }

SDL_Color colorOf(eng::Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

// The software renderer quantises the tint alpha to 1/256 steps: below half a step nothing
// is drawn, and a mask writes nothing either.
bool alphaDraws(float a) { return static_cast<int>(eng::clamp01(a) * 256.0f + 0.5f) > 0; }

// The same factors serve colour and alpha, so premultiplied colour stays in step with its alpha
// when a layer is cut.
SDL_BlendMode compose(SDL_BlendFactor src, SDL_BlendFactor dst) {
  return SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, src, dst, SDL_BLENDOPERATION_ADD);
}

bool empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

int64_t area(const SDL_Rect& r) { return empty(r) ? 0 : static_cast<int64_t>(r.w) * r.h; }

SDL_Texture* makeTarget(SDL_Renderer* r, int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  // Targets have the output's size and are copied one to one, so filtering would have nothing to
  // add.
  if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  return t;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : r_(renderer) {
  // The layer's colours already contain their alpha, hence source factor ONE. The two multiply
  // modes ignore the source's colour and scale what is in the target: a layer alpha of 0.8 under
  // coverage 0.25 becomes 0.2 with multiplyAlpha_ and 0.6 with multiplyInverseAlpha_.
  premultipliedOver_ = compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
  multiplyAlpha_ = compose(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA);
  multiplyInverseAlpha_ = compose(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  gpuMasks_ = probeGpuMasks();
  if (!gpuMasks_) eng::log::info("frontend: this renderer cannot draw masks itself; frames with masks are drawn in software");
  verts_.reserve(4096);
  indices_.reserve(6144);
}

// Frees the textures but not r_, which belongs to the caller. SDL_DestroyRenderer frees a
// renderer's textures as well, so this object has to go before the renderer does.
SdlRenderer::~SdlRenderer() {
  for (auto& [id, c] : cache_) SDL_DestroyTexture(c.texture);
  for (SDL_Texture* m : masks_)
    if (m) SDL_DestroyTexture(m);
  if (layer_) SDL_DestroyTexture(layer_);
  if (frameTexture_) SDL_DestroyTexture(frameTexture_);
}

// Target textures and the three custom blend modes, or nothing.
bool SdlRenderer::probeGpuMasks() {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r_, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) return false;
  // Composing a blend mode only packs its factors into a value; whether the renderer supports it
  // shows when it is set on a texture, so a small one is made to try all three.
  SDL_Texture* t = makeTarget(r_, 4, 4);
  if (!t) return false;
  bool ok = SDL_SetTextureBlendMode(t, premultipliedOver_) == 0 && SDL_SetTextureBlendMode(t, multiplyAlpha_) == 0 &&
            SDL_SetTextureBlendMode(t, multiplyInverseAlpha_) == 0;
  SDL_DestroyTexture(t);
  return ok;
}

// Gives the picture's up-to-date texture and marks it used in this frame, which holds off
// eviction. Null means no picture, released pixels with no texture here, or a texture that could
// not be made.
SDL_Texture* SdlRenderer::textureOf(const eng::Picture* pic) {
  if (!pic) return nullptr;
  auto it = cache_.find(pic->id());
  if (it != cache_.end() && it->second.width == pic->width() && it->second.height == pic->height()) {
    Cached& c = it->second;
    if (c.version != pic->version()) upload(c.texture, *pic, c);
    c.lastFrame = frame_;
    return c.texture;
  }
  if (it != cache_.end()) {  // resized (a grown atlas): a new texture
    SDL_DestroyTexture(it->second.texture);
    cache_.erase(it);
  }
  if (pic->pixelsReleased()) return nullptr;  // its texture was another renderer's
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pic->width(), pic->height());
  if (!t) {
    eng::log::error("frontend: no texture for picture '", pic->name(), "' (", pic->width(), " x ", pic->height(),
               "): ", SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  // Version 0 is a placeholder that upload() overwrites at once; the owner stays empty until
  // upload() releases the pixels.
  Cached& c = cache_.emplace(pic->id(), Cached{t, 0, pic->width(), pic->height(), frame_, {}}).first->second;
  upload(t, *pic, c);
  return t;
}

void SdlRenderer::upload(SDL_Texture* texture, const eng::Picture& pic, Cached& c) {
  // Noted even when there are no pixels to send, so that textureOf() does not come back here for
  // the same version.
  c.version = pic.version();
  if (pic.pixelsReleased()) return;  // nothing new was written
  const int w = pic.width(), h = pic.height();
  if (pic.format() == eng::PixelFormat::Rgba8) {
    SDL_UpdateTexture(texture, nullptr, pic.pixels().data(), w * 4);
  } else {
    // Widened to white RGBA a band of rows at a time, so a big atlas never exists twice.
    const int rows = std::max(1, static_cast<int>(kExpandBytes / (static_cast<size_t>(w) * 4)));
    // One band's worth, reused between uploads. A picture 1024 wide takes 4096 bytes a row, so a
    // band has 262144 / 4096 = 64 rows, and a height of 100 goes up as 64 and then 36.
    expand_.resize(static_cast<size_t>(std::min(rows, h)) * w * 4);
    const uint8_t* a = pic.pixels().data();
    for (int y0 = 0; y0 < h; y0 += rows) {
      const int n = std::min(rows, h - y0);
      const size_t count = static_cast<size_t>(n) * w;
      const uint8_t* from = a + static_cast<size_t>(y0) * w;
      for (size_t i = 0; i < count; ++i) {
        uint8_t* o = &expand_[i * 4];
        o[0] = o[1] = o[2] = 255, o[3] = from[i];
      }
      SDL_Rect band{0, y0, w, n};
      SDL_UpdateTexture(texture, &band, expand_.data(), w * 4);
    }
  }
  // Only a picture something owns can be kept alive to: its texture then stays while it lives.
  if (!releasePixels_ || pic.keepPixels) return;
  std::weak_ptr<const eng::Picture> owner = pic.weak_from_this();
  // A picture that no shared_ptr owns gives an expired weak_ptr. Its end could not be noticed
  // later, so it keeps its pixels and its texture is evicted by age alone.
  if (owner.expired()) return;
  c.owner = std::move(owner);
  pic.releasePixels();
}

void SdlRenderer::endFrame() {
  ++frame_;
  if (frame_ % kEvictEvery != 0) return;
  for (auto it = cache_.begin(); it != cache_.end();) {
    const Cached& c = it->second;
    // Evicting this texture would lose the image for good. Once the picture dies the owner
    // expires, and the texture ages like the others.
    bool onlyCopy = !c.owner.expired();  // a live picture whose pixels were released
    // A texture last used in frame 10 is due after frame 310, but the scan runs each 60 frames, so
    // it goes at 360.
    if (c.lastFrame + kEvictAfterFrames < frame_ && !onlyCopy) {
      SDL_DestroyTexture(c.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Rect fitArea(int outW, int outH, eng::Vec2 screen) {
  if (outW <= 0 || outH <= 0 || screen.x < 1 || screen.y < 1) return {0, 0, std::max(outW, 0), std::max(outH, 0)};
  const double scale = std::min(outW / static_cast<double>(screen.x), outH / static_cast<double>(screen.y));
  const int w = std::clamp(static_cast<int>(std::lround(screen.x * scale)), 1, outW);
  const int h = std::clamp(static_cast<int>(std::lround(screen.y * scale)), 1, outH);
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

void SdlRenderer::draw(const eng::DrawList& list, bool clearFirst) {
  if (SDL_GetRendererOutputSize(r_, &outW_, &outH_) != 0 || outW_ <= 0 || outH_ <= 0) return;
  area_ = fitArea(outW_, outH_, list.screen);
  sx_ = area_.w / std::max(list.screen.x, 1.0f);
  sy_ = area_.h / std::max(list.screen.y, 1.0f);
  const bool barred = area_.w != outW_ || area_.h != outH_;
  screenClip_ = area_;
  clipped_ = barred;
  if (within_) {
    constexpr int kReach = 2;  // output pixels a quad's filtered edge may spill
    const int x0 = area_.x + static_cast<int>(std::floor(within_[0].x * sx_)) - kReach;
    const int y0 = area_.y + static_cast<int>(std::floor(within_[0].y * sy_)) - kReach;
    const int x1 = area_.x + static_cast<int>(std::ceil(within_[1].x * sx_)) + kReach;
    const int y1 = area_.y + static_cast<int>(std::ceil(within_[1].y * sy_)) + kReach;
    const SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
    if (!SDL_IntersectRect(&box, &area_, &screenClip_)) return;
    clipped_ = true;
  }
  setTarget(nullptr);
  if (clearFirst && within_) {
    const SDL_Color bg = colorOf(list.clearColor);
    SDL_RenderSetClipRect(r_, &screenClip_);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderFillRect(r_, &screenClip_);
  } else if (clearFirst) {
    SDL_Color bg = colorOf(list.clearColor);
    if (barred) {
      SDL_SetRenderDrawColor(r_, kBarColour.r, kBarColour.g, kBarColour.b, kBarColour.a);
      SDL_RenderClear(r_);
      SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, bg.a);
      SDL_RenderFillRect(r_, &area_);
    } else {
      SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, bg.a);
      SDL_RenderClear(r_);
    }
  }
  // Texture targets keep their own clip; the window's holds while they are drawn into.
  if (clipped_) SDL_RenderSetClipRect(r_, &screenClip_);
  const bool software = softwareOnly_ || (list.maxStencilDepth > 0 && !gpuMasks_);
  if ((software && clearFirst) || (list.maxStencilDepth > 0 && !ensureTargets(list.maxStencilDepth))) drawSoftware(list);
  else drawGpu(list);
  if (clipped_) {
    setTarget(nullptr);
    SDL_RenderSetClipRect(r_, nullptr);
  }
}

void ShownFrame::keep(const eng::DrawList& list) {
  commands_ = list.commands;
  versions_.resize(commands_.size());
  for (size_t i = 0; i < commands_.size(); ++i) versions_[i] = commands_[i].picture ? commands_[i].picture->version() : 0;
  screen_ = list.screen;
  clear_ = list.clearColor;
}

bool ShownFrame::changedBox(const eng::DrawList& now, eng::Vec2& lo, eng::Vec2& hi) const {
  if (commands_.empty() || screen_ != now.screen || clear_ != now.clearColor) return false;
  lo = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  hi = {-lo.x, -lo.y};
  auto grow = [&](const eng::DrawQuad& q) {
    for (eng::Vec2 p : {q.corner(0, 0), q.corner(1, 0), q.corner(0, 1), q.corner(1, 1)}) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  };
  // Picture pointers are only compared, never followed: the kept one may be gone.
  auto sameKind = [](const eng::DrawCommand& a, const eng::DrawCommand& b) {
    return a.kind == b.kind && a.pass == b.pass && a.picture == b.picture && a.pictureId == b.pictureId &&
           a.test == b.test && a.stencilRef == b.stencilRef && a.writesStencil == b.writesStencil &&
           a.stencilWrite == b.stencilWrite && a.writesColor == b.writesColor;
  };
  auto sameLook = [&](size_t i, const eng::DrawCommand& b) {
    const eng::DrawCommand& a = commands_[i];
    const eng::DrawQuad &p = a.quad, &q = b.quad;
    return sameKind(a, b) && p.origin == q.origin && p.axisU == q.axisU && p.axisV == q.axisV && p.u0 == q.u0 &&
           p.v0 == q.v0 && p.u1 == q.u1 && p.v1 == q.v1 && a.color == b.color &&
           versions_[i] == (b.picture ? b.picture->version() : 0);
  };
  auto isMask = [](const eng::DrawCommand& c) {
    return c.kind == eng::DrawKind::MaskPush || c.kind == eng::DrawKind::MaskPop;
  };
  const size_t n = commands_.size(), m = now.commands.size();
  // The same commands, some moved or recoloured: each one's old and new place.
  bool sameCommands = n == m;
  for (size_t i = 0; sameCommands && i < n; ++i) sameCommands = sameKind(commands_[i], now.commands[i]);
  if (sameCommands) {
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
      if (sameLook(i, now.commands[i])) continue;
      if (isMask(commands_[i])) return false;
      grow(commands_[i].quad);
      grow(now.commands[i].quad);
      any = true;
    }
    return any;
  }
  // Commands come or go (a burst of particles): what lies between the unchanged start and end
  // of the lists, old and new, unless a mask begins or ends in there.
  size_t head = 0, tail = 0;
  while (head < std::min(n, m) && sameLook(head, now.commands[head])) ++head;
  while (tail < std::min(n, m) - head && sameLook(n - 1 - tail, now.commands[m - 1 - tail])) ++tail;
  for (size_t i = head; i < n - tail; ++i) {
    if (isMask(commands_[i])) return false;
    grow(commands_[i].quad);
  }
  for (size_t i = head; i < m - tail; ++i) {
    if (isMask(now.commands[i])) return false;
    grow(now.commands[i].quad);
  }
  return head < n - tail || head < m - tail;
}

void SdlRenderer::drawWithin(const eng::DrawList& list, eng::Vec2 lo, eng::Vec2 hi) {
  const eng::Vec2 box[2] = {lo, hi};
  within_ = box;
  draw(list);
  within_ = nullptr;
}

// ---------------------------------------------------------------- software path

void SdlRenderer::drawSoftware(const eng::DrawList& list) {
  const int w = area_.w, h = area_.h;
  if (image_.width != w || image_.height != h) image_.resize(w, h);
  software_.render(list, image_);
  if (!frameTexture_ || frameW_ != w || frameH_ != h) {
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    frameTexture_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    frameW_ = w, frameH_ = h;
    if (!frameTexture_) {
      eng::log::error("frontend: no frame texture: ", SDL_GetError());
      return;
    }
    SDL_SetTextureBlendMode(frameTexture_, SDL_BLENDMODE_NONE);
  }
  SDL_UpdateTexture(frameTexture_, nullptr, image_.pixels.data(), w * 4);
  setTarget(nullptr);
  SDL_RenderCopy(r_, frameTexture_, nullptr, &area_);
}

// ---------------------------------------------------------------- GPU path

bool SdlRenderer::ensureTargets(int depth) {
  // Coverage and layer must match the output pixel for pixel, so a new size drops them all and
  // they are made again as needed.
  if (targetW_ != outW_ || targetH_ != outH_) {
    for (SDL_Texture*& m : masks_)
      if (m) SDL_DestroyTexture(m), m = nullptr;
    if (layer_) SDL_DestroyTexture(layer_), layer_ = nullptr;
    targetW_ = outW_, targetH_ = outH_;
  }
  if (!layer_ && !(layer_ = makeTarget(r_, outW_, outH_))) {
    eng::log::error("frontend: no layer texture for masks: ", SDL_GetError());
    return false;
  }
  // Indexed by depth, so depth 2 needs three entries; entry 0 stays null because depth 0 means no
  // mask.
  if (masks_.size() < static_cast<size_t>(depth) + 1) masks_.resize(static_cast<size_t>(depth) + 1, nullptr);
  for (int d = 1; d <= depth; ++d)
    if (!masks_[d] && !(masks_[d] = makeTarget(r_, outW_, outH_))) {
      eng::log::error("frontend: no mask texture: ", SDL_GetError());
      return false;
    }
  return true;
}

// Batched quads belong to the target they were added under, so a switch flushes them first;
// anything else drawn straight through SDL must flush them too.
void SdlRenderer::setTarget(SDL_Texture* target) {
  if (target == target_ || phase_ == Phase::Count || (phase_ == Phase::Targets && !target)) return;
  flushBatch();
  SDL_SetRenderTarget(r_, target);
  // Each target is clipped anew by whoever draws into it; the window keeps its bars clear.
  SDL_RenderSetClipRect(r_, !target && clipped_ ? &screenClip_ : nullptr);
  target_ = target;
}

bool SdlRenderer::targetsOn() const { return phase_ == Phase::All || phase_ == Phase::Targets; }
bool SdlRenderer::screenOn() const { return phase_ == Phase::All || phase_ == Phase::Screen; }

void SdlRenderer::clearRect(const SDL_Rect& box) {
  if (empty(box) || phase_ == Phase::Count) return;
  flushBatch();
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
  SDL_RenderFillRect(r_, &box);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  maskPixels_ += area(box);
}

// The pixels the shapes pushed at `depth` from command `first` on can cover, within the box of
// the mask they lie in. A pixel of margin keeps the edge of a bilinear shape inside.
SDL_Rect SdlRenderer::boxOf(const eng::DrawList& list, size_t first, int depth) const {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (size_t i = first; i < list.commands.size(); ++i) {
    const eng::DrawCommand& c = list.commands[i];
    if (c.picture && (c.picture->width() == 0 || c.picture->height() == 0)) continue;
    if (!c.writesColor && !c.writesStencil) continue;
    if (!c.writesStencil || c.stencilWrite != c.stencilRef + 1 || c.stencilWrite != depth) break;
    if (!alphaDraws(c.color.a)) continue;
    for (float u : {0.0f, 1.0f})
      for (float v : {0.0f, 1.0f}) {
        eng::Vec2 p = c.quad.corner(u, v);
        const float x = area_.x + p.x * sx_, y = area_.y + p.y * sy_;  // as addQuad places it
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  }
  if (x0 > x1) return {0, 0, 0, 0};
  const int l = static_cast<int>(std::clamp(std::floor(x0) - 1, 0.0f, static_cast<float>(outW_)));
  const int t = static_cast<int>(std::clamp(std::floor(y0) - 1, 0.0f, static_cast<float>(outH_)));
  const int r = static_cast<int>(std::clamp(std::ceil(x1) + 1, 0.0f, static_cast<float>(outW_)));
  const int b = static_cast<int>(std::clamp(std::ceil(y1) + 1, 0.0f, static_cast<float>(outH_)));
  SDL_Rect box{l, t, r - l, b - t};
  if (depth >= 2 && depth - 1 < static_cast<int>(maskBoxes_.size())) {
    SDL_Rect within{};
    if (!SDL_IntersectRect(&box, &maskBoxes_[depth - 1], &within)) return {0, 0, 0, 0};
    box = within;
  }
  return box;
}

void SdlRenderer::addQuad(SDL_Texture* texture, const eng::DrawQuad& q, SDL_Color color) {
  if (texture != batchTexture_) flushBatch();
  batchTexture_ = texture;
  const int base = static_cast<int>(verts_.size());
  const float st[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (const auto& c : st) {
    eng::Vec2 p = q.corner(c[0], c[1]);
    SDL_Vertex v;
    v.position = {area_.x + p.x * sx_, area_.y + p.y * sy_};
    v.color = color;
    v.tex_coord = {q.u0 + (q.u1 - q.u0) * c[0], q.v0 + (q.v1 - q.v0) * c[1]};
    verts_.push_back(v);
  }
  for (int i : {0, 1, 2, 1, 3, 2}) indices_.push_back(base + i);
}

void SdlRenderer::flushBatch() {
  if (verts_.empty()) return;
  SDL_RenderGeometry(r_, batchTexture_, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
  verts_.clear();
  indices_.clear();
}

// A GL driver that rasterises later (llvmpipe) waits for everything queued before a target it
// samples: a layer cut after the screen was drawn waits for the whole screen. So when every
// mask and layer target is filled once only, they are all filled first and the screen drawn
// after; otherwise the frame is drawn in one walk.
void SdlRenderer::drawGpu(const eng::DrawList& list) {
  maskPixels_ = 0;
  phase_ = Phase::Count;
  builds_.assign(masks_.size(), 0);
  layerFills_ = 0;
  walk(list);
  const bool once = layerFills_ <= 1 && std::all_of(builds_.begin(), builds_.end(), [](int n) { return n <= 1; });
  if (once && (layerFills_ > 0 || std::any_of(builds_.begin(), builds_.end(), [](int n) { return n > 0; }))) {
    phase_ = Phase::Targets;
    walk(list);
    phase_ = Phase::Screen;
    walk(list);
  } else {
    phase_ = Phase::All;
    walk(list);
  }
  phase_ = Phase::All;
}

void SdlRenderer::walk(const eng::DrawList& list) {
  setTarget(nullptr);
  group_ = {};
  buildingMask_ = 0;
  shownMasks_.clear();
  outside_.clear();
  maskBoxes_.assign(masks_.size(), SDL_Rect{0, 0, 0, 0});
  for (size_t i = 0; i < list.commands.size(); ++i) {
    const eng::DrawCommand& c = list.commands[i];
    if (c.picture && (c.picture->width() == 0 || c.picture->height() == 0)) continue;
    if (!c.writesColor && !c.writesStencil) continue;
    if (!c.writesStencil) {
      finishMask();
      content(c);
      continue;
    }
    if (c.stencilWrite == c.stencilRef + 1) {  // a mask's shape, pushed
      if (buildingMask_ != c.stencilWrite) {
        finishMask();
        beginMask(list, i, c.stencilWrite);
      }
      if (targetsOn() && buildingMask_ == c.stencilWrite && !empty(maskBoxes_[buildingMask_]) && alphaDraws(c.color.a))
        addQuad(textureOf(c.picture), c.quad, SDL_Color{255, 255, 255, 255});
      if (c.writesColor) shownMasks_.push_back(&c);
    } else {
      finishMask();  // popped: the coverage of the depth below is still there
    }
  }
  finishMask();
  endGroup();
  flushBatch();
}

void SdlRenderer::content(const eng::DrawCommand& c) {
  if (!alphaDraws(c.color.a)) return;
  Group g{c.test, c.stencilRef};
  if (c.test == eng::StencilTest::Equal && c.stencilRef == 0) g = {};  // outside any mask: always
  if (c.test == eng::StencilTest::NotEqual && c.stencilRef == 0) return;  // never passes
  if (g.test != eng::StencilTest::Always && (g.ref >= static_cast<int>(masks_.size()) || !masks_[g.ref])) return;
  if (!(g == group_)) {
    endGroup();
    beginGroup(g);
  }
  if (phase_ == Phase::Count) return;
  const bool masked = g.test != eng::StencilTest::Always;
  if (masked ? !targetsOn() && g.test != eng::StencilTest::NotEqual : !screenOn()) return;
  SDL_Texture* t = textureOf(c.picture);
  if (c.picture && !t) return;
  if (g.test == eng::StencilTest::NotEqual && screenOn()) outside_.push_back({t, c.quad, colorOf(c.color)});
  if (masked && (!targetsOn() || empty(maskBoxes_[g.ref]))) return;
  addQuad(t, c.quad, colorOf(c.color));
}

void SdlRenderer::beginGroup(Group g) {
  group_ = g;
  if (g.test == eng::StencilTest::Always) return setTarget(nullptr);
  if (phase_ == Phase::Count) ++layerFills_;
  if (!targetsOn()) return;
  const SDL_Rect& box = maskBoxes_[g.ref];
  setTarget(layer_);
  if (empty(box)) return;
  clearRect(box);
  SDL_RenderSetClipRect(r_, &box);
}

// A masked layer is cut by its coverage and laid over the screen.
void SdlRenderer::endGroup() {
  if (group_.test == eng::StencilTest::Always) return;
  flushBatch();  // the layer's quads go before the cut
  const SDL_Rect box = maskBoxes_[group_.ref];
  if (!empty(box) && targetsOn()) {
    setTarget(layer_);
    SDL_Texture* mask = masks_[group_.ref];
    SDL_SetTextureBlendMode(mask, group_.test == eng::StencilTest::Equal ? multiplyAlpha_ : multiplyInverseAlpha_);
    SDL_RenderCopy(r_, mask, &box, &box);
    maskPixels_ += area(box);
  }
  if (!empty(box) && screenOn()) {
    setTarget(nullptr);
    SDL_SetTextureBlendMode(layer_, premultipliedOver_);
    SDL_RenderCopy(r_, layer_, &box, &box);
    maskPixels_ += area(box);
  }
  if (!outside_.empty()) {
    // Outside the box nothing is covered: the content lands on the screen as it is.
    setTarget(nullptr);
    SDL_Rect bands[4] = {{0, 0, outW_, outH_}, {}, {}, {}};
    if (!empty(box)) {
      const int right = box.x + box.w, bottom = box.y + box.h;
      bands[0] = {0, 0, outW_, box.y};
      bands[1] = {0, bottom, outW_, outH_ - bottom};
      bands[2] = {0, box.y, box.x, box.h};
      bands[3] = {right, box.y, outW_ - right, box.h};
    }
    for (SDL_Rect band : bands) {
      if (empty(band) || !SDL_IntersectRect(&band, &screenClip_, &band)) continue;  // never into the bars
      SDL_RenderSetClipRect(r_, &band);
      for (const Deferred& d : outside_) addQuad(d.texture, d.quad, d.color);
      flushBatch();
    }
    SDL_RenderSetClipRect(r_, clipped_ ? &screenClip_ : nullptr);
    outside_.clear();
  }
  setTarget(nullptr);
  group_ = {};
}

void SdlRenderer::beginMask(const eng::DrawList& list, size_t first, int depth) {
  endGroup();
  if (depth >= static_cast<int>(masks_.size()) || !masks_[depth]) return;
  const SDL_Rect box = maskBoxes_[depth] = boxOf(list, first, depth);
  buildingMask_ = depth;
  if (phase_ == Phase::Count) ++builds_[depth];
  if (!targetsOn()) return;
  setTarget(masks_[depth]);
  if (empty(box)) return;
  clearRect(box);
  SDL_RenderSetClipRect(r_, &box);
}

// The new shape is cut by the masks it lies in; then a shown mask graphic draws like any
// content at the depth it was pushed from.
void SdlRenderer::finishMask() {
  if (buildingMask_ == 0) return;
  const int d = buildingMask_;
  buildingMask_ = 0;
  flushBatch();  // the shape's quads go before the cut
  const SDL_Rect box = maskBoxes_[d];
  if (d >= 2 && !empty(box) && targetsOn()) {
    setTarget(masks_[d]);
    SDL_SetTextureBlendMode(masks_[d - 1], multiplyAlpha_);
    SDL_RenderCopy(r_, masks_[d - 1], &box, &box);
    maskPixels_ += area(box);
  }
  setTarget(nullptr);
  for (const eng::DrawCommand* c : shownMasks_) {
    eng::DrawCommand shown = *c;
    shown.writesStencil = false;
    content(shown);
  }
  shownMasks_.clear();
}

bool writeWindowShot(SDL_Renderer* sdl, const std::string& file, const char* who, int& w, int& h) {
  w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl, &w, &h);
  eng::RgbaImage shot;
  shot.resize(w, h);
  if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, shot.pixels.data(), w * 4) != 0) {
    eng::log::error(who, ": cannot read the window's pixels: ", SDL_GetError());
    return false;
  }
  for (size_t i = 3; i < shot.pixels.size(); i += 4) shot.pixels[i] = 255;  // the window is opaque
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  // An error here is not reported by itself; the result of writePng decides.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  return eng::writePng(shot, file);
}

}  // namespace frontend
