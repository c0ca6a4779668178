#include "app/frontend/PadControl.h"

#include <algorithm>
#include <cmath>

#include "app/frontend/Overlay.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "play/BallSpawner.h"
#include "play/BallThrower.h"
#include "play/GuideLineDrawer.h"
#include "play/InputManager.h"
#include "scene/GameScene.h"

namespace frontend {

namespace {

constexpr float kStickDead = 0.2f;      // of full tilt; less is a resting stick
constexpr float kStickNav = 0.6f;       // tilt that moves the focus on the menus
constexpr float kStickNavRepeat = 0.25f;
constexpr float kHeldDelay = 0.4f, kHeldRepeat = 1.0f / 20;  // shoulder buttons held down

// The ways back, most local first: a tutorial's panel, a purchase's confirm card, a menu panel,
// then the screens' home.
constexpr const char* kBackButtons[] = {"BtnCloseTutorial", "BtnCancel", "BtnClose", "BtnBack", "BtnHomeInGame", "BtnHomeAtFail", "BtnHome"};

// Brings an angle into -180 up to but not including 180. fmod keeps the sign of its input, so a
// negative remainder needs another turn: 190 becomes -170, and -190 goes through -10 and 350 to
// 170.
float wrapDegrees(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  return (d < 0 ? d + 360.0f : d) - 180.0f;
}

// Sint16 reaches -32768, which would come out just below -1 without the clamp.
float axis(Sint16 v) { return std::clamp(v / 32767.0f, -1.0f, 1.0f); }

eng::Vec2 centreOf(const eng::Button& b) {
  const eng::GameObject& o = b.gameObject();
  return eng::uiToScreen(o).apply(eng::uiRect(o).center());
}

}  // namespace

PadControl::PadControl() = default;

PadControl::~PadControl() { close(); }

// Emptying the list lets the destructor call this again after an explicit close without closing a
// pad twice.
void PadControl::close() {
  for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
  pads_.clear();
}

void PadControl::open() {
  // Pad events stop without focus unless asked for; the game pauses then anyway and drops them.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    eng::log::warn("frontend: no gamepad support (", SDL_GetError(), "); keyboard only");
}

// While world_ is null, handle takes device events only and beginFrame does nothing. The board's
// parts may be null; the methods that use them check first.
void PadControl::attach(eng::World& world, Feed feed, const scene::GameScene& game) {
  world_ = &world;
  feed_ = std::move(feed);
  inputManager_ = game.board.inputManager;
  guideLine_ = game.board.guideLine;
  magazine_ = game.board.ballSpawner;
}

// Chooses between the two meanings of the same controls. It needs an active input manager, a ball
// waiting in the list and none in flight, so during a flight the arrows move the button focus
// instead.
bool PadControl::aiming() const {
  return inputManager_ && inputManager_->isActiveAndEnabled() && magazine_ && !magazine_->spawnBallList.empty() &&
         !magazine_->fireBall;
}

// ---------------------------------------------------------------- events

bool PadControl::handle(const SDL_Event& e) {
  // Gamepads plugged in before the game scene is up are opened all the same.
  const bool device = e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED;
  if (!world_ && !device) return false;
  switch (e.type) {
    case SDL_KEYDOWN: {
      // Arrows act on every key repeat, so holding one keeps turning or moving. Throwing,
      // pressing, hint and back act on the first event only, or a held key would fire them again
      // and again.
      const bool fine = (e.key.keysym.mod & KMOD_SHIFT) != 0, first = !e.key.repeat;
      switch (e.key.keysym.sym) {
        case SDLK_LEFT: aiming() ? turn(fine ? -kFineStep : -kStep) : moveFocus(Move::Left); return true;
        case SDLK_RIGHT: aiming() ? turn(fine ? kFineStep : kStep) : moveFocus(Move::Right); return true;
        // Up and down are still reported as handled while aiming, though they do nothing then.
        case SDLK_UP: if (!aiming()) moveFocus(Move::Up); return true;
        case SDLK_DOWN: if (!aiming()) moveFocus(Move::Down); return true;
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_KP_ENTER: if (first) aiming() ? throwBall() : select(); return true;
        case SDLK_h: if (first) hint(); return true;
        case SDLK_ESCAPE: if (first) back(); return true;
        default: return false;
      }
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, which is a device index; for a removed one it is an instance id,
      // hence the different lookup below.
      if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which)) {
        pads_.push_back(p);
        eng::log::info("frontend: gamepad \"", SDL_GameControllerName(p) ? SDL_GameControllerName(p) : "?", "\" connected");
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (SDL_GameController* p = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
        pads_.erase(std::remove(pads_.begin(), pads_.end(), p), pads_.end());
        SDL_GameControllerClose(p);
        // A tilt or shoulder left set would go on turning the aim in beginFrame after the pad is
        // gone. This state is shared by all pads, so it is cleared for the others too.
        stickX_ = stickY_ = 0;
        fineHeld_ = 0;
        eng::log::info("frontend: gamepad disconnected");
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      // Only the position is stored, because SDL reports an axis when it changes; beginFrame turns
      // a steady tilt into steady motion.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = axis(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = axis(e.caxis.value);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: aiming() ? throwBall() : select(); break;
        case SDL_CONTROLLER_BUTTON_B: back(); break;
        case SDL_CONTROLLER_BUTTON_Y: hint(); break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
          // The press turns one fine step at once, and beginFrame repeats it after kHeldDelay. The
          // shoulder is remembered even when not aiming, and its delay runs down only while
          // aiming.
          fineHeld_ = e.cbutton.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER ? -1 : 1;
          fineRepeat_ = kHeldDelay;
          if (aiming()) turn(fineHeld_ * kFineStep);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: aiming() ? turn(-kStep) : moveFocus(Move::Left); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: aiming() ? turn(kStep) : moveFocus(Move::Right); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: if (!aiming()) moveFocus(Move::Up); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: if (!aiming()) moveFocus(Move::Down); break;
        default: break;
      }
      return true;
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER || e.cbutton.button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)
        fineHeld_ = 0;
      return true;
    default: return false;
  }
}

