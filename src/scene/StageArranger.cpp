// StageArranger: adding, picking, painting and pairing pieces under the editor's root.
#include "scene/StageArranger.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/StageInfo.h"
#include "pieces/ColorBar.h"
#include "pieces/ColorBox.h"
#include "pieces/Key.h"
#include "pieces/Lights.h"
#include "pieces/ObjectType.h"
#include "pieces/Prison.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "stage/HintDir.h"
#include "stage/StageFile.h"
#include "stage/StageList.h"
#include "stage/StageLoader.h"
#include "stage/StageSaver.h"

namespace scene {
namespace {

// A thin bar is hard to hit with a mouse: every piece is at least this tall to the pointer.
constexpr float kMinPickHalfSize = 0.25f;

// There is no default case: box and any value outside the enum both leave the switch and share the
// last return, so the caller gets a template for every input.
const eng::Template& templateOf(const StageLoader& t, objType kind) {
  switch (kind) {
    case objType::star: return t.starObj;
    case objType::triangle: return t.triangleObj;
    case objType::prison: return t.prisonObj;
    case objType::key: return t.keyObj;
    case objType::batery: return t.bateryObj;
    case objType::box: break;
  }
  return t.boxObj;
}

// The point is brought into the piece's own space, so a turned bar is tested against its turned
// box and not an upright one around it. Points exactly on the edge count as inside.
bool holds(const eng::GameObject& piece, eng::Vec2 at) {
  eng::Vec2 c, half;
  if (!pieceBounds(piece, c, half)) return false;
  const eng::Vec2 p = piece.transform().inverseTransformPoint(at);
  return std::abs(p.x - c.x) <= half.x && std::abs(p.y - c.y) <= half.y;
}

}  // namespace

// Finds the smallest box around the collider's outline points, then widens it by the outline's
// radius. On false, centre and half are left as the caller had them.
bool pieceBounds(const eng::GameObject& piece, eng::Vec2& centre, eng::Vec2& half) {
  const auto* shape = piece.GetComponent<eng::Collider2D>();
  if (!shape) return false;
  eng::Vec2 pts[eng::Collider2D::kMaxLocalVertices];
  float radius = 0;
  const int n = shape->localOutline(pts, &radius);
  if (n <= 0) return false;
  // Starting from the first point, not from zero, keeps an outline that lies off the origin from
  // being stretched to include it.
  eng::Vec2 lo = pts[0], hi = pts[0];
  for (int i = 1; i < n; ++i) {
    lo = {std::min(lo.x, pts[i].x), std::min(lo.y, pts[i].y)};
    hi = {std::max(hi.x, pts[i].x), std::max(hi.y, pts[i].y)};
  }
  centre = (lo + hi) * 0.5f;
  // The minimum applies to each axis alone. Points (-1, 0) and (1, 0) with radius 0.1 give half
  // sizes 1.1 and 0.1, and the second is raised to 0.25. A single point gives just its radius, or
  // the minimum.
  half = {std::max((hi.x - lo.x) * 0.5f + radius, kMinPickHalfSize),
          std::max((hi.y - lo.y) * 0.5f + radius, kMinPickHalfSize)};
  return true;
}

eng::GameObject* duplicatePiece(eng::World& world, const StageLoader& templates, const eng::GameObject& piece,
                                eng::Vec2 at) {
  PieceProps props;
  // The copy goes under the same parent, so a piece without one can't be duplicated. Both checks
  // come before anything is created.
  if (!readProps(piece, props) || !piece.parent()) return nullptr;
  eng::GameObject& copy = addPiece(world, templates, *piece.parent(), props.kind, at);
  copy.transform().setLocalRotationZ(piece.transform().localRotationZ());
  copy.transform().setLocalScale(piece.transform().localScale());
  // Under a hidden root this only logs an error: the copy is still returned, but with its
  // template's data.
  applyProps(copy, props);
  return &copy;
}

eng::GameObject& addPiece(eng::World& world, const StageLoader& templates, eng::GameObject& root, objType kind,
                          eng::Vec2 at) {
  eng::GameObject& piece = world.Instantiate(templateOf(templates, kind), &root);
  piece.transform().setPosition({at, 0});
  return piece;
}

// Walks the children backwards, so where pieces overlap the later sibling is picked. Children
// without an ObjectType are passed over.
eng::GameObject* pieceAt(const eng::GameObject& root, eng::Vec2 at) {
  const auto& children = root.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    eng::GameObject& piece = **it;
    if (piece.isDestroyed() || !piece.activeSelf() || !piece.GetComponent<ObjectType>()) continue;
    if (holds(piece, at)) return &piece;
  }
  return nullptr;
}

