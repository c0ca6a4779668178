// BoardModel: one stage as plain geometry, read off the real scene once the builder has laid it
// out, and a fast stand-in for one flight. The path is traced with the guide line's rule
// (reflect off walls, bars, boxes and bulbs, end at anything else, 30 reflections); the ball's
// contacts along it are worked out as the physics steps see them: the ball stands where the
// step clock puts it every 0.02 s, its circle (0.8 growing to full size in 0.2 s, swelling by
// half after every repaint) swept from step to step along the path's corners, the contacts of
// a step taken in the order of impact, beams growing step by step. A flight whose outcome
// hangs on a float's width (a graze within 0.002, two contacts at one moment) is marked
// unclean: the solver never aims there.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ColorType.h"
#include "platform/engine/Math.h"

namespace headless {
class BoardGame;
}

namespace stagetool {

using eng::Vec2;

// A convex outline, counter-clockwise, with its bounds.
struct Outline {
  Vec2 v[8];
  Vec2 normal[8];  // outward, of the edge from v[i]
  Vec2 edge[8];    // from v[i] to the next corner
  float len2[8];   // the edge's squared length
  bool convex = false;  // every corner on the inner side of every edge (within a rounding)
  int n = 0;
  Vec2 lo{0, 0}, hi{0, 0};
};

enum class Role : uint8_t { Wall, Floor, Bulb, Paint, Prison, Key, Battery };

struct Piece {
  Role role = Role::Wall;
  int index = -1;  // into the role's own list below
  int entry = -1;  // objStructList entry of the stage document; -1 for walls
  Outline shape;
  bool reflects = false;
};

struct BulbInfo {
  ColorType color = ColorType::red;
  int piece = -1;
  int prison = -1;  // the cage holding it, -1 when free
};
struct PaintInfo {
  ColorType color = ColorType::red;
  bool colourless = false;
  int piece = -1;
};
struct KeyInfo {
  int prison = -1;  // the cage it opens, -1 when unpaired
  int piece = -1;
};
struct PrisonInfo {
  int piece = -1;
  uint32_t bulbs = 0;  // bulbs it holds
};
struct BatteryInfo {
  int piece = -1;
  Outline beam;        // the standing beam
  uint32_t bulbs = 0;  // bulbs the standing beam covers
  std::vector<float> reach;                 // per bulb: the growth (0 to 1) that first reaches it
  std::function<Outline(float)> shapeAt;    // the beam at a growth from 0 to 1
};

// What a board looks like between throws: lit bulbs, opened cages, fired batteries.
struct BoardState {
  uint32_t lit = 0, open = 0, fired = 0;
  bool operator==(const BoardState&) const = default;
};

struct Flight {
  std::vector<Vec2> path;  // launch point, reflections, end
  BoardState after;       // once the beams have grown: what the next throw starts from
  uint32_t litAtEnd = 0;  // lit when the flight ended: what the judge sees
  bool clean = true;
  const char* why = "";  // what made it unclean
  int reflections = 0;
};

class BoardModel {
 public:
  // Reads the stage the game has just built (startStage done).
  static BoardModel fromGame(headless::BoardGame& game);

  Vec2 slot{0, 0};
  std::vector<ColorType> balls;  // the whole magazine, extra balls included
  int stagePieces = 0;           // pieces placed by the stage document
  std::vector<Piece> pieces;     // walls and floor first
  std::vector<BulbInfo> bulbs;
  std::vector<PaintInfo> paints;
  std::vector<KeyInfo> keys;
  std::vector<PrisonInfo> prisons;
  std::vector<BatteryInfo> batteries;

  // States are bit sets of 32: a board with more bulbs, cages or batteries is not modelled.
  static constexpr size_t kMaxTracked = 32;
  // Empty, or what the board has more of than the model tracks.
  std::string beyondModel() const;

  uint32_t allBulbs() const { return bulbs.size() >= 32 ? ~0u : (1u << bulbs.size()) - 1; }
  // The bulb's shape is on: not lit and not held by a closed cage.
  bool live(const BoardState& s, int bulb) const;

  // The guide trace from the slot along dir.
  void trace(const BoardState& s, Vec2 dir, std::vector<Vec2>& path, int& reflections) const;
  // One throw of a ball of colour `ball` along dir.
  Flight fly(const BoardState& s, Vec2 dir, ColorType ball) const;
  // The same into `out`, whose path keeps its room from flight to flight.
  void fly(const BoardState& s, Vec2 dir, ColorType ball, Flight& out) const;
};

// Geometry helpers shared with the checks.
Outline makeOutline(const Vec2* pts, int n);
bool overlaps(const Outline& a, const Outline& b);
float pointDistance(const Outline& o, Vec2 p);

}  // namespace stagetool
