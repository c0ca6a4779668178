// StageChecks: record rules first, then the laid-out board.
#include "lib/StageChecks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string_view>

#include "app/headless/BoardGame.h"
#include "core/StageInfo.h"
#include "lib/BoardModel.h"
#include "platform/formats/JsonReader.h"
#include "scene/BoardGeometry.h"
#include "stage/StageFile.h"

namespace stagetool {
namespace {

// The ball waiting in the slot has its shape on: a piece it touches would react before the
// throw. Its circle (0.24) plus a little room.
constexpr float kSlotClearance = 0.5f;
// The queue of waiting balls: x, the lowest ball's height, the step between balls, and room
// around each ball (its circle at waiting size plus a little).
constexpr float kQueueX = -5.45f, kQueueBottom = -8.17f, kQueueStep = 1.1f, kQueueClearance = 0.35f;

// Gives the word a designer reads in a message for a piece kind. Values outside the listed kinds
// fall out of the switch to the general word "piece". This matters because pieceName passes on
// whatever kind the record holds, and the range test in checkRecord reports a bad kind without
// stopping the checks that follow it.
const char* kindName(objType t) {
  switch (t) {
    case objType::star: return "bulb";
    case objType::box: return "bar";
    case objType::triangle: return "colour box";
    case objType::prison: return "prison";
    case objType::key: return "key";
    case objType::batery: return "battery";
  }
  return "piece";
}

// Names a piece by kind and by its place in the document, so entry 3 holding a box reads "bar
// (objStructList[3])". The bounds test comes before the list is indexed: an entry outside the list
// still gets a name, with the plain word "piece", instead of a read past the end.
std::string pieceName(const StageInfo& info, int entry) {
  const char* kind = entry >= 0 && entry < static_cast<int>(info.objStructList.size())
                         ? kindName(info.objStructList[entry].thisType)
                         : "piece";
  return std::string(kind) + " (objStructList[" + std::to_string(entry) + "])";
}

// Counts by walking the whole list on each call; nothing is cached, so the result follows the
// record as it stands.
size_t countOf(const StageInfo& s, objType kind) {
  return static_cast<size_t>(std::count_if(s.objStructList.begin(), s.objStructList.end(),
                                           [&](const objectStruct& o) { return o.thisType == kind; }));
}

// Compares as int so that a value below the first colour is caught as well as one above the last:
// 0 to 4 pass, -1 and 5 do not.
bool colourOk(ColorType c) { return static_cast<int>(c) >= 0 && static_cast<int>(c) <= 4; }

// Ten whole turns: the editor writes angles within one, and beyond this a float angle has lost
// the fractions that aim a bounce.
constexpr float kMaxTurnDeg = 3600.0f;

// Prints with %g, which keeps six significant digits and drops trailing zeros: 3600 reads "3600",
// where std::to_string would give "3600.000000". The longest such output is far shorter than the
// buffer.
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// Checks scale and turn from the record alone, without geometry, so it can run before the board is
// built. The scale test asks for "above zero" and negates the whole, so a NaN part fails it too;
// testing for "zero or less" would let NaN through.
void checkPlacement(const StageInfo& s, std::vector<std::string>& out) {
  for (size_t i = 0; i < s.objStructList.size(); ++i) {
    const objectStruct& o = s.objStructList[i];
    const eng::Vec3& k = o.objScale;
    // A zero scale makes an outline that contains every point; a negative one turns it inside out.
    if (!(k.x > 0 && k.y > 0 && k.z > 0))
      out.push_back(pieceName(s, static_cast<int>(i)) + " has scale " + number(k.x) + ", " + number(k.y) + ", " +
                    number(k.z) + ": every part must be above zero");
    // The finite test is needed beside the limit because a NaN compares false with everything and
    // would pass the second half. The limit itself is allowed: 3600 and -3600 pass, 3601 does not.
    const eng::Vec3& r = o.objRotate;
    for (float a : {r.x, r.y, r.z})
      if (!std::isfinite(a) || std::fabs(a) > kMaxTurnDeg) {
        out.push_back(pieceName(s, static_cast<int>(i)) + " is turned by " + number(a) + " degrees, beyond " +
                      number(kMaxTurnDeg));
        // One line per piece is enough, so the remaining axes are not looked at once one is out of
        // range.
        break;
      }
  }
}

// Walks the parsed document depth first and carries the path for the messages. Array elements add
// an index and members add a dotted name, so a key repeated in the second element of "list" is
// reported "in list[1]". The value of a repeated key is walked as well, and a key given three
// times yields two lines, one for each repeat.
void findDuplicates(eng::JsonValue v, const std::string& path, std::vector<std::string>& out) {
  if (v.isArray()) {
    size_t i = 0;
    v.forEachElement([&](eng::JsonValue e) { findDuplicates(e, path + "[" + std::to_string(i++) + "]", out); });
    return;
  }
  // Numbers, strings and the other plain values hold no keys, so the recursion ends here.
  if (!v.isObject()) return;
  std::vector<std::string_view> seen;
  v.forEachMember([&](std::string_view key, eng::JsonValue m) {
    if (std::find(seen.begin(), seen.end(), key) != seen.end())
      out.push_back("key \"" + std::string(key) + "\" appears more than once " +
                    (path.empty() ? std::string("at the top level") : "in " + path) + "; the last one is used");
    else
      seen.push_back(key);
    findDuplicates(m, path.empty() ? std::string(key) : path + "." + std::string(key), out);
  });
}

// Gathers every fault of the record instead of stopping at the first, so a designer sees them
// together. It reads only the lists, and checkStage builds the board only if this adds nothing.
void checkRecord(const StageInfo& s, std::vector<std::string>& out) {
  struct Typed {
    objType kind;
    size_t entries;
    const char* list;
  };
  // Each row ties a piece kind to the list that holds its extra data. The two counts must be
  // equal, so an entry too many is a fault just as one too few is. Batteries have no row because
  // no list here belongs to them.
  const Typed typed[] = {{objType::star, s.starColorList.size(), "starColorList"},
                         {objType::box, s.boxStructList.size(), "boxStructList"},
                         {objType::triangle, s.triangleStructList.size(), "triangleStructList"},
                         {objType::prison, s.prisonIndexList.size(), "prisonIndexList"},
                         {objType::key, s.keyStructList.size(), "keyStructList"}};
  for (const Typed& t : typed)
    if (t.entries != countOf(s, t.kind))
      out.push_back(std::string(t.list) + " has " + std::to_string(t.entries) + " entries for " +
                    std::to_string(countOf(s, t.kind)) + " " + kindName(t.kind) + " pieces");
  // The size is cast to the signed type of ballCount, so a negative count is compared as it is and
  // reported as a mismatch.
  if (s.ballCount != static_cast<int32_t>(s.ballTypeList.size()))
    out.push_back("ballCount " + std::to_string(s.ballCount) + " but ballTypeList holds " +
                  std::to_string(s.ballTypeList.size()));
  if (s.ballTypeList.empty()) out.push_back("no ball");
  if (countOf(s, objType::star) == 0) out.push_back("no bulb");
  for (size_t i = 0; i < s.objStructList.size(); ++i) {
    int t = static_cast<int>(s.objStructList[i].thisType);
    if (t < 0 || t > 5) out.push_back("objStructList[" + std::to_string(i) + "] has unknown kind " + std::to_string(t));
  }
  for (ColorType c : s.ballTypeList)
    if (!colourOk(c)) out.push_back("ball colour " + std::to_string(static_cast<int>(c)) + " is not a colour");
  for (ColorType c : s.starColorList)
    if (!colourOk(c)) out.push_back("bulb colour " + std::to_string(static_cast<int>(c)) + " is not a colour");
  for (const auto* list : {&s.boxStructList, &s.triangleStructList})
    for (const boxStruct& b : *list)
      if (!colourOk(b.thisColor)) out.push_back("paint colour " + std::to_string(static_cast<int>(b.thisColor)) + " is not a colour");
  // The test is negated so that a NaN width fails along with a small one. A width of exactly 0.15
  // fails too.
  for (const boxStruct& b : s.boxStructList)
    if (!(b.sizeX > 0.15f)) out.push_back("a bar narrower than its shape margin (sizeX " + std::to_string(b.sizeX) + ")");
  // The loop variable hides the number() helper inside this body, hence std::to_string. It visits
  // prison entries, not distinct numbers: two prisons that both use 4 give the "used by 2 prisons"
  // line twice.
  for (int32_t number : s.prisonIndexList) {
    auto keys = std::count_if(s.keyStructList.begin(), s.keyStructList.end(),
                              [&](const keyStruct& k) { return k.pairPrisonIndex == number; });
    auto cages = std::count(s.prisonIndexList.begin(), s.prisonIndexList.end(), number);
    if (keys != 1) out.push_back("prison " + std::to_string(number) + " has " + std::to_string(keys) + " keys");
    if (cages != 1) out.push_back("pairing number " + std::to_string(number) + " is used by " + std::to_string(cages) + " prisons");
  }
  // The loop above starts from the prisons and so cannot notice a key whose number no prison has;
  // this one looks from the other side.
  for (const keyStruct& k : s.keyStructList)
    if (std::find(s.prisonIndexList.begin(), s.prisonIndexList.end(), k.pairPrisonIndex) == s.prisonIndexList.end())
      out.push_back("key " + std::to_string(k.pairPrisonIndex) + " has no prison");
  checkPlacement(s, out);
  // Only x and y count: a direction with z alone set is reported like a zero one.
  for (const eng::Vec3& d : s.hintDirList)
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || (d.x == 0 && d.y == 0))
      out.push_back("a hint direction that points nowhere");
}

// Compares the outline's extreme corners with the walls. Touching a wall exactly still counts as
// inside.
bool insideWalls(const Outline& o) {
  return o.lo.x >= board::kWallLeftX && o.hi.x <= board::kWallRightX && o.lo.y >= board::kFloorY &&
         o.hi.y <= board::kWallTopY;
}

// Needs the same record the model was built from, because the entry of a piece is used as an index
// into info's list for the messages.
void checkBoard(const StageInfo& info, const BoardModel& m, std::vector<std::string>& out) {
  if (!(m.slot.x > board::kWallLeftX && m.slot.x < board::kWallRightX && m.slot.y > board::kFloorY &&
        m.slot.y < board::kWallTopY))
    out.push_back("the launch slot is off the board");
  // Pieces with a negative entry come from no line of the document, so they are left out of the
  // tests below. The pointers lead into m.pieces, which stays unchanged for the whole call.
  std::vector<const Piece*> placed;
  for (const Piece& p : m.pieces)
    if (p.entry >= 0) placed.push_back(&p);
  for (const Piece* p : placed) {
    if (!insideWalls(p->shape)) out.push_back(pieceName(info, p->entry) + " is not inside the walls");
    if (pointDistance(p->shape, m.slot) < kSlotClearance) out.push_back(pieceName(info, p->entry) + " touches the ball in the slot");
    // The waiting balls stand in a column at the left edge; a piece under them cannot be read.
    for (size_t q = 1; q < m.balls.size(); ++q) {
      // Ball 0 is not in the column, so q starts at 1 and that ball takes the lowest place, y =
      // -8.17. Ball 3 stands two steps up, at -8.17 + 2 * 1.1 = -5.97.
      Vec2 queued{kQueueX, static_cast<float>(q - 1) * kQueueStep + kQueueBottom};
      if (pointDistance(p->shape, queued) >= kQueueClearance) continue;
      out.push_back(pieceName(info, p->entry) + " sits on the column of waiting balls");
      // A tall piece may cover several waiting balls; the first hit is enough for one message.
      break;
    }
  }
  for (const PrisonInfo& cage : m.prisons) {
    // The bulbs under a cage are kept as a bit mask, one bit each, so a mask of binary 101 means
    // two bulbs held.
    int held = std::popcount(cage.bulbs);
    if (held != 1)
      out.push_back(pieceName(info, m.pieces[cage.piece].entry) + " holds " + std::to_string(held) + " bulbs, not one");
  }
  // Starting k after i tests each pair once and never a piece against itself: 5 pieces make 10
  // pairs.
  for (size_t i = 0; i < placed.size(); ++i) {
    for (size_t k = i + 1; k < placed.size(); ++k) {
      const Piece& a = *placed[i];
      const Piece& b = *placed[k];
      // Either piece may come first in the list, so both orders are tried. Such a pair skips the
      // overlap test entirely; how many bulbs a cage holds is settled by the count above.
      bool cageOnBulb = (a.role == Role::Prison && b.role == Role::Bulb) || (a.role == Role::Bulb && b.role == Role::Prison);
      if (cageOnBulb || !overlaps(a.shape, b.shape)) continue;
      out.push_back(pieceName(info, a.entry) + " overlaps " + pieceName(info, b.entry));
    }
  }
}

}  // namespace