// ---------------------------------------------------------------- each frame

void PadControl::beginFrame(float dt) {
  if (!world_) return;
  const bool flying = magazine_ && magazine_->fireBall;
  // Only the change from no ball in flight to one counts, so the aim is taken over once per throw.
  if (flying && !wasFlying_) noteLastThrow();
  wasFlying_ = flying;
  // Comes a frame after press sent the Down, at the same point, so a tap is held across a frame
  // boundary.
  if (pendingTapUp_) {
    feed_(kTapFinger, PointerKind::Up, *pendingTapUp_);
    pendingTapUp_.reset();
  }
  // Lifted only once aiming has stopped listening, so leaving never throws.
  if (fingerDown_ && !(inputManager_ && inputManager_->isActiveAndEnabled())) {
    feed_(kAimFinger, PointerKind::Up, {0, 0});
    fingerDown_ = false;
  }
  const bool canAim = aiming();
  if (canAim) {
    if (std::fabs(stickX_) > kStickDead) {
      // Rescaled so that turning starts from zero at the edge of the dead zone instead of with a
      // jump. A tilt of 0.6 gives 0.5, squared 0.25, a quarter of the full rate.
      const float tilt = (std::fabs(stickX_) - kStickDead) / (1 - kStickDead);
      turn(std::copysign(tilt * tilt * kStickDegreesPerSecond * dt, stickX_));  // fine near the middle
    }
    if (fineHeld_ != 0 && (fineRepeat_ -= dt) <= 0) {
      turn(fineHeld_ * kFineStep);
      // Adding to the timer rather than resetting it carries over the overshoot, so the rate
      // averages 20 steps a second. At most one step is made per frame.
      fineRepeat_ += kHeldRepeat;
    }
  } else if (std::max(std::fabs(stickX_), std::fabs(stickY_)) <= kStickNav) {
    stickNavCooldown_ = 0;  // back at rest: the next flick moves at once
  } else if ((stickNavCooldown_ -= dt) <= 0) {
    moveFocus(std::fabs(stickX_) > std::fabs(stickY_) ? (stickX_ < 0 ? Move::Left : Move::Right)
                                                      : (stickY_ < 0 ? Move::Up : Move::Down));
    stickNavCooldown_ = kStickNavRepeat;
  }
  // padMode_ is set by turning, throwing or moving the focus. While it is false no aim finger is
  // fed, which leaves aiming to mouse or touch.
  if (!canAim || !padMode_) return;
  std::optional<eng::Vec2> at = aimScreenPoint();
  if (!at) return;
  // Down must come once before any Move. The Move is then sent each frame even if the angle is
  // unchanged, because the point also depends on the ball and the camera.
  if (!fingerDown_) feed_(kAimFinger, PointerKind::Down, *at);
  else feed_(kAimFinger, PointerKind::Move, *at);
  fingerDown_ = true;
}

