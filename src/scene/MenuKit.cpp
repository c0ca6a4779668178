/*
 * Builds menu objects in layers: a child object gets its rectangle first, then a picture or text,
 * then click handling if it needs any. Fixed-size pieces go through node() and stretched ones
 * through fill(). Images and texts leave here ignoring touches, and button() turns them back on
 * for its own image, so a new helper that should take taps has to do the same.
 */
#include "scene/MenuKit.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace scene::kit {

eng::RectTransform& node(eng::World& world, const std::string& name, eng::GameObject& parent, const Place& at) {
  eng::GameObject& o = world.CreateObject(name, &parent);
  auto& r = o.AddComponent<eng::RectTransform>();
  // With both anchors on one point, the size delta is the size itself. A caller that later spreads
  // the anchors, as the stage header does with width 0, gets the parent's span plus that delta.
  r.setAnchors(at.anchor, at.anchor);
  r.setPivot(at.pivot);
  r.setAnchoredPosition(at.pos);
  r.setSizeDelta(at.size);
  return r;
}

// The size follows the parent, so changing the anchored position later slides the rectangle
// without resizing it.
eng::RectTransform& fill(eng::World& world, const std::string& name, eng::GameObject& parent) {
  eng::GameObject& o = world.CreateObject(name, &parent);
  auto& r = o.AddComponent<eng::RectTransform>();
  r.setAnchors({0, 0}, {1, 1});
  r.setSizeDelta({0, 0});
  return r;
}

eng::Image& image(eng::World& world, const std::string& name, eng::GameObject& parent, const Place& at,
                  eng::PicturePtr picture, eng::Color color) {
  auto& r = node(world, name, parent, at);
  auto& im = r.gameObject().AddComponent<eng::Image>(std::move(picture));
  // Read back from the component because picture was moved from above; it may also be null, as for
  // a skin face filled in later.
  if (im.sprite() && im.sprite()->border.any()) im.setType(eng::ImageType::Sliced);
  im.setColor(color);
  im.setRaycastTarget(false);
  return im;
}

// Unlike image(), this never switches to slicing, even for a picture with borders.
eng::Image& fillImage(eng::World& world, const std::string& name, eng::GameObject& parent, eng::PicturePtr picture,
                      eng::Color color) {
  auto& r = fill(world, name, parent);
  auto& im = r.gameObject().AddComponent<eng::Image>(std::move(picture));
  im.setColor(color);
  im.setRaycastTarget(false);
  return im;
}

eng::Text& text(eng::World& world, const std::string& name, eng::GameObject& parent, const Place& at,
                const std::string& s, int fontSize, eng::Color color, eng::TextAnchor align, eng::FontStyle style) {
  auto& r = node(world, name, parent, at);
  auto& t = r.gameObject().AddComponent<eng::Text>(s);
  t.setFontSize(fontSize);
  t.setColor(color);
  t.setAlignment(align);
  t.setFontStyle(style);
  // A caption over a button must let the tap through to it.
  t.setRaycastTarget(false);
  // Words run longer in other languages: drawn smaller rather than over their neighbours.
  t.setBestFit(true);
  return t;
}

eng::Button& button(eng::World& world, const std::string& name, eng::GameObject& parent, const Place& at,
                    eng::PicturePtr picture, eng::Color color) {
  eng::Image& im = image(world, name, parent, at, std::move(picture), color);
  // Must follow image(), which has just switched this off.
  im.setRaycastTarget(true);
  return im.gameObject().AddComponent<eng::Button>();
}

eng::Button& iconButton(eng::World& world, const std::string& name, eng::GameObject& parent, eng::Vec2 pos,
                        float diameter, eng::PicturePtr face, eng::Color faceColor, eng::PicturePtr icon,
                        eng::Color iconColor, eng::Vec2 anchor) {
  eng::Button& b = button(world, name, parent, {pos, {diameter, diameter}, anchor, {0.5f, 0.5f}}, std::move(face), faceColor);
  // At 0.62 of the diameter the icon's corners stay within a round face: they reach about 0.44
  // from the centre, against a radius of 0.5.
  image(world, "Icon", b.gameObject(), {{0, 0}, {diameter * 0.62f, diameter * 0.62f}}, std::move(icon), iconColor);
  return b;
}

void decorative(eng::Image& image) { image.setRaycastTarget(false); }

}  // namespace scene::kit
