// PadControl: the keyboard and gamepads (SDL game controllers, plugged in at any time) as a
// player's hands. On the board they aim through a virtual finger held at the launch slot, so the
// guide line, the aim rules and the rejections are exactly a finger's; on the menus they move a
// focus ring between the buttons that a tap could reach (in a list, also those scrolled away,
// which the list brings into view) and press the one under it with a tap.
//
//   keyboard  Left / Right turn the aim 0.5 degree a press (0.1 with Shift; held keys repeat),
//             Space or Enter throws, H shows the hint, Esc goes back as the home button does;
//             on the menus the arrows move the focus ring and Space or Enter presses.
//   gamepad   left stick turns the aim (the further, the faster), shoulder buttons turn it in
//             0.1 degree steps (held: repeat), south button throws or presses, east goes back,
//             north shows the hint; d-pad and stick move the focus ring on the menus.
// The aim starts from the last throw's direction, whoever threw it.
#pragma once
#include <SDL.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "app/frontend/InputScript.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"

namespace eng {
class Button;
class World;
}  // namespace eng
namespace scene {
struct GameScene;
}
class BallSpawner;
class GuideLineDrawer;
class InputManager;

namespace frontend {

class Overlay;

class PadControl {
 public:
  static constexpr int kAimFinger = 3;  // the virtual finger at the slot
  static constexpr int kTapFinger = 4;  // taps on the focused button
  static constexpr float kStep = 0.5f, kFineStep = 0.1f;  // degrees a press
  static constexpr float kStickDegreesPerSecond = 60.0f;  // at full tilt
  static constexpr float kAimReach = 3.0f;                // world units from the ball

  PadControl();
  ~PadControl();
  PadControl(const PadControl&) = delete;
  PadControl& operator=(const PadControl&) = delete;

  // Opens SDL's game controller system (the gamepads already plugged in arrive as added events).
  void open();
  // Lets go of the gamepads; before SDL quits.
  void close();
  // Pointer events go to the game through feed (the front-end's, which also records them).
  using Feed = std::function<void(int id, PointerKind kind, eng::Vec2 screenPoint)>;
  void attach(eng::World& world, Feed feed, const scene::GameScene& game);
  // True when the event was a key or gamepad event it took.
  bool handle(const SDL_Event& e);
  // A mouse or touch was used: the focus ring goes until the next key or button.
  void pointerUsed() { ringShown_ = false; }
  // Before the world ticks: the stick's turning, held shoulder buttons, the finger and taps.
  void beginFrame(float dt);
  // The focus ring over the focused button, in the list's raster pixels.
  void drawFocus(Overlay& overlay, eng::DrawList& list) const;

  float aimDegrees() const { return aim_; }  // clockwise from straight up
  // The button under the focus ring; nullptr when no ring is shown.
  const eng::Button* focused() const { return ringShown_ ? focusedButton() : nullptr; }
  bool aiming() const;

 private:
  enum class Move { Left, Right, Up, Down };
  void turn(float degrees);
  void throwBall();
  void press(eng::Button* b);
  void back();
  void hint();
  void moveFocus(Move m);
  std::vector<eng::Button*> focusableButtons() const;
  eng::Button* defaultFocus(const std::vector<eng::Button*>& all) const;
  void bringIntoView(const eng::Button& b);
  void select();
  eng::Button* focusedButton() const;
  std::vector<eng::Button*> reachableButtons() const;
  eng::Button* reachable(const char* name) const;
  std::optional<eng::Vec2> aimScreenPoint() const;
  void noteLastThrow();

  eng::World* world_ = nullptr;
  Feed feed_;
  InputManager* inputManager_ = nullptr;
  GuideLineDrawer* guideLine_ = nullptr;
  BallSpawner* magazine_ = nullptr;

  float aim_ = 0;            // degrees clockwise from straight up
  bool padMode_ = false;     // the last hands were keys or a gamepad
  bool fingerDown_ = false;  // the virtual finger is on the board
  bool wasFlying_ = false;
  std::optional<eng::Vec2> pendingTapUp_;  // the tap's lift, one frame after its down
  eng::Button* focus_ = nullptr;
  bool ringShown_ = false;

  std::vector<SDL_GameController*> pads_;
  float stickX_ = 0, stickY_ = 0;
  int fineHeld_ = 0;       // -1 left shoulder, +1 right shoulder
  float fineRepeat_ = 0;   // seconds to the next repeat step
  float stickNavCooldown_ = 0;
};

}  // namespace frontend
