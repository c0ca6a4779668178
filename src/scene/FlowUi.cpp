/*
 * Builds UI objects in layers: rect creates a child object and sets its geometry, at and fill
 * reduce common placements to it, and image and text add a visible component to an object that
 * already exists. The button builder combines these, putting its face on the caller's rectangle
 * and its icon and caption on new children. The returned references point to components held by
 * the world's objects.
 */
#include "scene/FlowUi.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace scene::flowui {

eng::GameObject& canvas(eng::World& world, const char* name, int sortingOrder) {
  eng::GameObject& o = world.CreateObject(name);
  o.AddComponent<eng::Canvas>().setSortingOrder(sortingOrder);
  return o;
}

eng::RectTransform& rect(eng::GameObject& parent, const std::string& name, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                         eng::Vec2 pivot, eng::Vec2 position, eng::Vec2 size) {
  eng::GameObject& o = parent.world().CreateObject(name, &parent);
  auto& r = o.AddComponent<eng::RectTransform>();
  r.setAnchors(anchorMin, anchorMax);
  r.setPivot(pivot);
  r.setAnchoredPosition(position);
  r.setSizeDelta(size);
  return r;
}

eng::RectTransform& at(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 position,
                       eng::Vec2 size) {
  // Anchor {1, 0} pins the bottom right corner to the parent's, so position {-50, 56} moves it
  // inward.
  return rect(parent, name, anchor, anchor, anchor, position, size);
}

eng::RectTransform& fill(eng::GameObject& parent, const std::string& name, float margin) {
  // With stretched anchors the size adds to the parent's: margin 10 gives -20 per axis, 10 off
  // each side.
  return rect(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * margin, -2 * margin});
}

eng::Image& image(eng::GameObject& on, eng::PicturePtr picture, eng::Color color, bool takesTouches) {
  // Must be read before the picture is moved from below; a null picture is never sliced.
  bool sliced = picture && picture->border.any();
  auto& img = on.AddComponent<eng::Image>(std::move(picture));
  if (sliced) img.setType(eng::ImageType::Sliced);
  img.setColor(color);
  img.setRaycastTarget(takesTouches);
  return img;
}

eng::Text& text(eng::GameObject& on, const std::string& s, int fontSize, eng::Color color, eng::FontStyle style,
                eng::TextAnchor align) {
  auto& t = on.AddComponent<eng::Text>(s);
  t.setFontSize(fontSize);
  t.setColor(color);
  t.setFontStyle(style);
  t.setAlignment(align);
  t.setRaycastTarget(false);
  // Words run longer in other languages: drawn smaller rather than over their neighbours.
  t.setBestFit(true);
  return t;
}

eng::Text& label(eng::GameObject& parent, const std::string& name, const std::string& s, int fontSize,
                 eng::Color color, eng::FontStyle style) {
  return text(fill(parent, name).gameObject(), s, fontSize, color, style);
}

eng::Button& button(eng::RectTransform& r, const ButtonLook& look, std::function<void()> onClick) {
  eng::GameObject& o = r.gameObject();
  image(o, look.face, look.faceColor, true);
  auto& b = o.AddComponent<eng::Button>();
  if (onClick) b.onClick().addListener(std::move(onClick));
  // Equals the real size only when both anchors coincide, as with at; the icon and caption sums
  // rely on that.
  eng::Vec2 size = r.sizeDelta();
  if (look.icon && look.iconSize > 0) {
    float side = size.y * look.iconSize;
    auto& icon = at(o, "Icon", {0.5f, 0.5f}, look.iconOffset, {side, side});
    image(icon.gameObject(), look.icon, look.iconColor);
  }
  if (!look.caption.empty()) {
    // Without a width of its own the words keep a quarter of the height off the rounded ends.
    const eng::Vec2 inset{look.captionWidth > 0 ? look.captionWidth - size.x : -0.5f * size.y, 0};
    // For a 400 x 100 button, captionWidth 300 gives an inset of -100; 0 gives -50, a box 350
    // wide.
    auto& cap = rect(o, "Caption", {0, 0}, {1, 1}, {0.5f, 0.5f}, look.captionOffset, inset);
    text(cap.gameObject(), look.caption, look.captionSize, look.captionColor);
  }
  return b;
}

}  // namespace scene::flowui
