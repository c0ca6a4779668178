// Picture storage and the shape library. Shapes are drawn from signed distances (negative
// inside, in pixels) so every edge gets one pixel of anti-aliasing at any size.
#include "platform/render/Picture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <functional>

#include "platform/engine/Log.h"

namespace eng {

namespace {

// Atomic because each thread that runs a world can make pictures. Counting starts at 1, so 0 is
// not handed out unless the counter wraps.
std::atomic<uint32_t> nextPictureId{1};

// Pictures whose painter has not run yet, in the order they were made; each thread that runs
// a world has its own.
std::deque<std::weak_ptr<Picture>>& waiting() {
  // Per-thread, so pushing and popping need no lock. The entries are weak: a picture dropped
  // before it is painted is freed at once, and its entry is skipped later.
  thread_local std::deque<std::weak_ptr<Picture>> queue;
  return queue;
}

uint8_t toByte(float v) { return unitToByte(v); }

// Coverage of a pixel whose centre is d pixels outside the edge.
float coverage(float d) { return clamp01(0.5f - d); }

// A white picture from an alpha function of the pixel centre in y-up pixel coordinates,
// filled when first wanted.
PicturePtr shape(std::string name, int w, int h, std::function<float(Vec2)> alpha) {
  auto pic = std::make_shared<Picture>(std::move(name), w, h);
  // Picture rows run downwards but the shape maths has y up, hence the flip: in a picture 4 high,
  // row 0 samples y = 3.5 and row 3 samples y = 0.5.
  pic->paintRowsLater([alpha = std::move(alpha)](Picture& out, int y) {
    const int ow = out.width(), oh = out.height();
    for (int x = 0; x < ow; ++x) {
      Vec2 p{x + 0.5f, oh - (y + 0.5f)};
      out.setTexel(x, y, 255, 255, 255, toByte(alpha(p)));
    }
  });
  return pic;
}

// Distance to a rectangle with rounded corners, centred at c with half extents he.
float roundedBoxDistance(Vec2 p, Vec2 c, Vec2 he, float radius) {
  // q is measured from the box shrunk by the radius, so growing that result back by the radius
  // rounds the corners. With he = (10, 10) and radius 4, a point 10 right of the centre has q =
  // (4, -6), and 4 + 0 - 4 = 0 puts it on the edge.
  Vec2 q{std::fabs(p.x - c.x) - (he.x - radius), std::fabs(p.y - c.y) - (he.y - radius)};
  Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return outside.length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Signed distance to a simple polygon: nearest edge distance, sign by even-odd crossing.
float polygonDistance(Vec2 p, const std::vector<Vec2>& v) {
  // d holds the squared distance until the single square root at the end. The polygon needs at
  // least one point, and neighbouring points must differ, since the loop divides by the squared
  // edge length.
  float d = dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    float t = std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
    Vec2 b = w - e * t;
    d = std::min(d, dot(b, b));
    // Flips the sign for each edge that crosses p's height to the right of p, whichever way the
    // polygon winds. Pairing >= with < makes a vertex exactly at p's height count for one end of
    // an edge only, so it is not crossed twice by mistake.
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

int atLeast(int v, int lo) { return v < lo ? lo : v; }

}  // namespace

// The initialisers follow the member order: pixels_ comes last because its size needs the clamped
// width_ and height_, and bytesPerPixel() reads format_.
Picture::Picture(std::string name, int width, int height, PixelFormat format)
    : id_(nextPictureId.fetch_add(1)),
      name_(std::move(name)),
      width_(atLeast(width, 0)),
      height_(atLeast(height, 0)),
      format_(format),
      pixels_(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0) {}

void Picture::queuePainter(RowPainter painter, int rows) {
  // A picture with a painter still pending is already queued, so a second painter replaces the
  // first, restarts at row 0 and keeps the old place in the queue.
  const bool queued = static_cast<bool>(painter_);
  painter_ = std::move(painter);
  paintRows_ = rows;
  paintedRows_ = 0;
  if (!queued) waiting().push_back(weak_from_this());
}

void Picture::paintLater(Painter painter) {
  if (!painter) return;
  // The whole picture counts as one row, so paintSome runs this painter in a single call and
  // cannot pause inside it.
  queuePainter([p = std::move(painter)](Picture& out, int) { p(out); }, 1);
}

void Picture::paintRowsLater(RowPainter painter) {
  if (!painter) return;
  queuePainter(std::move(painter), height_);
}

bool Picture::paintSome(const std::function<bool()>& more) const {
  if (!painter_) return true;
  // Pixels are mutable state of a const picture (as releasePixels frees them).
  Picture& self = const_cast<Picture&>(*this);
  // The painter writes through setTexel and mutablePixels, which call settle(). This flag makes
  // settle() return at once there; without it painting would recurse.
  painting_ = true;
  while (paintedRows_ < paintRows_ && more()) painter_(self, paintedRows_++);
  painting_ = false;
  // Paused: painter_ and paintedRows_ stay as they are, so the next call resumes. If more() allows
  // 50 of 128 rows, rows 0 to 49 are done and row 50 is next; a read in between finishes the rest
  // through settle().
  if (paintedRows_ < paintRows_) return false;
  // Marks the picture as painted and frees what the painter captured, such as a polygon's points
  // or a capsule's source picture.
  painter_ = nullptr;
  return true;
}

void Picture::paintNow() const {
  paintSome([] { return true; });
}

size_t paintPending(const std::function<bool()>& more) {
  auto& queue = waiting();
  while (!queue.empty()) {
    PicturePtr pic = queue.front().lock();
    // An unfinished picture stays at the front for the next call. Expired entries, and pictures
    // already painted by a read, are popped without asking more().
    if (pic && !pic->paintSome(more)) break;
    queue.pop_front();
  }
  return queue.size();
}

size_t picturesWaitingForPaint() {
  auto& queue = waiting();
  // Drops expired and already painted entries first, so this count is exact, while the one from
  // paintPending may still include such entries.
  std::erase_if(queue, [](const std::weak_ptr<Picture>& w) {
    PicturePtr p = w.lock();
    return !p || !p->paintWaiting();
  });
  return queue.size();
}

std::vector<uint8_t>& Picture::mutablePixels() {
  // A pending painter must run before the caller writes, or it would later paint over those
  // writes. Writing here does not change the version; the caller must use markChanged() for that.
  settle();
  if (released_) {  // written again: blank pixels to write into
    pixels_.assign(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0);
    released_ = false;
  }
  return pixels_;
}

std::array<uint8_t, 4> Picture::rgbaAt(int x, int y) const {
  settle();
  if (released_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  size_t i = static_cast<size_t>(y) * width_ + x;
  if (format_ == PixelFormat::Alpha8) return {255, 255, 255, pixels_[i]};
  const uint8_t* t = &pixels_[i * 4];
  return {t[0], t[1], t[2], t[3]};
}

std::vector<uint8_t> Picture::rgbaPixels() const {
  settle();
  if (format_ == PixelFormat::Rgba8 && !released_) return pixels_;
  // Filling with 255 makes the colour white, so the loop below only has to set alpha. Only Alpha8
  // pixels reach that loop, one byte per texel.
  std::vector<uint8_t> out(static_cast<size_t>(width_) * height_ * 4, released_ ? 0 : 255);
  if (released_) return out;
  for (size_t i = 0; i < pixels_.size(); ++i) out[i * 4 + 3] = pixels_[i];
  return out;
}

void Picture::setTexel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::vector<uint8_t>& px = mutablePixels();
  size_t i = static_cast<size_t>(y) * width_ + x;
  if (format_ == PixelFormat::Alpha8) {
    px[i] = a;
    return;
  }
  uint8_t* t = &px[i * 4];
  t[0] = r;
  t[1] = g;
  t[2] = b;
  t[3] = a;
}

void Picture::assign(int width, int height, std::vector<uint8_t> bytes, PixelFormat format) {
  painter_ = nullptr;  // these pixels replace whatever it would have drawn
  painting_ = false;
  width = atLeast(width, 0);
  height = atLeast(height, 0);
  format_ = format;
  // format_ is set before this because bytesPerPixel() depends on it. Short input is padded with
  // zeros and long input is cut: a 2x2 Rgba8 picture given 12 bytes gets a transparent last texel.
  bytes.resize(static_cast<size_t>(width) * height * bytesPerPixel(), 0);
  width_ = width;
  height_ = height;
  pixels_ = std::move(bytes);
  released_ = false;
  markChanged();
}

void Picture::releasePixels() const {
  if (keepPixels || released_) return;
  // A painter that has not run is dropped too; otherwise a later read would run it and allocate
  // the pixels again.
  painter_ = nullptr;
  released_ = true;
  // Swapping with an empty vector gives the memory back, whereas clear() would keep the capacity.
  std::vector<uint8_t>().swap(pixels_);
}

namespace pictures {

PicturePtr solid(int size) {
  size = atLeast(size, 1);
  return shape("solid", size, size, [](Vec2) { return 1.0f; });
}

PicturePtr circle(int diameter) {
  diameter = atLeast(diameter, 2);
  float r = diameter * 0.5f;
  Vec2 c{r, r};
  // The edge lies half a pixel inside the picture so the soft rim is not cut off. For diameter
  // 128, coverage goes from 1 at distance 63 to 0 at 64.
  return shape("circle", diameter, diameter, [=](Vec2 p) { return coverage(distance(p, c) - (r - 0.5f)); });
}

PicturePtr ring(int diameter, float thickness) {
  diameter = atLeast(diameter, 4);
  float r = diameter * 0.5f;
  float t = std::max(1.0f, thickness * diameter);
  // Centre line of the band, placed so its outer edge matches the circle's. For 128 and 0.12, t =
  // 15.36 and mid = 55.82, so the band runs from 48.14 to 63.5.
  float mid = r - 0.5f - t * 0.5f;
  Vec2 c{r, r};
  return shape("ring", diameter, diameter, [=](Vec2 p) { return coverage(std::fabs(distance(p, c) - mid) - t * 0.5f); });
}

PicturePtr roundedRect(int width, int height, int radius) {
  width = atLeast(width, 2);
  height = atLeast(height, 2);
  radius = std::clamp(radius, 0, std::min(width, height) / 2);
  Vec2 he{width * 0.5f - 0.5f, height * 0.5f - 0.5f};
  Vec2 c{width * 0.5f, height * 0.5f};
  float rad = static_cast<float>(radius);
  auto pic = shape("roundedRect", width, height, [=](Vec2 p) { return coverage(roundedBoxDistance(p, c, he, rad)); });
  // One pixel more than the radius, capped at half the shorter side so opposite borders cannot
  // overlap: 96x96 with radius 32 gives 33.
  int b = std::min(radius + 1, std::min(width, height) / 2);
  pic->border = {b, b, b, b};
  return pic;
}

PicturePtr capsule(int width, int height) {
  width = atLeast(width, 2);
  height = atLeast(height, 2);
  int radius = std::min(width, height) / 2;
  auto pic = roundedRect(width, height, radius);
  auto named = std::make_shared<Picture>("capsule", width, height, pic->format());
  named->markChanged();  // as a copy of the rounded rectangle's pixels always did
  // Capturing pic keeps the source alive until the copy, and pixels() paints it first if needed.
  // Both pictures use the same clamped size and format, so the bytes fit exactly.
  named->paintLater([pic](Picture& out) {
    const std::vector<uint8_t>& from = pic->pixels();
    std::copy(from.begin(), from.end(), out.mutablePixels().begin());
  });
  bool wide = width >= height;
  int b = radius;
  // Only the two rounded ends are protected, so the capsule stretches along its longer side:
  // 128x64 gives 32 left and right, and 0 above and below.
  named->border = wide ? PictureBorder{b, 0, b, 0} : PictureBorder{0, b, 0, b};
  return named;
}

PicturePtr softGlow(int diameter) {
  diameter = atLeast(diameter, 2);
  float r = diameter * 0.5f;
  Vec2 c{r, r};
  return shape("softGlow", diameter, diameter, [=](Vec2 p) {
    float t = clamp01(distance(p, c) / r);
    float f = 1.0f - t;
    return f * f * (3.0f - 2.0f * f);  // smooth falloff, full at the centre, 0 at the rim
  });
}

PicturePtr star(int diameter, int points, float innerRatio) {
  diameter = atLeast(diameter, 4);
  points = std::clamp(points, 3, 32);
  float r = diameter * 0.5f - 1.0f;
  Vec2 c{diameter * 0.5f, diameter * 0.5f};
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float rr = (i % 2 == 0) ? r : r * innerRatio;
    // Outer and inner points alternate every 180 / points degrees: with 5 points, outer at 90,
    // inner at 126, outer at 162.
    float a = 90.0f + i * 180.0f / points;  // first point straight up
    v.push_back(c + rotateDeg({rr, 0}, a));
  }
  return shape("star", diameter, diameter, [v](Vec2 p) { return coverage(polygonDistance(p, v)); });
}

PicturePtr arrow(int width, int height) {
  width = atLeast(width, 4);
  height = atLeast(height, 4);
  float w = static_cast<float>(width), h = static_cast<float>(height);
  float shaft = w * 0.18f, headBase = h * 0.55f;
  std::vector<Vec2> v{{w * 0.5f - shaft, 1}, {w * 0.5f + shaft, 1}, {w * 0.5f + shaft, headBase},
                      {w - 1, headBase}, {w * 0.5f, h - 1}, {1, headBase}, {w * 0.5f - shaft, headBase}};
  return shape("arrow", width, height, [v](Vec2 p) { return coverage(polygonDistance(p, v)); });
}

PicturePtr triangle(int size) {
  size = atLeast(size, 4);
  float s = static_cast<float>(size);
  std::vector<Vec2> v{{1, 1}, {s - 1, 1}, {s * 0.5f, s - 1}};
  return shape("triangle", size, size, [v](Vec2 p) { return coverage(polygonDistance(p, v)); });
}

PicturePtr square(int size) {
  size = atLeast(size, 2);
  float h = size * 0.5f;
  Vec2 c{h, h};
  return shape("square", size, size, [=](Vec2 p) { return coverage(roundedBoxDistance(p, c, {h - 0.5f, h - 0.5f}, 0)); });
}

PicturePtr beam(int width, int height) {
  width = atLeast(width, 4);
  height = atLeast(height, 4);
  float w = static_cast<float>(width), h = static_cast<float>(height);
  // With y up, the narrow end, 12% of the width, is at the bottom, where the fade is strongest in
  // alpha; it reaches 0 at the top.
  std::vector<Vec2> v{{w * 0.5f - w * 0.06f, 0}, {w * 0.5f + w * 0.06f, 0}, {w - 1, h}, {1, h}};
  return shape("beam", width, height, [=](Vec2 p) {
    float fade = 1.0f - clamp01(p.y / h);
    return coverage(polygonDistance(p, v)) * fade;
  });
}

PicturePtr checker(int size, int cells) {
  size = atLeast(size, 2);
  cells = std::clamp(cells, 1, size);
  auto pic = std::make_shared<Picture>("checker", size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Integer division gives the cell index and also copes with uneven sizes: size 10 with 3
      // cells makes columns 0-3, 4-6 and 7-9.
      bool on = ((x * cells / size) + (y * cells / size)) % 2 == 0;
      uint8_t g = on ? 255 : 96;
      pic->setTexel(x, y, g, g, g, 255);
    }
  return pic;
}

}  // namespace pictures

PicturePtr PictureLibrary::get(const std::string& name) const {
  for (const auto& p : entries_)
    if (p->name() == name) return p;
  return nullptr;
}

void PictureLibrary::add(const PicturePtr& picture) {
  if (!picture) return;
  for (auto& p : entries_)
    if (p->name() == picture->name()) {
      // Replaced in place, so a name has one entry. Whoever already holds the old picture keeps
      // it.
      p = picture;
      return;
    }
  entries_.push_back(picture);
}

PicturePtr PictureLibrary::standard(const std::string& name) {
  if (auto p = get(name)) return p;
  static const std::vector<std::pair<std::string, std::function<PicturePtr()>>> makers{
      {"solid", [] { return pictures::solid(); }},         {"circle", [] { return pictures::circle(); }},
      {"ring", [] { return pictures::ring(); }},           {"roundedRect", [] { return pictures::roundedRect(); }},
      {"capsule", [] { return pictures::capsule(); }},     {"softGlow", [] { return pictures::softGlow(); }},
      {"star", [] { return pictures::star(); }},           {"arrow", [] { return pictures::arrow(); }},
      {"triangle", [] { return pictures::triangle(); }},   {"square", [] { return pictures::square(); }},
      {"beam", [] { return pictures::beam(); }},           {"checker", [] { return pictures::checker(); }},
      {"dot", [] { return pictures::circle(32); }},
  };
  for (const auto& [n, make] : makers) {
    if (n != name) continue;
    PicturePtr made = make();
    // "dot" is made by circle() and so arrives named "circle". Without a copy under the requested
    // name, get() would miss it and each request would add another entry. Reading its pixels here
    // paints it at once, and the border is copied separately because assign() leaves it alone.
    if (made->name() != name) {
      auto renamed = std::make_shared<Picture>(name, made->width(), made->height(), made->format());
      renamed->assign(made->width(), made->height(), made->pixels(), made->format());
      renamed->border = made->border;
      made = renamed;
    }
    entries_.push_back(made);
    return made;
  }
  log::error("PictureLibrary: no standard picture named '", name, "'");
  return nullptr;
}

}  // namespace eng
