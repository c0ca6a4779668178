// MenuKit: the few helpers the menu and clear screen layouts are written with: rectangles
// anchored in their parent, images, texts and buttons, in reference canvas units.
#pragma once
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "platform/render/Font.h"
#include "platform/render/Picture.h"

namespace eng {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace scene::kit {

// Palette shared by the menu panels and the clear screen.
inline constexpr eng::Color kInk = eng::Color::bytes(38, 28, 92);       // dark text on light buttons
inline constexpr eng::Color kGold = eng::Color::bytes(255, 206, 58);
inline constexpr eng::Color kPanelTop = eng::Color::bytes(74, 58, 168);
inline constexpr eng::Color kPanelBottom = eng::Color::bytes(28, 20, 74);
inline constexpr eng::Color kMenuBack = eng::Color::bytes(55, 48, 137);  // the menu's camera colour

struct Place {
  eng::Vec2 pos{0, 0};
  eng::Vec2 size{100, 100};
  eng::Vec2 anchor{0.5f, 0.5f};
  eng::Vec2 pivot{0.5f, 0.5f};
};

eng::RectTransform& node(eng::World& world, const std::string& name, eng::GameObject& parent, const Place& at);
// Fills the parent (anchors at its corners, no offset).
eng::RectTransform& fill(eng::World& world, const std::string& name, eng::GameObject& parent);
eng::Image& image(eng::World& world, const std::string& name, eng::GameObject& parent, const Place& at,
                  eng::PicturePtr picture, eng::Color color);
eng::Image& fillImage(eng::World& world, const std::string& name, eng::GameObject& parent, eng::PicturePtr picture,
                      eng::Color color);
eng::Text& text(eng::World& world, const std::string& name, eng::GameObject& parent, const Place& at,
                const std::string& s, int fontSize, eng::Color color,
                eng::TextAnchor align = eng::TextAnchor::MiddleCenter, eng::FontStyle style = eng::FontStyle::Bold);
// An image that takes clicks (the button's target graphic).
eng::Button& button(eng::World& world, const std::string& name, eng::GameObject& parent, const Place& at,
                    eng::PicturePtr picture, eng::Color color);
// A round icon button: a face with an icon over it.
eng::Button& iconButton(eng::World& world, const std::string& name, eng::GameObject& parent, eng::Vec2 pos,
                        float diameter, eng::PicturePtr face, eng::Color faceColor, eng::PicturePtr icon,
                        eng::Color iconColor, eng::Vec2 anchor = {0.5f, 0.5f});
// A picture that only decorates: it never takes a touch.
void decorative(eng::Image& image);

}  // namespace scene::kit