// ---------------------------------------------------------------- aiming

void PadControl::turn(float degrees) {
  aim_ = wrapDegrees(aim_ + degrees);
  padMode_ = true;
  ringShown_ = false;
}

// The finger's point: the aim's direction from the ball in the slot, kAimReach away.
std::optional<eng::Vec2> PadControl::aimScreenPoint() const {
  const eng::Camera* cam = eng::Camera::main(*world_);
  if (!cam || !magazine_ || magazine_->spawnBallList.empty()) return std::nullopt;
  const eng::Vec2 ball = magazine_->spawnBallList.front()->transform().position().xy();
  const float rad = aim_ * eng::kDeg2Rad;
  // Zero degrees is straight up and positive angles turn clockwise, hence sine for x and cosine
  // for y: 90 gives (1, 0), to the right.
  return cam->worldToScreenPoint(eng::Vec3{ball + eng::Vec2{std::sin(rad), std::cos(rad)} * kAimReach, 0});
}

void PadControl::throwBall() {
  std::optional<eng::Vec2> at = aimScreenPoint();
  if (!at) return;
  padMode_ = true;
  // A finger that goes down and up in one frame is still held once between: traced, then thrown.
  if (!fingerDown_) feed_(kAimFinger, PointerKind::Down, *at);
  feed_(kAimFinger, PointerKind::Up, *at);
  // With the finger marked as lifted, beginFrame starts the next aim with a fresh Down once
  // aiming() holds again.
  fingerDown_ = false;
}

// Whoever threw (keys, pad, mouse or touch), the next aim starts along that throw.
void PadControl::noteLastThrow() {
  // The first two guide points give the first leg of the path; fewer than two leave the aim as it
  // was, as does a leg too short to have a direction.
  if (!guideLine_ || guideLine_->hitPointList.size() < 2) return;
  const eng::Vec3 d = guideLine_->hitPointList[1] - guideLine_->hitPointList[0];
  if (std::fabs(d.x) + std::fabs(d.y) < 1e-4f) return;
  // x comes first to match aimScreenPoint, where angles are measured from straight up: a leg of
  // (1, 1) gives 45 degrees.
  aim_ = std::atan2(d.x, d.y) / eng::kDeg2Rad;
}

// ---------------------------------------------------------------- buttons

// Buttons a tap at their centre would press: shown, clickable, and not under another panel.
std::vector<eng::Button*> PadControl::reachableButtons() const {
  std::vector<eng::Button*> out;
  const eng::UiSystem* ui = world_->system<eng::UiSystem>();
  if (!ui) return out;
  for (eng::Button* b : world_->FindObjectsOfType<eng::Button>())
    if (b->canClick() && ui->raycast(centreOf(*b)).button == b) out.push_back(b);
  return out;
}

eng::Button* PadControl::reachable(const char* name) const {
  for (eng::Button* b : reachableButtons())
    if (b->gameObject().name() == name) return b;
  return nullptr;
}

eng::Button* PadControl::focusedButton() const {
  if (!focus_ || !world_) return nullptr;
  std::vector<eng::Button*> all = reachableButtons();
  // focus_ may outlive its button, so it is only compared with the live list and handed out if
  // found there. Callers should use this result rather than focus_ itself.
  return std::find(all.begin(), all.end(), focus_) != all.end() ? focus_ : nullptr;
}