// Works in steps that each rely on the one before: read the document, check the record, build the
// stage, check the board. A step that finds a fault ends the run, so board faults show up only
// once the record has none.
std::vector<std::string> checkStage(const std::string& document) {
  std::vector<std::string> out;
  StageInfo info;
  try {
    StageFile::Read(document, info);
  } catch (const std::exception& e) {
    out.push_back(std::string("not a readable stage document: ") + e.what());
    return out;
  }
  checkRecord(info, out);
  if (!out.empty()) return out;  // the builder would run past a short list
  // The game is given this one document, which is why stage 0 is the one started below. The lease
  // must outlive the reference taken from it, and the model is read only after startStage has laid
  // the pieces out.
  headless::BoardGameLease lease({document});
  headless::BoardGame& game = *lease;
  game.startStage(0);
  BoardModel model = BoardModel::fromGame(game);
  // A non-empty answer is itself the message. The geometry tests are skipped then, since they
  // would judge a model that does not cover the stage.
  if (std::string beyond = model.beyondModel(); !beyond.empty()) {
    out.push_back(beyond);
    return out;
  }
  checkBoard(info, model, out);
  return out;
}

// Parses the text separately from checkStage because repeated keys can be seen only in the raw
// JSON; the record keeps just one value for each. The reader is a named local so that it stays
// alive while its values are walked.
std::vector<std::string> stageWarnings(const std::string& document) {
  std::vector<std::string> out;
  try {
    eng::JsonReader reader;
    findDuplicates(reader.parse(document), "", out);
  } catch (const eng::JsonError&) {
    out.clear();  // checkStage says what is wrong with it
  }
  return out;
}

}  // namespace stagetool
