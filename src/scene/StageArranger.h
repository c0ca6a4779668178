// StageArranger: what a designer does by hand to the pieces under the editor's root: add a piece
// of any kind from the builder's templates, pick the piece under a point, read and change its
// colour, colourless flag, bar width and pairing number (repainting it at once), pair keys with
// cages again, and lay the root out afresh after test throws. No UI toolkit here: the desktop
// editor's panels call these.
#pragma once
#include <cstdint>

#include "core/ColorType.h"
#include "core/objType.h"
#include "platform/engine/Math.h"
#include "platform/engine/World.h"

class StageInfo;
class StageLoader;
class StageList;
class StageSaver;

namespace scene {

// The kind data a piece carries; the has* flags say which apply to its kind.
struct PieceProps {
  objType kind = objType::star;
  ColorType color = ColorType::red;
  bool colourless = false;
  float width = 0;     // the bar's drawn width
  int32_t pairing = 0;  // a cage's or a key's pairing number
  bool hasColor = false, hasColourless = false, hasWidth = false, hasPairing = false;
};

inline constexpr float kMinBarWidth = 0.3f;
inline constexpr float kMaxBarWidth = 12.0f;

// A new piece of `kind` at world point `at`, last child of root. Kinds outside 0..5 get a bar,
// as the builder does.
eng::GameObject& addPiece(eng::World& world, const StageLoader& templates, eng::GameObject& root, objType kind,
                          eng::Vec2 at);
// The shown piece whose shape's bounds (in its own space) hold the world point, the latest
// child first; nullptr when none.
eng::GameObject* pieceAt(const eng::GameObject& root, eng::Vec2 at);
// The piece's pick box in its own space (its shape's bounds, at least a finger's size); false
// when it has no shape.
bool pieceBounds(const eng::GameObject& piece, eng::Vec2& centre, eng::Vec2& half);
// A copy of the piece (kind, data, rotation, scale) at `at`, last child of its root.
eng::GameObject* duplicatePiece(eng::World& world, const StageLoader& templates, const eng::GameObject& piece,
                                eng::Vec2 at);
// False for an object without a kind marker (a hint arrow).
bool readProps(const eng::GameObject& piece, PieceProps& out);
// Sets the fields that apply to the piece's kind and repaints it; pairs keys and cages again.
// The piece must be shown (the editor's root is shown in edit mode).
void applyProps(eng::GameObject& piece, const PieceProps& props);
// Keys pair with every cage of their number, the last one winning, as the builder pairs them.
void pairKeys(const eng::GameObject& root);
// Builds the root again from the record a save would write (balls lined up anew, bulbs unlit,
// cages closed), with the builder itself. `scratch` is an inactive catalogue the editor owns.
bool rebuildRoot(StageSaver& saver, StageLoader& loader, StageList& scratch);
// The same for a record from elsewhere (an imported code).
void layOutRecord(const StageInfo& record, StageLoader& loader, StageList& scratch);

}  // namespace scene
