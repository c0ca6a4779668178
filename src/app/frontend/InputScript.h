// InputScript: fingers and clicks replayed from a small text file (--input), for people who
// want to show a sequence and for the window tests. One command per line, '#' starts a
// comment, coordinates are pixels of the reference screen 1242 x 2208 with the origin at the
// top-left (stretched onto the real window):
//
//   wait N                  let N frames pass
//   down X Y                a finger touches
//   move X Y                the finger moves (its held position from this frame on)
//   up X Y                  the finger is lifted
//   tap X Y                 down, and up in the next frame
//   drag X1 Y1 X2 Y2 N      down at 1, N frames gliding to 2, one more frame held there, then
//                           up in the frame after (a throw: the path traced while held flies)
//   click NAME              tap the centre of the shown button whose object name or caption
//                           is NAME (the rest of the line); fails when none is shown
//   until NAME [N]          wait until an object of that name is shown, at most N frames
//                           (default 600); fails when it never shows
//   key NAME [N]            press and release a key N times (default 1), one press a frame;
//                           NAME as SDL names keys (Left, Right, Space, Return, Escape, H),
//                           "shift+" (or "ctrl+") before it holds Shift (or Ctrl)
//   pad connect             plug in a gamepad (SDL's virtual joystick); pad disconnect pulls it
//   pad BUTTON              press a gamepad button (a, b, x, y, leftshoulder, rightshoulder,
//                           dpleft, dpright, dpup, dpdown), released in the next frame
//   stick X Y               the gamepad's left stick from now on, each axis -1 to 1 (y down)
//   wheel X Y N             the mouse wheel turned N notches (+ away from the player, as to go
//                           up a list; fractions as a touchpad gives) with the pointer at X Y
//   background N            the window loses focus for N frames, as a phone app sent to the
//                           background (the game pauses), then gets it back
//   resize W H              the window is resized to W x H (as a person dragging its corner)
//   screenshot FILE         write what the window shows at the end of this frame
//   quit                    close the window at the end of this frame
//
// Recorded runs (replays/, lumenshot --replay) use the same language with exact values:
//   version V, catalogue MD5, seed N, clock MICROS OFFSET, prefs BASE64|-   the run's start
//   screen W H              the game's screen, in pixels, from now on
//   finger ID down|move|up X Y   a pointer event as fed to the game, in screen points
//   scroll X Y D            a wheel's scroll as fed to the game: D screen points at X Y
//   pause, resume MICROS    sent to the background, and back after MICROS of wall time
//   frame DT                the frame ends, ticked DT seconds; the next lines are the next frame's
//
// The script runs at the start of each frame, before the world's input step, so what it does
// lands in that frame. A step that spans frames ends in the frame of its last action, and the
// next step starts in that same frame. A failed step stops the script and the run ends with
// an error.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace frontend {

constexpr eng::Vec2 kReferenceScreen{1242, 2208};

// Reference pixel (top-left origin, y down) to a screen point of the window (bottom-left, y up).
eng::Vec2 screenPointFromReference(eng::Vec2 reference, eng::Vec2 screen);

enum class ScriptOp {
  Wait, Down, Move, Up, Tap, Drag, Click, Until, Key, Pad, Stick, Wheel, Background, Resize, Screenshot, Quit,
  // Recorded runs.
  Version, Catalogue, Seed, Clock, Prefs, Screen, Finger, Scroll, Pause, Resume, Frame
};

struct ScriptStep {
  ScriptOp op = ScriptOp::Wait;
  eng::Vec2 a{0, 0}, b{0, 0};  // reference pixels
  int frames = 0;
  std::string text;  // button or object name, file
  int line = 0;
};

