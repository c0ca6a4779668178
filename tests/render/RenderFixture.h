// A small scene that can be drawn: screen, main camera, a canvas, fonts and pictures, and a
// helper that renders it headless and reads pixels back.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Screen.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace render_test {

struct DrawScene {
  eng::World world;
  eng::Camera* camera;
  eng::GameObject* canvas;
  eng::PictureLibrary pictures;
  eng::DrawList list;
  eng::RgbaImage image;
  eng::SoftwareRenderer renderer;
  int width, height;

  // Camera size 10: 20 units tall; on 90 x 160 pixels that is 8 pixels per unit.
  explicit DrawScene(int w = 90, int h = 160) : width(w), height(h) {
    world.AddSystem(std::make_unique<eng::Screen>(w, h));
    eng::UiSystem::install(world);
    eng::GameObject& cam = world.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    camera = &cam.AddComponent<eng::Camera>();
    camera->setOrthographicSize(10);
    camera->setBackgroundColor(eng::Color::black());
    canvas = &world.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
  }

  eng::SpriteRenderer& sprite(const std::string& name, eng::Vec2 at, eng::Color c, int order = 0,
                              eng::PicturePtr pic = nullptr, eng::GameObject* parent = nullptr) {
    eng::GameObject& o = world.CreateObject(name, parent);
    o.transform().setLocalPosition({at, 0});
    auto& sr = o.AddComponent<eng::SpriteRenderer>(pic ? pic : pictures.standard("solid"));
    sr.setDrawMode(eng::SpriteDrawMode::Sliced);
    sr.setSize({2, 2});
    sr.setColor(c);
    sr.setSortingOrder(order);
    return sr;
  }

  // A centred UI box in reference units (the canvas is 1242 x 2208 units).
  eng::RectTransform& box(const std::string& name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size) {
    eng::GameObject& o = world.CreateObject(name, parent ? parent : canvas);
    auto& r = o.AddComponent<eng::RectTransform>();
    r.setAnchoredPosition(pos);
    r.setSizeDelta(size);
    return r;
  }
  eng::Image& image_(const std::string& name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size, eng::Color c,
                     eng::PicturePtr pic = nullptr) {
    auto& r = box(name, parent, pos, size);
    auto& im = r.gameObject().AddComponent<eng::Image>(pic);
    im.setColor(c);
    return im;
  }

  const eng::DrawList& build(eng::FontSet* fonts = nullptr) {
    eng::DrawSettings s;
    s.screen = {static_cast<float>(width), static_cast<float>(height)};
    s.fonts = fonts;
    s.pictures = &pictures;
    eng::buildDrawList(world, s, list);
    return list;
  }
  const eng::RgbaImage& render(eng::FontSet* fonts = nullptr) {
    build(fonts);
    image.resize(width, height);
    renderer.render(list, image);
    return image;
  }
  // Pixel at a raster position (top-left origin).
  eng::Color at(int x, int y) const { return image.colorAt(x, y); }
  // Pixel at a screen point of the canvas given in canvas units from the canvas centre.
  eng::Color atCanvas(eng::Vec2 p) const {
    float k = height / 2208.0f;
    int x = static_cast<int>(width * 0.5f + p.x * k);
    int y = static_cast<int>(height * 0.5f - p.y * k);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
      ADD_FAILURE() << "probe off the image at " << p.x << ", " << p.y;
      return eng::Color::clear();
    }
    return image.colorAt(x, y);
  }
};

inline bool near(eng::Color a, eng::Color b, float tol = 0.02f) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

}  // namespace render_test
