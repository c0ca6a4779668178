// FlowUi: small builders for the flow's screens (in-game canvas, fail screen, tutorials,
// masks): rectangles with anchors, images, texts and buttons, in reference canvas units.
#pragma once
#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "platform/render/Font.h"
#include "platform/render/Picture.h"

namespace eng {
class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace scene::flowui {

// A root canvas on the 1242 x 2208 reference, drawn at the given order.
eng::GameObject& canvas(eng::World& world, const char* name, int sortingOrder);

// A rectangle under parent: anchors and pivot normalised, position and size in parent units.
eng::RectTransform& rect(eng::GameObject& parent, const std::string& name, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                         eng::Vec2 pivot, eng::Vec2 position, eng::Vec2 size);
// Anchored and pivoted at one point.
eng::RectTransform& at(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 position,
                       eng::Vec2 size);
// Stretched over the parent with a margin (0: exactly the parent).
eng::RectTransform& fill(eng::GameObject& parent, const std::string& name, float margin = 0);

eng::Image& image(eng::GameObject& on, eng::PicturePtr picture, eng::Color color, bool takesTouches = false);
eng::Text& text(eng::GameObject& on, const std::string& s, int fontSize, eng::Color color,
                eng::FontStyle style = eng::FontStyle::Bold, eng::TextAnchor align = eng::TextAnchor::MiddleCenter);
// A text filling a new child rectangle of parent.
eng::Text& label(eng::GameObject& parent, const std::string& name, const std::string& s, int fontSize,
                 eng::Color color, eng::FontStyle style = eng::FontStyle::Bold);

// A button: a picture (the touch target, sliced when it has borders), optional icon and caption.
struct ButtonLook {
  eng::PicturePtr face;
  eng::Color faceColor = eng::Color::white();
  eng::PicturePtr icon;
  eng::Color iconColor = eng::Color::white();
  float iconSize = 0;  // fraction of the button's height; 0: no icon
  eng::Vec2 iconOffset{0, 0};
  std::string caption;
  int captionSize = 80;
  eng::Color captionColor = eng::Color::white();
  eng::Vec2 captionOffset{0, 0};
  float captionWidth = 0;  // the caption's box beside the icon; 0: the button's, less its rounded ends
};
eng::Button& button(eng::RectTransform& rect, const ButtonLook& look, std::function<void()> onClick);

}  // namespace scene::flowui
