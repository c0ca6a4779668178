// Picture: pixels generated in code, shared by pointer between sprites, images and the
// renderers. The game ships no image files, so every picture comes from a small shape library.
// Pixels are straight (not premultiplied) alpha, row 0 at the top: RGBA, or alpha alone for
// white pictures (glyph atlases) at a quarter of the bytes. Each picture has an id that is
// unique for the run (creation order), so a front-end can key its textures on it, and a version
// that changes when the pixels do (video frames, font atlases that grow).
//
// Pixels drawn in code may be drawn when they are first read rather than when the picture is
// made (paintLater): a scene makes hundreds of pictures at once and shows a few of them at
// first. Pending ones can also be drawn ahead, a few at a time (paintPending), so no single
// frame carries them all.
//
// A front-end that keeps a picture in a texture and never reads its pixels again may release
// them (releasePixels): the texture is then the only copy, and writing the picture gives it
// fresh pixels. Pictures whose pixels change all the time (video) are marked keepPixels.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace eng {

// Nine-slice borders in pixels: the corners keep their size when the picture is stretched.
struct PictureBorder {
  int left = 0, bottom = 0, right = 0, top = 0;
  bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

enum class PixelFormat : uint8_t { Rgba8, Alpha8 };

class Picture : public std::enable_shared_from_this<Picture> {
 public:
  Picture(std::string name, int width, int height, PixelFormat format = PixelFormat::Rgba8);

  uint32_t id() const { return id_; }
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }

  PixelFormat format() const { return format_; }
  int bytesPerPixel() const { return format_ == PixelFormat::Alpha8 ? 1 : 4; }
  // width*height*bytesPerPixel bytes; empty once released.
  const std::vector<uint8_t>& pixels() const {
    settle();
    return pixels_;
  }
  std::vector<uint8_t>& mutablePixels();
  // One texel as straight RGBA whatever the format (transparent once released).
  std::array<uint8_t, 4> rgbaAt(int x, int y) const;
  // Every texel as straight RGBA, width*height*4 bytes.
  std::vector<uint8_t> rgbaPixels() const;
  void setTexel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);  // Alpha8 keeps a
  // Replaces the pixels (same or new size, either format) and bumps the version.
  void assign(int width, int height, std::vector<uint8_t> bytes, PixelFormat format = PixelFormat::Rgba8);
  uint64_t version() const { return version_; }
  void markChanged() { ++version_; }

  // The pixels live on in a texture only: frees them here (see the banner). A no-op for
  // keepPixels pictures.
  void releasePixels() const;
  bool pixelsReleased() const { return released_; }

  // The painter fills the pixels (setTexel, mutablePixels) the first time they are read or
  // written, or when paintPending reaches it; it must own everything it reads. The picture
  // must be held by a PicturePtr.
  using Painter = std::function<void(Picture&)>;
  void paintLater(Painter painter);
  // The same a row at a time (y from 0, the top), so a big picture can be painted over frames.
  using RowPainter = std::function<void(Picture&, int y)>;
  void paintRowsLater(RowPainter painter);
  bool paintWaiting() const { return static_cast<bool>(painter_); }
  // Paints rows while `more()` says so (asked before each); true once the picture is painted.
  bool paintSome(const std::function<bool()>& more) const;
  bool keepPixels = false;

  PictureBorder border;
  float pixelsPerUnit = 100.0f;  // sprite size in world units = pixels / pixelsPerUnit
  Vec2 pivot{0.5f, 0.5f};        // normalised, (0,0) bottom-left

  Vec2 sizeInUnits() const { return {width_ / pixelsPerUnit, height_ / pixelsPerUnit}; }

 private:
  uint32_t id_;
  std::string name_;
  int width_, height_;
  PixelFormat format_;
  mutable std::vector<uint8_t> pixels_;
  mutable bool released_ = false;
  uint64_t version_ = 1;
  mutable RowPainter painter_;
  mutable int paintRows_ = 0, paintedRows_ = 0;
  mutable bool painting_ = false;

  void settle() const {
    if (painter_ && !painting_) paintNow();
  }
  void paintNow() const;
  void queuePainter(RowPainter painter, int rows);
};

using PicturePtr = std::shared_ptr<Picture>;

// Paints pictures still waiting for their painter, oldest first, while `more()` says so (asked
// before each one); returns how many still wait.
size_t paintPending(const std::function<bool()>& more);
size_t picturesWaitingForPaint();

// The shape library. Shapes are white with anti-aliased alpha edges, so a tint gives them their
// colour. Each call makes a new picture; PictureLibrary below shares them by name.
namespace pictures {
PicturePtr solid(int size = 4);                                    // opaque square, no border
PicturePtr circle(int diameter = 128);
PicturePtr ring(int diameter = 128, float thickness = 0.12f);      // thickness: fraction of diameter
PicturePtr roundedRect(int width = 96, int height = 96, int radius = 32);  // sliced at the radius
PicturePtr capsule(int width = 128, int height = 64);              // sliced at the half height
PicturePtr softGlow(int diameter = 128);                           // radial fade, opaque centre
PicturePtr star(int diameter = 128, int points = 5, float innerRatio = 0.45f);
PicturePtr arrow(int width = 96, int height = 128);                // points up
PicturePtr triangle(int size = 128);                               // points up
PicturePtr square(int size = 64);                                  // 1 px soft edge
PicturePtr beam(int width = 64, int height = 256);                 // cone fading towards the top
PicturePtr checker(int size = 64, int cells = 8);                  // for tests and placeholders
}  // namespace pictures

// A named cache of pictures for one scene: the same name gives the same picture (same id).
class PictureLibrary {
 public:
  PicturePtr get(const std::string& name) const;  // nullptr when absent
  // The standard shapes by name: "solid", "circle", "ring", "roundedRect", "capsule", "softGlow",
  // "star", "arrow", "triangle", "square", "beam", "checker". Unknown names log and give nullptr.
  PicturePtr standard(const std::string& name);
  void add(const PicturePtr& picture);  // replaces a picture of the same name
  size_t size() const { return entries_.size(); }

 private:
  std::vector<PicturePtr> entries_;
};

}  // namespace eng