namespace {

// The scroll view whose content holds the button, or nullptr.
eng::ScrollView* listOf(const eng::Button& b) {
  for (const eng::GameObject* o = b.gameObject().parent(); o; o = o->parent()) {
    auto* view = o->GetComponent<eng::ScrollView>();
    if (!view || !view->content()) continue;
    for (const eng::GameObject* c = &b.gameObject(); c && c != o; c = c->parent())
      if (c == &view->content()->gameObject()) return view;
  }
  return nullptr;
}

struct Span {
  float bottom, top;  // screen points, y up
};

Span spanOf(const eng::GameObject& o) {
  const eng::Rect r = eng::uiRect(o);
  const eng::Affine2 m = eng::uiToScreen(o);
  const float a = m.apply(r.min).y, z = m.apply(r.max()).y;
  return {std::min(a, z), std::max(a, z)};
}

}  // namespace

// What the ring may go to: the buttons a tap would press, and in a list on top (the stage
// select), also its pressable buttons scrolled out of view, which are brought back when chosen.
std::vector<eng::Button*> PadControl::focusableButtons() const {
  std::vector<eng::Button*> out = reachableButtons();
  const eng::UiSystem* ui = world_->system<eng::UiSystem>();
  if (!ui) return out;
  for (eng::Button* b : world_->FindObjectsOfType<eng::Button>()) {
    if (!b->canClick() || std::find(out.begin(), out.end(), b) != out.end()) continue;
    eng::ScrollView* view = listOf(*b);
    if (!view || !view->isActiveAndEnabled() || !view->viewport()) continue;
    const eng::GameObject& vp = view->viewport()->gameObject();
    if (ui->raycast(eng::uiToScreen(vp).apply(eng::uiRect(vp).center())).scroll == view) out.push_back(b);
  }
  return out;
}

// Scrolls the button's list so the whole button, and a little around it, is inside the view.
void PadControl::bringIntoView(const eng::Button& b) {
  eng::ScrollView* view = listOf(b);
  if (!view || !view->viewport()) return;
  const Span v = spanOf(view->viewport()->gameObject()), s = spanOf(b.gameObject());
  const float margin = 0.25f * (s.top - s.bottom);
  if (s.top > v.top - margin) view->scrollBy(-(s.top - (v.top - margin)));
  else if (s.bottom < v.bottom + margin) view->scrollBy(v.bottom + margin - s.bottom);
}

// Where the ring starts on a screen: PLAY on the home screen; in a list, its last pressable
// button (on the stage select, the stage to play next); else the first button there is.
eng::Button* PadControl::defaultFocus(const std::vector<eng::Button*>& all) const {
  if (eng::Button* play = reachable("BtnPlay")) return play;
  eng::Button* last = nullptr;
  eng::Vec2 lastAt;
  for (eng::Button* b : all) {
    if (!listOf(*b)) continue;
    const eng::Vec2 c = centreOf(*b);
    const Span s = spanOf(b->gameObject());
    const float rowTolerance = 0.5f * (s.top - s.bottom);
    if (!last || c.y < lastAt.y - rowTolerance || (std::fabs(c.y - lastAt.y) <= rowTolerance && c.x > lastAt.x))
      last = b, lastAt = c;
  }
  if (last) return last;
  std::vector<eng::Button*> shown = reachableButtons();
  return shown.empty() ? nullptr : shown.front();
}

void PadControl::press(eng::Button* b) {
  // Null is accepted so that hint can pass on a failed lookup. A press is dropped while an earlier
  // tap still waits for its release, since both share kTapFinger.
  if (!b || pendingTapUp_) return;
  const eng::Vec2 c = centreOf(*b);
  feed_(kTapFinger, PointerKind::Down, c);
  pendingTapUp_ = c;
}

void PadControl::back() {
  // The order of kBackButtons is the priority: the first name that is reachable is pressed and the
  // rest are left alone, so one press goes back one level.
  for (const char* name : kBackButtons)
    if (eng::Button* b = reachable(name)) {
      press(b);
      return;
    }
}

void PadControl::hint() { press(reachable("BtnHint")); }

void PadControl::select() {
  if (eng::Button* b = focusedButton(); b && ringShown_) press(b);
  else moveFocus(Move::Up);  // the first press only shows where the focus is
}