// Bounds on what a script (or a recording) may hold, so a stranger's file costs little to refuse.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;
constexpr size_t kMaxScriptSteps = 1'000'000;
constexpr size_t kMaxScriptLineBytes = 4096;
// "prefs " and the Base64 of a preference file at the store's 4 MiB cap, with room for a CR.
constexpr size_t kMaxPrefsLineBytes = 6 + ((size_t{4} << 20) + 2) / 3 * 4 + 8;
constexpr int kMaxScriptFrames = 36'000;  // ten minutes at 60 frames a second
constexpr int kMaxKeyPresses = 1000;
// A real display's side in pixels (8K is 7680); a recorded screen outside this is not a run.
constexpr int kMinScreenSide = 32, kMaxScreenSide = 8192;
constexpr int64_t kMaxUtcOffsetSeconds = 18 * 3600;

// Parses a whole script; on the first bad line returns false with "line N: why" in error,
// the line quoted cut short and escaped. loadInputScript streams the file, never holding more
// than one line beyond the steps.
bool parseInputScript(std::string_view text, std::vector<ScriptStep>& out, std::string& error);
bool loadInputScript(const std::filesystem::path& file, std::vector<ScriptStep>& out, std::string& error);

// A line for a message: its first bytes, control and other non-ASCII bytes as \xHH.
std::string quoteLine(std::string_view line);

// Turns lines into steps one at a time, counting them.
class ScriptReader {
 public:
  bool line(std::string_view line, std::vector<ScriptStep>& out, std::string& error);

 private:
  int lineNo_ = 0;
};

enum class PointerKind { Down, Move, Up };

// What a script needs from the running game.
class ScriptHands {
 public:
  virtual ~ScriptHands() = default;
  virtual eng::Vec2 screenSize() const = 0;
  virtual void pointer(PointerKind kind, eng::Vec2 screenPoint) = 0;
  // The screen point at the centre of the shown button named so (object name or caption).
  virtual std::optional<eng::Vec2> buttonCentre(std::string_view name) const = 0;
  virtual bool shown(std::string_view objectName) const = 0;
  // A key pressed and released; false when no key has that name (or no keyboard here).
  virtual bool key(std::string_view /*name*/) { return false; }
  // "connect", "disconnect" or a button pressed (released next frame); false when it cannot be.
  virtual bool pad(std::string_view /*what*/) { return false; }
  virtual void padStick(eng::Vec2 /*tilt*/) {}
  // The wheel turned `notches` over a screen point; recorded runs give the exact scroll instead.
  virtual void wheel(eng::Vec2 /*screenPoint*/, float /*notches*/) {}
  virtual void scroll(eng::Vec2 /*screenPoint*/, float /*screenPoints*/) {}
  // Recorded runs: an exact pointer event, the screen's size, the background, this frame's delta.
  virtual void finger(int /*id*/, PointerKind /*kind*/, eng::Vec2 /*screenPoint*/) {}
  virtual void screenTo(int /*width*/, int /*height*/) {}
  virtual void pauseRun() {}
  virtual void resumeRun(int64_t /*micros*/) {}
  virtual void frameDelta(float /*seconds*/) {}
  // Paused from the end of this frame for `frames` frames, then resumed.
  virtual void background(int frames) = 0;
  virtual void resize(int width, int height) = 0;
  virtual void requestScreenshot(const std::string& file) = 0;
  virtual void requestQuit() = 0;
};

class ScriptRunner {
 public:
  enum class State { Running, Done, Failed };

  explicit ScriptRunner(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

  // Runs the steps due in this frame, up to the first that waits.
  State beginFrame(ScriptHands& hands);
  State state() const { return state_; }
  const std::string& error() const { return error_; }

 private:
  // True when the step is finished and the next one may run in the same frame.
  bool run(const ScriptStep& s, ScriptHands& hands);
  bool fail(const ScriptStep& s, const std::string& why);

  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  int phase_ = 0;    // progress inside a multi-frame step
  int waited_ = 0;   // frames spent in the current step
  eng::Vec2 clickAt_{0, 0};
  State state_ = State::Running;
  std::string error_;
};

}  // namespace frontend
