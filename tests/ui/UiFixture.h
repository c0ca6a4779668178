// A world with a screen, the UI system and one canvas, plus builders for UI objects.
#pragma once
#include <memory>
#include <string>

#include "platform/engine/World.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace ui_test {

struct UiScene {
  eng::World world;
  eng::Screen* screen;
  eng::UiSystem* ui;
  eng::GameObject* canvas;

  explicit UiScene(int w = 1242, int h = 2208) {
    screen = &world.AddSystem(std::make_unique<eng::Screen>(w, h));
    ui = &eng::UiSystem::install(world);
    canvas = &world.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
  }

  eng::RectTransform& node(const std::string& name, eng::GameObject* parent, eng::Vec2 anchorMin,
                           eng::Vec2 anchorMax, eng::Vec2 pivot, eng::Vec2 pos, eng::Vec2 sizeDelta) {
    eng::GameObject& o = world.CreateObject(name, parent ? parent : canvas);
    auto& r = o.AddComponent<eng::RectTransform>();
    r.setAnchors(anchorMin, anchorMax);
    r.setPivot(pivot);
    r.setAnchoredPosition(pos);
    r.setSizeDelta(sizeDelta);
    return r;
  }
  eng::RectTransform& box(const std::string& name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size) {
    return node(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  }
  // A button with an image (the ray target) counting its clicks.
  eng::Button& button(const std::string& name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size,
                      int* clicks) {
    auto& r = box(name, parent, pos, size);
    r.gameObject().AddComponent<eng::Image>();
    auto& b = r.gameObject().AddComponent<eng::Button>();
    if (clicks) b.onClick().addListener([clicks] { ++*clicks; });
    return b;
  }

  // Screen point of a spot given in the object's own rectangle (0..1 on each axis).
  eng::Vec2 screenPointIn(const eng::GameObject& o, eng::Vec2 normalized = {0.5f, 0.5f}) const {
    eng::Rect r = eng::uiRect(o);
    return eng::uiToScreen(o).apply({r.min.x + r.size.x * normalized.x, r.min.y + r.size.y * normalized.y});
  }
  void tap(eng::Vec2 p, int id = 1) {
    ui->pointerDown(id, p);
    ui->pointerUp(id, p);
  }
};

}  // namespace ui_test