bool readProps(const eng::GameObject& piece, PieceProps& out) {
  const auto* marker = piece.GetComponent<ObjectType>();
  if (!marker) return false;
  // Clears has* flags left from an earlier piece when the caller reuses the struct. A marked piece
  // with none of the components below still returns true, with just its kind filled in.
  out = PieceProps{};
  out.kind = marker->thisType;
  if (const auto* light = piece.GetComponent<Lights>()) {
    out.color = light->thisColor;
    out.hasColor = true;
  } else if (const auto* bar = piece.GetComponent<ColorBar>()) {
    out.color = bar->thisColor;
    out.colourless = bar->isNonColorBox;
    out.width = bar->thisSprite ? bar->thisSprite->size().x : bar->sizeX;
    out.hasColor = out.hasColourless = out.hasWidth = true;
  } else if (const auto* box = piece.GetComponent<ColorBox>()) {
    out.color = box->thisColor;
    out.colourless = box->isNonColorBox;
    out.hasColor = out.hasColourless = true;
  } else if (const auto* prison = piece.GetComponent<Prison>()) {
    out.pairing = prison->pairKeyIndex;
    out.hasPairing = true;
  } else if (const auto* key = piece.GetComponent<Key>()) {
    out.color = key->thisColor;
    out.pairing = key->pairPrisonIndex;
    out.hasColor = out.hasPairing = true;
  }
  return true;
}

// A colourless piece is white in play (it turns nonColor when it starts); the editor shows and
// saves it the same way.
void applyProps(eng::GameObject& piece, const PieceProps& p) {
  if (!piece.activeInHierarchy()) {  // its parts are looked up when it is first shown
    eng::log::error("editor: piece \"", piece.name(), "\" is hidden; show the editor's root first");
    return;
  }
  // For bars and boxes nonColor replaces the stored colour, so a later readProps no longer finds
  // the old one. Lights and keys use p.color directly.
  const ColorType painted = p.colourless ? ColorType::nonColor : p.color;
  if (auto* light = piece.GetComponent<Lights>()) {
    light->thisColor = p.color;
    light->SetColor();
  } else if (auto* bar = piece.GetComponent<ColorBar>()) {
    bar->thisColor = painted;
    bar->isNonColorBox = p.colourless;
    // A default PieceProps has width 0, which becomes 0.3 here; 20 becomes 12. Start from
    // readProps to keep a bar's width.
    bar->sizeX = std::clamp(p.width, kMinBarWidth, kMaxBarWidth);
    bar->SetSize();
    bar->SetColor();
  } else if (auto* box = piece.GetComponent<ColorBox>()) {
    box->thisColor = painted;
    box->isNonColorBox = p.colourless;
    box->SetColor();
  } else if (auto* prison = piece.GetComponent<Prison>()) {
    prison->pairKeyIndex = p.pairing;
  } else if (auto* key = piece.GetComponent<Key>()) {
    key->thisColor = p.color;
    key->pairPrisonIndex = p.pairing;
    key->SetColor();
  }
  // A changed number can affect other keys too, so the whole parent is paired again.
  if (piece.parent()) pairKeys(*piece.parent());
}

// Cages are gathered before any key is handled, so a key listed ahead of its cage still finds it.
// Only direct children of root are searched.
void pairKeys(const eng::GameObject& root) {
  std::vector<Prison*> prisons;
  for (const auto& ch : root.children())
    if (!ch->isDestroyed())
      if (auto* p = ch->GetComponent<Prison>()) prisons.push_back(p);
  for (const auto& ch : root.children()) {
    auto* key = ch->isDestroyed() ? nullptr : ch->GetComponent<Key>();
    if (!key) continue;
    // Without this reset, a key whose number no longer matches a cage would keep its old partner.
    key->pairPrison = nullptr;
    // The loop runs on after a match: with cages numbered 2, 5, 2, a key numbered 2 ends up with
    // the third.
    for (Prison* p : prisons)
      if (p->pairKeyIndex == key->pairPrisonIndex) key->pairPrison = p;
    key->SetColor();
  }
}

// The record is taken from the saver before the loader runs; if that fails, the layout is not
// started.
bool rebuildRoot(StageSaver& saver, StageLoader& loader, StageList& scratch) {
  StageInfo record;
  if (!saver.BuildRecord(record)) return false;
  layOutRecord(record, loader, scratch);
  return true;
}

void layOutRecord(const StageInfo& record, StageLoader& loader, StageList& scratch) {
  // Entry 1, not 0: the builder shows the first stage's tutorial finger for index 0.
  scratch.stageList = {{"{}", -1}, {StageFile::Write(record), -1}};
  // Puts the loader's own catalogue and stage number back on every way out of the function,
  // exceptions included. It must be set up before the two assignments below, since it copies the
  // old values.
  struct Restore {
    StageLoader& loader;
    StageList* catalogue;
    int32_t number;
    ~Restore() {
      loader.stageList = catalogue;
      loader.StageNum = number;
    }
  } restore{loader, loader.stageList, loader.StageNum};
  loader.stageList = &scratch;
  loader.StageNum = 1;
  loader.ModifyStage();
  if (loader.saveStage) KeepExactHints(*loader.saveStage, record);
}

}  // namespace scene