// To the nearest button that way, counting sideways distance more than distance ahead. From
// outside a list, with nothing that way but the list, into it, so no place is a dead end.
void PadControl::moveFocus(Move m) {
  padMode_ = true;
  std::vector<eng::Button*> all = focusableButtons();
  if (all.empty()) return;
  eng::Button* current = focusedButton();
  if (!current || !ringShown_) {
    focus_ = current ? current : defaultFocus(all);
    if (focus_) bringIntoView(*focus_);
    ringShown_ = focus_ != nullptr;
    return;
  }
  const eng::Vec2 dir = m == Move::Left ? eng::Vec2{-1, 0} : m == Move::Right ? eng::Vec2{1, 0} : m == Move::Up ? eng::Vec2{0, 1} : eng::Vec2{0, -1};
  const eng::Vec2 from = centreOf(*current);
  const std::vector<eng::Button*> shown = reachableButtons();
  const bool inList = listOf(*current) != nullptr, sideways = m == Move::Left || m == Move::Right;
  const Span row = spanOf(current->gameObject());
  eng::Button* best = nullptr;
  float bestScore = 0;
  for (eng::Button* b : all) {
    const eng::Vec2 off = centreOf(*b) - from;
    const float ahead = eng::dot(off, dir), side = std::fabs(eng::dot(off, {-dir.y, dir.x}));
    if (b == current || ahead <= 1.0f) continue;
    // In a list, sideways stays in the row; from outside, only what shows of it is near.
    if (inList && sideways && side > 0.5f * (row.top - row.bottom)) continue;
    if (!inList && listOf(*b) && std::find(shown.begin(), shown.end(), b) == shown.end()) continue;
    const float score = ahead + 2.5f * side;
    if (!best || score < bestScore) best = b, bestScore = score;
  }
  if (!best && !inList) {
    eng::Button* into = defaultFocus(all);
    eng::ScrollView* list = into ? listOf(*into) : nullptr;
    if (list && list->viewport()) {
      const eng::GameObject& vp = list->viewport()->gameObject();
      if (eng::dot(eng::uiToScreen(vp).apply(eng::uiRect(vp).center()) - from, dir) > 1.0f) best = into;
    }
  }
  if (!best) return;
  focus_ = best;
  bringIntoView(*best);
}

void PadControl::drawFocus(Overlay& overlay, eng::DrawList& list) const {
  const eng::Button* b = ringShown_ ? focusedButton() : nullptr;
  if (!b) return;
  const eng::GameObject& o = b->gameObject();
  const eng::Rect r = eng::uiRect(o);
  const eng::Affine2 toScreen = eng::uiToScreen(o);
  const eng::Vec2 a = toScreen.apply(r.min), z = toScreen.apply(r.max());
  // Scales with the screen height but stays at least 3 pixels, which is the thickness up to a
  // height of 1000.
  const float t = std::max(3.0f, list.screen.y * 0.003f);
  // A light ring with a dark one around it, so it reads on gold buttons and dark panels alike.
  const eng::Color colours[2] = {{0.05f, 0.03f, 0.15f, 0.8f}, {1.0f, 1.0f, 1.0f, 0.95f}};
  for (int ringIndex = 0; ringIndex < 2; ++ringIndex) {
    // The dark ring starts 3t outside the button and the light one 2t, each t thick, so they touch
    // and leave a gap of t around the button.
    const float pad = t * (3.0f - ringIndex);
    const float x0 = std::min(a.x, z.x) - pad, x1 = std::max(a.x, z.x) + pad;
    // Screen points run y up and the list y down, so the larger y becomes the top edge: on a
    // height of 2000, a button from 300 to 400 spans 1600 to 1700 before padding.
    const float y0 = list.screen.y - std::max(a.y, z.y) - pad, y1 = list.screen.y - std::min(a.y, z.y) + pad;
    const eng::Color c = colours[ringIndex];
    overlay.rect(list, x0, y0, x1 - x0, t, c);
    overlay.rect(list, x0, y1 - t, x1 - x0, t, c);
    overlay.rect(list, x0, y0, t, y1 - y0, c);
    overlay.rect(list, x1 - t, y0, t, y1 - y0, c);
  }
}

}  // namespace frontend
