// BoardGame: the board and its services in a headless World, with no screens: what the stage
// tool and the board's end-to-end tests play on. Throws go through the finger path (press near
// the launcher, drag to the aim point, hold a frame, lift), exactly as a player's would.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/Clock.h"
#include "platform/device/Haptics.h"
#include "platform/device/PrefStore.h"
#include "platform/engine/World.h"
#include "scene/Board.h"
#include "scene/Services.h"

namespace headless {

// The clear and fail screens stand-ins record what the judge handed them.
struct BoardOutcome {
  bool cleared = false;
  bool failed = false;
  int grade = -1;  // balls left at the clear
};

class BoardGame {
 public:
  // documents: the catalogue in play order (each a stage document's text).
  explicit BoardGame(std::vector<std::string> documents);
  ~BoardGame();
  BoardGame(const BoardGame&) = delete;
  BoardGame& operator=(const BoardGame&) = delete;

  eng::World& world() { return world_; }
  scene::Board& board() { return board_; }
  scene::Services& services() { return services_; }
  eng::RecordingHaptics& haptics() { return haptics_; }
  eng::PrefStore& prefs() { return prefs_; }

  // Another catalogue on the same board, at the default frame length: the board's art, built
  // anew for each game, is most of what a short solve costs.
  void setCatalogue(std::vector<std::string> documents);

  // Builds catalogue index `index` and switches aiming on, as the in-game flow does.
  void startStage(int index);

  // One throw towards `aim` (world units). Returns the traced path that was thrown, empty if
  // nothing was thrown (a rejected aim, no ball). Waits for the flight to end and the next
  // ball to settle in the slot (unless `settle` is false: the flight's end is enough).
  std::vector<eng::Vec3> throwAt(eng::Vec2 aim, bool settle = true);

  // Finger primitives in world units, for tests that need finer control.
  void fingerDown(eng::Vec2 world);
  void fingerMove(eng::Vec2 world);
  void fingerUp(eng::Vec2 world);
  void step(int frames = 1);
  void stepSeconds(double seconds);
  // The frame length (1/60 s unless set): a throw must come out the same at any frame rate.
  void setFrameSeconds(float seconds) {
    frame_ = seconds;
    jitter_ = {};
  }
  float frameSeconds() const { return frame_; }
  // For tools that only read outcomes: effects keep their timing but are not worked out for
  // drawing, and sounds are not played. Off again for each new lease.
  void setUnseen(bool unseen) { world_.setUnseen(unseen); }
  // Frames of uneven length, each drawn between `shortest` and `longest` seconds from `seed`: a
  // browser's animation frames on a busy machine.
  void setFrameJitter(float shortest, float longest, uint32_t seed);

  bool flightInProgress() const;
  int ballsLeft() const;
  int bulbsLit() const;
  int bulbsTotal() const;
  BoardOutcome outcome() const;

 private:
  eng::Vec2 toScreen(eng::Vec2 world) const;
  float nextFrame();
  float frame_ = 1.0f / 60.0f;
  struct Jitter {
    float shortest = 0, longest = 0;
    uint32_t state = 0;
  } jitter_;
  eng::FakeClock clock_;
  eng::RecordingHaptics haptics_;
  eng::PrefStore prefs_;
  eng::World world_;
  scene::Board board_;
  scene::Services services_;
};

// A BoardGame lent from this thread's spares (or a new one), with its catalogue set; it goes
// back to the spares when the lease ends. The catalogue must not be changed while it is lent:
// each stage is parsed once and its restarts build from that record.
class BoardGameLease {
 public:
  explicit BoardGameLease(std::vector<std::string> documents);
  ~BoardGameLease();
  BoardGameLease(const BoardGameLease&) = delete;
  BoardGameLease& operator=(const BoardGameLease&) = delete;
  BoardGame& operator*() const { return *game_; }
  BoardGame* operator->() const { return game_.get(); }

 private:
  std::unique_ptr<BoardGame> game_;
};

}  // namespace headless
