// EditorPanels: the editor's ImGui panels and the board mouse tools.
#include "app/desktop/EditorPanels.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/headless/EditorGame.h"
#include "core/StageInfo.h"
#include "core/VaskUtil.h"
#include "pieces/ObjectType.h"
#include "pieces/StageSetter.h"
#include "platform/engine/GameObject.h"
#include "platform/input/FingerInput.h"
#include "platform/render/Camera.h"
#include "play/BallSpawner.h"
#include "play/GuideLineDrawer.h"
#include "play/InputManager.h"
#include "screens/ClearUI.h"
#include "screens/FailUI.h"
#include "scene/StageArranger.h"
#include "stage/ModeManager.h"
#include "stage/StageList.h"
#include "stage/StageLoader.h"
#include "stage/StageMaker.h"
#include "feedback/SoundManager.h"
#include "stage/StageCode.h"
#include "stage/StageFile.h"
#include "stage/StageSaver.h"
#include "lib/Solver.h"
#include "lib/StageChecks.h"
#include "platform/engine/Log.h"

namespace desktop {
namespace {

constexpr float kSideWidth = 390.0f;
constexpr size_t kLogLines = 60;
// Snap steps; the checkbox in palettePanel spells these two out in its label, so they change
// together.
constexpr float kGrid = 0.25f;
constexpr float kAngleStep = 15.0f;
constexpr float kKnobGap = 0.7f;       // world units beyond the pick box
constexpr float kKnobRadiusPx = 7.0f;  // drawn and grabbed
// In world units, so the target on screen grows and shrinks with the camera's view.
constexpr float kLauncherPickRadius = 0.7f;

// The position in this list is the number of the ColorType; colourCombo casts one into the other,
// so the order must follow the enum.
const char* const kColourNames[] = {"red", "yellow", "blue", "white (nonColor)", "rainbow"};
// The game's own display colours, so a swatch looks like the piece.
ImU32 swatchOf(int colour) {
  const eng::Color c = VaskUtil::ReturnColor(static_cast<ColorType>(colour));
  return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, 1.0f});
}

struct KindEntry {
  objType kind;
  const char* label;
};
// The palette draws its buttons in this order, three to a row, and the labels double as the names
// a script clicks.
const KindEntry kKinds[] = {{objType::star, "Bulb"},        {objType::box, "Bar"},  {objType::triangle, "Colour box"},
                            {objType::prison, "Prison"},    {objType::key, "Key"}, {objType::batery, "Battery"}};

const char* kindName(objType k) {
  for (const KindEntry& e : kKinds)
    if (e.kind == k) return e.label;
  return "piece";
}

float snapped(float v, float step) { return std::round(v / step) * step; }

// Degrees anticlockwise from the x axis, between -180 and 180; a zero vector gives 0.
float angleOf(eng::Vec2 v) { return std::atan2(v.y, v.x) * eng::kRad2Deg; }

bool colourCombo(const char* label, ColorType& c) {
  // A colour outside the list is shown as the nearest entry, but c itself is written only when the
  // user picks something.
  int i = std::clamp(static_cast<int>(c), 0, 4);
  ImGui::PushItemWidth(150);
  bool changed = ImGui::Combo(label, &i, kColourNames, 5);
  ImGui::PopItemWidth();
  if (changed) c = static_cast<ColorType>(i);
  ImGui::SameLine();
  ImVec2 p = ImGui::GetCursorScreenPos();
  float h = ImGui::GetFrameHeight();
  // Painting on the draw list takes up no room in the layout, so the Dummy after it reserves the
  // square.
  ImGui::GetWindowDrawList()->AddRectFilled(p, {p.x + h, p.y + h}, swatchOf(i), 3.0f);
  ImGui::Dummy({h, h});
  return changed;
}

// Leaves a margin of 8 at the top and the right: on a display 1500 wide, a panel of 390 starts at
// 1102.
void rightAligned(float width) { ImGui::SetNextWindowPos({ImGui::GetIO().DisplaySize.x - width - 8, 8}); }

}  // namespace

// ---------------------------------------------------------------- view

eng::Vec2 BoardView::toScreen(ImVec2 w) const {
  // Scales from window units to output pixels and turns y over, as the window counts down from the
  // top and the screen up from the bottom. In a window of 1500 by 980 with an output of 3000 by
  // 1960, the point (100, 80) becomes (200, 1800).
  return {w.x * output.x / window.x, output.y - w.y * output.y / window.y};
}

ImVec2 BoardView::toWindow(eng::Vec2 s) const {
  // The exact reverse of toScreen: (200, 1800) in the same window comes back as (100, 80).
  return {s.x * window.x / output.x, (output.y - s.y) * window.y / output.y};
}

eng::Vec2 BoardView::toWorld(ImVec2 w) const {
  // With no camera there is no board to hit, and the origin is returned; callers cannot tell that
  // from a real hit there.
  return camera ? camera->screenToWorldPoint(toScreen(w), output).xy() : eng::Vec2{0, 0};
}

ImVec2 BoardView::worldToWindow(eng::Vec2 world) const {
  return camera ? toWindow(camera->worldToScreenPoint({world, 0}, output)) : ImVec2{0, 0};
}

// ---------------------------------------------------------------- set-up

EditorPanels::EditorPanels(headless::EditorGame& editor) : ed_(editor) {}

void EditorPanels::addLog(std::string line) {
  // The oldest lines make room once the list is longer than kLogLines.
  log_.push_back(std::move(line));
  while (log_.size() > kLogLines) log_.pop_front();
}

void EditorPanels::select(int childIndex) {
  auto pieces = ed_.rootPieces();
  // An index outside the root's pieces clears the selection.
  selected_ = childIndex >= 0 && childIndex < static_cast<int>(pieces.size()) ? pieces[static_cast<size_t>(childIndex)] : nullptr;
}

void EditorPanels::setTool(Tool t) {
  if (t == tool_) return;
  tool_ = t;
  // A drag or an aim begun with the old tool must not carry on under the new one.
  drag_ = Drag::None;
  aiming_ = false;
  // Aiming by finger is live only with the throw tool; arranging must not throw.
  ed_.board().inputManager->gameObject().SetActive(t == Tool::Throw);
}

template <class F>
void EditorPanels::run(eng::Component& on, const char* name, F&& fn) {
  // Set before the call, so that callers such as afterSave can replace it with a fuller message
  // once the call has returned.
  status_ = name;
  ed_.world().call(on, name, std::forward<F>(fn));
}

// Draws a button and notes its centre under its label for scripts, which find it through
// buttons(). Disabled buttons are noted too. Two buttons with the same label in one frame would
// share an entry, the later one winning.
bool EditorPanels::command(const char* label, const char* tip, bool enabled, ImVec2 size) {
  if (!enabled) ImGui::BeginDisabled();
  const bool pressed = ImGui::Button(label, size);
  if (!enabled) ImGui::EndDisabled();
  ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
  buttons_[label] = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
  // The flag lets the tip explain a greyed-out button as well.
  if (tip && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", tip);
  return pressed && enabled;
}

// Must follow the save directly, as it reads the refusal and the number the saver holds after it.
// An empty refusal means the stage was written.
void EditorPanels::afterSave(const char* name) {
  const StageSaver& saver = ed_.stageSaver();
  findingsShown_ = true;
  status_ = saver.lastRefusal.empty()
                ? std::string(name) + ": stage " + std::to_string(saver.StageNum) + " -> " + StageSaver::StagePath(saver.StageNum)
                : std::string(name) + ": stage " + std::to_string(saver.StageNum) + " NOT saved: " + saver.lastRefusal;
}

// ---------------------------------------------------------------- frame

void EditorPanels::draw(const BoardView& view) {
  // Emptied in each frame, so a script cannot click a button whose panel is no longer drawn.
  buttons_.clear();
  const scene::EditorScene& e = ed_.editor();
  // Each canvas is asked at its turn, after the buttons of the panel before it have acted.
  if (e.selectCanvas->activeInHierarchy()) modePanel();
  if (e.editCanvas->activeInHierarchy()) editPanels();
  if (e.playCanvas->activeInHierarchy()) playPanel();
  overlay(view);
}

void EditorPanels::modePanel() {
  ImGuiIO& io = ImGui::GetIO();
  // Dims the board: the background list lies under all ImGui windows, while ImGui as a whole is
  // drawn over the board.
  ImGui::GetBackgroundDrawList()->AddRectFilled({0, 0}, io.DisplaySize, IM_COL32(10, 12, 20, 150));
  // The last pair is the pivot; it centres the window whatever size its contents give it.
  ImGui::SetNextWindowPos({io.DisplaySize.x / 2, io.DisplaySize.y / 2}, ImGuiCond_Always, {0.5f, 0.5f});
  ImGui::Begin("Lumenshot stage editor", nullptr,
               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
  ImGui::TextUnformatted("Choose a mode.");
  ImGui::Spacing();
  ModeManager& m = ed_.modeManager();
  const ImVec2 big{230, 0};
  ImGui::BeginGroup();
  if (command("OnClickEdit", "Edit mode", true, big)) run(m, "OnClickEdit", [&] { m.OnClickEdit(); });
  ImGui::TextDisabled("Arrange the editor's stage root,");
  ImGui::TextDisabled("throw its balls (7-point guide line),");
  ImGui::TextDisabled("save it as a stage file.");
  ImGui::EndGroup();
  ImGui::SameLine(0, 24);
  ImGui::BeginGroup();
  if (command("OnClickPlay", "Play mode", true, big)) run(m, "OnClickPlay", [&] { m.OnClickPlay(); });
  ImGui::TextDisabled("Play the catalogue from STAGE 1");
  ImGui::TextDisabled("with the game's 3-point guide line.");
  ImGui::EndGroup();
  ImGui::Spacing();
  ImGui::Separator();
  ImGui::TextDisabled("%d catalogue stages; saves go to <data folder>/Saves/",
                      ed_.board().stageLoader->stageList->GetStageCount());
  ImGui::End();
}

void EditorPanels::editPanels() {
  palettePanel();
  stagePanel();
}

// ---------------------------------------------------------------- left: palette and piece

void EditorPanels::palettePanel() {
  ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos({8, 8});
  // The width is fixed and the height follows the contents, up to the display's height less a
  // margin of 8 at both ends; beyond that the panel scrolls.
  ImGui::SetNextWindowSizeConstraints({kSideWidth, 0}, {kSideWidth, io.DisplaySize.y - 16});
  ImGui::Begin("Pieces", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove);

  ImGui::TextUnformatted("Mouse on the board:");
  // The radio buttons change a copy, so that setTool sees a real change and does its side work:
  // ending drags and switching throwing on or off. The values 0, 1 and 2 stand for Arrange, Throw
  // and Aim.
  int t = static_cast<int>(tool_);
  ImGui::RadioButton("Arrange", &t, 0);
  ImGui::SameLine();
  ImGui::RadioButton("Throw", &t, 1);
  ImGui::SameLine();
  ImGui::RadioButton("Aim (hint)", &t, 2);
  if (t != static_cast<int>(tool_)) setTool(static_cast<Tool>(t));
  ImGui::Checkbox("Snap (0.25 units, 15 degrees)", &snap_);
  ImGui::Separator();

  ImGui::TextUnformatted("Add a piece at the board's centre:");
  const StageLoader& loader = *ed_.board().stageLoader;
  eng::GameObject& root = *ed_.board().saveStage;
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    // Starts a new row at the first and the fourth button.
    if (i % 3) ImGui::SameLine();
    if (command(kKinds[i].label, nullptr)) {
      eng::GameObject& piece = scene::addPiece(ed_.world(), loader, root, kKinds[i].kind, {0, 0});
      selected_ = &piece;
      status_ = std::string("added a ") + kKinds[i].label + " at the centre";
      // Turns to arranging at once, so the next press on the board can drag the new piece instead
      // of throwing.
      setTool(Tool::Arrange);
    }
  }
  ImGui::Separator();
  propertiesPanel();
  ImGui::Separator();
  sharePanel();
  ImGui::End();
}

// ---------------------------------------------------------------- share and import

// A code is offered only for a record the solver cleared with three stars, and only while the
// root still holds exactly that record.
void EditorPanels::sharePanel() {
  // Collapsed, this header hides the import field and its button as well, so a script cannot reach
  // them then.
  if (!ImGui::CollapsingHeader("Share", ImGuiTreeNodeFlags_DefaultOpen)) return;
  if (!importNote_.empty()) ImGui::TextWrapped("%s", importNote_.c_str());
  StageSaver& saver = ed_.stageSaver();
  if (command("CHECK TO SHARE", "Proves the root solvable with the solver (a second or two), then offers its code")) {
    // The earlier proof goes first; whichever way this check fails, no older code stays on offer.
    shareCode_.clear();
    provenDocument_.clear();
    StageInfo record;
    if (!saver.BuildRecord(record)) {
      shareNote_ = "The root cannot be saved as a stage (see the log).";
    } else {
      // This text is what gets checked, what the solver plays and what SHARE CODE compares with
      // later, so the proof covers exactly this document.
      const std::string doc = StageFile::Write(record);
      const std::vector<std::string> faults = stagetool::checkStage(doc);
      const std::string unplayable = StageCode::PlayableFault(record);
      if (!faults.empty() || !unplayable.empty()) {
        // A finding of the stage checks is shown ahead of a playability fault; only one reason
        // fits the note.
        shareNote_ = "Not shareable: " + (faults.empty() ? unplayable : faults.front());
      } else {
        // The solver's trial throws must not sound through the editor's speakers.
        SoundManager* sound = std::exchange(SoundManager::instance, nullptr);
        // Runs to its end within this frame, so the window stands still until the solver is done.
        const stagetool::StageSolution s = stagetool::solveStage(doc);
        SoundManager::instance = sound;
        if (s.solved) {
          // Only this line grants the right to share; an empty document means there is no proof.
          provenDocument_ = doc;
          shareNote_ = "Solvable in " + std::to_string(s.throws.size()) + " throws: it can be shared.";
        } else {
          shareNote_ = "Not shareable: the solver found no three-star clear (" + s.problem + ").";
        }
      }
    }
  }
  if (!provenDocument_.empty()) {
    ImGui::SameLine();
    if (command("SHARE CODE", "Copies the stage's code and its link to the clipboard")) {
      StageInfo record;
      // The root is recorded again and compared as text with the proven document, so an edit that
      // changes what would be saved withdraws the proof.
      if (!saver.BuildRecord(record) || StageFile::Write(record) != provenDocument_) {
        provenDocument_.clear();
        shareCode_.clear();
        shareNote_ = "The stage changed since its check: check it again.";
      } else {
        shareCode_ = StageCode::Encode(record);
        shareLink_ = std::string(StageCode::kPageAddress) + "#stage=" + shareCode_;
        // Code and link go out together, each on its own line.
        const std::string both = shareCode_ + "\n" + shareLink_;
        const bool copied = SDL_SetClipboardText(both.c_str()) == 0;
        eng::log::info("editor: shared ", shareLink_);
        // Without the clipboard the code still counts as shared, as it is printed below for
        // copying by hand.
        shareNote_ = copied ? "Code and link copied to the clipboard (" + std::to_string(shareCode_.size()) + " characters)."
                            : "Could not reach the clipboard; copy them from here.";
      }
    }
  }
  if (!shareNote_.empty()) ImGui::TextWrapped("%s", shareNote_.c_str());
  if (!shareCode_.empty()) {
    ImGui::TextUnformatted("Code:");
    ImGui::TextWrapped("%s", shareCode_.c_str());
    ImGui::TextUnformatted("Link:");
    ImGui::TextWrapped("%s", shareLink_.c_str());
  }

  ImGui::Separator();
  // ImGui types into a buffer of fixed size, so the string is stretched once and keeps that
  // length; the typed text ends at the first zero.
  if (importText_.empty()) importText_.resize(StageCode::kMaxChars + 2, '\0');
  ImGui::InputTextWithHint("##code", "a stage code or link", importText_.data(), importText_.size());
  if (command("IMPORT CODE", "Lays the stage of the code above (or of the clipboard, when empty) out in the root")) {
    // Built from the pointer, so it stops at that first zero instead of taking in the whole
    // buffer.
    std::string text(importText_.data());
    if (text.empty() && SDL_HasClipboardText()) {
      char* clip = SDL_GetClipboardText();
      if (clip) text = clip;
      // SDL hands over the clipboard text as memory to be released with SDL_free, which accepts
      // null as well.
      SDL_free(clip);
    }
    importCode(text);
  }
}

bool EditorPanels::importCode(std::string_view text) {
  // FromPaste goes first, so a whole link works as well as the bare code.
  StageCode::Decoded d = StageCode::Decode(StageCode::FromPaste(text));
  if (!d) {
    importNote_ = std::string(StageCode::Message(d.fault));
    eng::log::warn("editor: code refused: ", importNote_, " (", d.detail, ")");
    // A refused code leaves the root, the selection and the current proof as they were.
    return false;
  }
  // Selection, proof and code belong to the root that is about to be replaced.
  selected_ = nullptr;
  provenDocument_.clear();
  shareCode_.clear();
  run(ed_.stageSaver(), "IMPORT CODE", [&] {
    scene::layOutRecord(d.stage, *ed_.board().stageLoader, *ed_.editor().scratchCatalogue);
  });
  // The saver takes on the imported stage's number, so its Save button writes under that number
  // unless it is changed.
  ed_.stageSaver().StageNum = d.stage.stageID;
  eng::log::info("editor: imported a code of ", d.stage.objStructList.size(), " pieces");
  importNote_ = "Imported: " + std::to_string(d.stage.objStructList.size()) + " pieces, " +
                std::to_string(d.stage.ballTypeList.size()) + " balls.";
  return true;
}

void EditorPanels::propertiesPanel() {
  eng::GameObject* piece = selected();
  scene::PieceProps props;
  // readProps fails for an object that is not a piece it knows; the panel then shows only the
  // hint.
  if (!piece || !scene::readProps(*piece, props)) {
    ImGui::TextDisabled("No piece selected: click one on the board.");
    return;
  }
  ImGui::Text("%s  (child %d of the root)", kindName(props.kind), piece->transform().GetSiblingIndex());
  eng::Transform& tr = piece->transform();
  eng::Vec3 pos = tr.position();
  float xy[2] = {pos.x, pos.y};
  // Written back only when dragged, so a position finer than the two decimals shown is not rounded
  // by merely being displayed. z keeps its value.
  if (ImGui::DragFloat2("position", xy, 0.02f, -7.0f, 10.0f, "%.2f")) tr.setPosition({xy[0], xy[1], pos.z});
  float rot = tr.localRotationZ();
  if (ImGui::DragFloat("rotation", &rot, 0.5f, -360.0f, 360.0f, "%.1f deg")) tr.setLocalRotationZ(rot);
  eng::Vec3 sc = tr.localScale();
  float s2[2] = {sc.x, sc.y};
  if (ImGui::DragFloat2("scale", s2, 0.01f, 0.1f, 5.0f, "%.2f")) tr.setLocalScale({s2[0], s2[1], sc.z});

  bool changed = false;
  // The |= matters: it draws each widget in turn, where || would skip the later ones in a frame in
  // which an earlier one changed.
  if (props.hasColor) changed |= colourCombo("colour", props.color);
  if (props.hasColourless) changed |= ImGui::Checkbox("colourless (isNonColorBox)", &props.colourless);
  if (props.hasWidth) changed |= ImGui::DragFloat("bar width", &props.width, 0.02f, scene::kMinBarWidth, scene::kMaxBarWidth, "%.2f");
  if (props.hasPairing) {
    ImGui::PushItemWidth(110);
    changed |= ImGui::InputInt("pairing number", &props.pairing);
    ImGui::PopItemWidth();
  }
  // One write for all changed properties, after the widgets have had their say.
  if (changed) scene::applyProps(*piece, props);

  if (command("Duplicate", "A copy just beside it (Ctrl+D)")) {
    // Half a unit right and down, so the copy does not hide the original; Ctrl+D in keys() uses
    // the same offset.
    eng::Vec2 at = tr.position().xy() + eng::Vec2{0.5f, -0.5f};
    selected_ = scene::duplicatePiece(ed_.world(), *ed_.board().stageLoader, *piece, at);
  }
  ImGui::SameLine();
  if (command("Delete", "Remove it from the root (Delete)")) {
    ed_.world().Destroy(piece);
    selected_ = nullptr;
    // The piece is being destroyed, so the SaveObjData button below must not use it any more.
    return;
  }
  ImGui::SameLine();
  if (command("SaveObjData", "Shows what this piece adds to its kind's list in a save")) {
    // An empty record that is thrown away afterwards: it only shows what the piece would add, and
    // nothing is saved.
    StageInfo probe;
    if (StageSaver::SaveObjData(*piece, probe)) {
      char line[160];
      // The piece's own list is found as the first that is no longer empty; with none filled, the
      // last branch reports a battery.
      if (!probe.starColorList.empty()) std::snprintf(line, sizeof line, "starColorList += %d", static_cast<int>(probe.starColorList[0]));
      else if (!probe.boxStructList.empty()) std::snprintf(line, sizeof line, "boxStructList += {%d, %.2f, %s}", static_cast<int>(probe.boxStructList[0].thisColor), probe.boxStructList[0].sizeX, probe.boxStructList[0].isNonColorBox ? "true" : "false");
      else if (!probe.triangleStructList.empty()) std::snprintf(line, sizeof line, "triangleStructList += {%d, %.2f, %s}", static_cast<int>(probe.triangleStructList[0].thisColor), probe.triangleStructList[0].sizeX, probe.triangleStructList[0].isNonColorBox ? "true" : "false");
      else if (!probe.prisonIndexList.empty()) std::snprintf(line, sizeof line, "prisonIndexList += %d", probe.prisonIndexList[0]);
      else if (!probe.keyStructList.empty()) std::snprintf(line, sizeof line, "keyStructList += {%d, %d}", static_cast<int>(probe.keyStructList[0].thisColor), probe.keyStructList[0].pairPrisonIndex);
      else std::snprintf(line, sizeof line, "a battery adds nothing but its placement");
      status_ = std::string("SaveObjData: ") + line;
    }
  }
}

// ---------------------------------------------------------------- right: stage, commands, checks

void EditorPanels::stagePanel() {
  ImGuiIO& io = ImGui::GetIO();
  rightAligned(kSideWidth);
  ImGui::SetNextWindowSizeConstraints({kSideWidth, 0}, {kSideWidth, io.DisplaySize.y - 16});
  ImGui::Begin("Stage", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove);
  // The widgets below edit the root's own setter, not a copy, so changes count at once.
  StageSetter& judge = *ed_.board().saveStageSetter;

  if (ImGui::CollapsingHeader("Balls and launcher", ImGuiTreeNodeFlags_DefaultOpen)) {
    ImGui::Text("ballTypeList (%zu), thrown first at the top:", judge.ballTypeList.size());
    // Clicks are only noted during the loop and carried out after it, so the list does not shift
    // under the rows being drawn.
    int removeAt = -1, raise = -1;
    for (size_t i = 0; i < judge.ballTypeList.size(); ++i) {
      // The rows share the labels "up" and "x", and ImGui tells widgets apart by label; the pushed
      // index keeps them distinct.
      ImGui::PushID(static_cast<int>(i));
      char label[24];
      std::snprintf(label, sizeof label, "%zu", i + 1);
      colourCombo(label, judge.ballTypeList[i]);
      ImGui::SameLine();
      if (ImGui::SmallButton("up") && i > 0) raise = static_cast<int>(i);
      ImGui::SameLine();
      if (ImGui::SmallButton("x")) removeAt = static_cast<int>(i);
      ImGui::PopID();
    }
    // Raising index 2 swaps it with index 1, so that ball is thrown one turn earlier. The top row
    // cannot set raise, as it needs i > 0.
    if (raise > 0) std::swap(judge.ballTypeList[static_cast<size_t>(raise)], judge.ballTypeList[static_cast<size_t>(raise - 1)]);
    if (removeAt >= 0) judge.ballTypeList.erase(judge.ballTypeList.begin() + removeAt);
    if (command("Add ball", nullptr)) judge.ballTypeList.push_back(ColorType::red);
    ImGui::SameLine();
    if (command("StartStage", "Lines the root's balls up again (plus three white ones when the id gets them)"))
      run(judge, "StartStage", [&] { judge.StartStage(); });
    ImGui::PushItemWidth(110);
    ImGui::InputInt("judge stageID", &judge.stageID);
    ImGui::PopItemWidth();
    ImGui::SameLine();
    ImGui::TextDisabled(StageSetter::isPlusBallStage(judge.stageID) ? "+3 white" : "no extra");
    eng::Transform& launcher = ed_.board().launcher->transform();
    eng::Vec3 lp = launcher.position();
    float xy[2] = {lp.x, lp.y};
    // z is kept, and the launcher moves only while the field is being changed.
    if (ImGui::DragFloat2("launcher", xy, 0.02f, -6.0f, 9.0f, "%.2f")) launcher.setPosition({xy[0], xy[1], lp.z});
    if (command("Lay out again", "Builds the root afresh from what a save would write: bulbs unlit, cages shut, balls back")) {
      // Rebuilding replaces the pieces, so the old selection would point to one that is gone.
      selected_ = nullptr;
      run(ed_.stageSaver(), "rebuild", [&] {
        scene::rebuildRoot(ed_.stageSaver(), *ed_.board().stageLoader, *ed_.editor().scratchCatalogue);
      });
    }
  }
  commandsPanel();
  checksAndLog();
  ImGui::End();
}

void EditorPanels::commandsPanel() {
  // While collapsed none of these buttons is drawn, so scripts cannot find them either.
  if (!ImGui::CollapsingHeader("Commands", ImGuiTreeNodeFlags_DefaultOpen)) return;
  StageMaker& maker = ed_.stageMaker();
  StageSaver& saver = ed_.stageSaver();
  StageLoader& loader = *ed_.board().stageLoader;
  const int count = loader.stageList->GetStageCount();
  ImGui::PushItemWidth(110);
  ImGui::InputInt("saveStageNum", &maker.saveStageNum);
  ImGui::InputInt("loadStageNum", &maker.loadStageNum);
  ImGui::InputInt("StageNum (saver)", &saver.StageNum);
  ImGui::PopItemWidth();
  // Kept to a valid catalogue index: with 12 stages, 15 becomes 11. The inner max holds the upper
  // bound at 0 for an empty catalogue, since clamp needs its bounds in order. saveStageNum is left
  // free, as a save may open a new number.
  maker.loadStageNum = std::clamp(maker.loadStageNum, 0, std::max(count - 1, 0));
  ImGui::TextDisabled("the builder is at catalogue index %d of %d", loader.StageNum, count);

  // Read once before the buttons, so a click that switches panels shows its effect in the next
  // frame.
  const bool savePanel = ed_.editor().savePanel->activeInHierarchy();
  ImGui::Separator();
  ImGui::TextUnformatted(savePanel ? "Save panel" : "Load panel");
  if (savePanel) {
    if (command("SaveStage", "Saves the root as stage <saveStageNum>")) {
      run(maker, "SaveStage", [&] { maker.SaveStage(); });
      // Comes after run, whose plain status it replaces with the outcome of the save.
      afterSave("SaveStage");
    }
    ImGui::SameLine();
    if (command("TestStage", "Saves, then builds catalogue stage <saveStageNum> to play it")) {
      run(maker, "TestStage", [&] { maker.TestStage(); });
      afterSave("TestStage");
    }
    ImGui::SameLine();
    if (command("TestingEdit", "Shows the load panel")) run(maker, "TestingEdit", [&] { maker.TestingEdit(); });
    if (command("Del", "Removes every piece of the root")) {
      // Cleared before the pieces go, here and at the other commands that empty or refill the
      // root.
      selected_ = nullptr;
      run(maker, "Del", [&] { maker.Del(); });
    }
  } else {
    if (command("MoidfiyStage", "Builds catalogue stage <loadStageNum> into the root, ready to change and save")) {
      selected_ = nullptr;
      run(maker, "MoidfiyStage", [&] { maker.MoidfiyStage(); });
    }
    ImGui::SameLine();
    if (command("PreStage", "Builds the previous catalogue stage", loader.StageNum > 0)) {
      selected_ = nullptr;
      run(maker, "PreStage", [&] { maker.PreStage(); });
    }
    ImGui::SameLine();
    // With 12 stages the last index is 11, where 11 + 1 < 12 fails and the button greys out.
    if (command("NextStage", "Builds the next catalogue stage", loader.StageNum + 1 < count)) {
      selected_ = nullptr;
      run(maker, "NextStage", [&] { maker.NextStage(); });
    }
    if (command("Complete", "Next save number, empty root, back to the save panel")) {
      selected_ = nullptr;
      run(maker, "Complete", [&] { maker.Complete(); });
    }
  }
  ImGui::Separator();
  ImGui::TextUnformatted("Saver");
  // The saver goes by its own StageNum, a separate field from the maker's saveStageNum above.
  if (command("Save", "Saves the root as stage <StageNum>")) {
    run(saver, "Save", [&] { saver.Save(); });
    afterSave("Save");
  }
  ImGui::SameLine();
  if (command("SaveStageData", "The same as Save")) {
    run(saver, "SaveStageData", [&] { saver.SaveStageData(); });
    afterSave("SaveStageData");
  }
  ImGui::SameLine();
  if (command("Test", "Saves, then builds catalogue stage <StageNum>")) {
    run(saver, "Test", [&] { saver.Test(); });
    afterSave("Test");
  }
  if (command("Remove", "Removes every piece of the root")) {
    selected_ = nullptr;
    run(saver, "Remove", [&] { saver.Remove(); });
  }
  ImGui::SameLine();
  // A hint is made from the first segment of the trace, and that takes two points.
  const bool traced = ed_.board().guideLine->ReturnPointList().size() >= 2;
  if (command("saveHintDir", "Adds the last aim's first segment as a hint to catalogue stage <StageNum> and writes it (aim first)", traced)) {
    run(saver, "saveHintDir", [&] { saver.saveHintDir(); });
    // Replaces the bare command name that run has put there, to show which stage the hint went to.
    status_ = "saveHintDir: stage " + std::to_string(saver.StageNum);
  }
  // Offered only while the root is hidden; with the root visible the && stops before command, and
  // no button is drawn.
  if (!ed_.board().saveStage->activeInHierarchy() && command("Back to the root", "Shows the editor's root again after a test")) {
    // The play root makes way first, so the two boards are not shown on top of each other.
    ed_.board().stageRoot->SetActive(false);
    ed_.board().saveStage->SetActive(true);
  }
  if (!status_.empty()) ImGui::TextWrapped("last: %s", status_.c_str());
}

void EditorPanels::checksAndLog() {
  const std::vector<std::string>& found = ed_.stageSaver().lastFindings;
  if (ImGui::CollapsingHeader("Checks of the last save", ImGuiTreeNodeFlags_DefaultOpen)) {
    // findingsShown_ is set by afterSave, so before the first save neither a refusal nor a clean
    // result is claimed.
    if (const std::string& refused = ed_.stageSaver().lastRefusal; findingsShown_ && !refused.empty()) {
      ImGui::TextColored({1.0f, 0.45f, 0.4f, 1}, "Not saved:");
      ImGui::TextWrapped("%s", refused.c_str());
    }
    if (!findingsShown_) {
      ImGui::TextDisabled("The stage tool checks every save.");
    } else if (found.empty()) {
      ImGui::TextColored({0.5f, 0.9f, 0.5f, 1}, "No findings.");
    } else {
      ImGui::TextColored({1.0f, 0.8f, 0.3f, 1}, "%zu findings (saved anyway):", found.size());
      for (const std::string& f : found) {
        ImGui::Bullet();
        ImGui::TextWrapped("%s", f.c_str());
      }
    }
  }
  if (ImGui::CollapsingHeader("Log")) {
    ImGui::BeginChild("log", {0, 140}, true);
    for (const std::string& l : log_) ImGui::TextWrapped("%s", l.c_str());
    ImGui::EndChild();
  }
}

// ---------------------------------------------------------------- play

void EditorPanels::playPanel() {
  rightAligned(kSideWidth);
  ImGui::SetNextWindowSize({kSideWidth, 0});
  ImGui::Begin("Play", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove);
  StageLoader& loader = *ed_.board().stageLoader;
  StageMaker& maker = ed_.stageMaker();
  const int count = loader.stageList->GetStageCount();
  // The loader counts from 0, the title from 1: index 4 is shown as STAGE 5.
  ImGui::Text("STAGE %d  (catalogue index %d of %d)", loader.StageNum + 1, loader.StageNum, count);
  // A clear or fail screen from the last game would otherwise stay over the newly built stage.
  // Either one may be absent, hence the checks.
  auto hideScreens = [&] {
    StageSetter& j = *ed_.board().stageSetter;
    if (j.clearUI) j.clearUI->gameObject().SetActive(false);
    if (j.failUI) j.failUI->gameObject().SetActive(false);
  };
  if (command("PreStage", "The previous catalogue stage", loader.StageNum > 0)) {
    hideScreens();
    run(maker, "PreStage", [&] { maker.PreStage(); });
  }
  ImGui::SameLine();
  if (command("NextStage", "The next catalogue stage", loader.StageNum + 1 < count)) {
    hideScreens();
    run(maker, "NextStage", [&] { maker.NextStage(); });
  }
  ImGui::SameLine();
  if (command("LoadStage", "This stage again")) {
    hideScreens();
    // LoadStage goes by the maker's number, so it is set to the stage now on the board to play
    // that one again.
    maker.loadStageNum = loader.StageNum;
    run(maker, "LoadStage", [&] { maker.LoadStage(); });
  }
  const auto outcome = ed_.game().outcome();
  ImGui::Text("balls left %d, bulbs lit %d of %d", ed_.game().ballsLeft(), ed_.game().bulbsLit(), ed_.game().bulbsTotal());
  if (outcome.cleared) ImGui::TextColored({0.5f, 0.9f, 0.5f, 1}, "Cleared with %d balls left.", outcome.grade);
  if (outcome.failed) ImGui::TextColored({1.0f, 0.5f, 0.4f, 1}, "Failed: no ball left.");
  ImGui::TextDisabled("Drag from the ball to aim; release throws.");
  ImGui::End();
}

// ---------------------------------------------------------------- board overlay

// The turn knob sits above the pick box, the size knob at its lower right corner (world units).
bool EditorPanels::knobs(eng::Vec2& turnKnob, eng::Vec2& sizeKnob) const {
  eng::GameObject* piece = selected();
  eng::Vec2 c, half;
  // On false the two points are left unset, so callers must test the result before using them.
  if (!piece || !scene::pieceBounds(*piece, c, half)) return false;
  const eng::Transform& t = piece->transform();
  const eng::Vec2 s = t.lossyScale().xy();
  // The gap is divided by the scale because transformPoint multiplies by it again: at scale 2 the
  // local gap is 0.35, which comes out as 0.7 world units. The floor of 0.1 keeps a nearly flat
  // piece from dividing by zero.
  turnKnob = t.transformPoint({c.x, c.y + half.y + kKnobGap / std::max(std::fabs(s.y), 0.1f)});
  sizeKnob = t.transformPoint({c.x + half.x, c.y - half.y});
  return true;
}

void EditorPanels::overlay(const BoardView& view) {
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  // With the aim tool the line stays after the release, showing the segment that saveHintDir would
  // record.
  if (aiming_ || tool_ == Tool::Aim) {
    const auto& pts = ed_.board().guideLine->ReturnPointList();
    if (pts.size() >= 2) dl->AddLine(view.worldToWindow(pts[0].xy()), view.worldToWindow(pts[1].xy()), IM_COL32(255, 236, 140, 200), 2.0f);
  }
  eng::GameObject* piece = selected();
  eng::Vec2 c, half;
  // A piece in a hidden root gets no outline, for instance while a test shows the play board.
  if (!piece || !piece->activeInHierarchy() || !scene::pieceBounds(*piece, c, half)) return;
  const eng::Transform& t = piece->transform();
  // Each corner goes through the transform on its own, so the outline turns and stretches with the
  // piece. They run round the box from the lower left; the last two form the top edge, from whose
  // middle the line to the turn knob starts.
  ImVec2 corners[4] = {view.worldToWindow(t.transformPoint({c.x - half.x, c.y - half.y})),
                       view.worldToWindow(t.transformPoint({c.x + half.x, c.y - half.y})),
                       view.worldToWindow(t.transformPoint({c.x + half.x, c.y + half.y})),
                       view.worldToWindow(t.transformPoint({c.x - half.x, c.y + half.y}))};
  const ImU32 outline = IM_COL32(120, 230, 255, 255);
  dl->AddPolyline(corners, 4, outline, ImDrawFlags_Closed, 2.0f);
  eng::Vec2 turn, size;
  if (!knobs(turn, size)) return;
  const ImVec2 top{(corners[2].x + corners[3].x) / 2, (corners[2].y + corners[3].y) / 2};
  const ImVec2 knob = view.worldToWindow(turn);
  dl->AddLine(top, knob, outline, 1.5f);
  // Drawn in window units, so the knobs keep their size however large the piece is.
  dl->AddCircleFilled(knob, kKnobRadiusPx, IM_COL32(255, 200, 90, 255));
  const ImVec2 sq = view.worldToWindow(size);
  dl->AddRectFilled({sq.x - kKnobRadiusPx, sq.y - kKnobRadiusPx}, {sq.x + kKnobRadiusPx, sq.y + kKnobRadiusPx},
                    IM_COL32(120, 230, 255, 255));
}

// ---------------------------------------------------------------- board mouse

void EditorPanels::pointer(const BoardPointer& p, const BoardView& view) {
  // Outside edit mode the chosen tool does not count: in play mode the mouse throws, and on the
  // mode selection the board ignores it.
  if (!ed_.editor().editCanvas->activeInHierarchy()) {
    if (ed_.editor().playCanvas->activeInHierarchy()) throwWith(p, view);
    return;
  }
  switch (tool_) {
    case Tool::Arrange: arrange(p, view); break;
    case Tool::Throw: throwWith(p, view); break;
    case Tool::Aim: aim(p, view); break;
  }
}

void EditorPanels::throwWith(const BoardPointer& p, const BoardView& view) {
  if (p.button != 0 || p.kind == BoardPointer::Kind::Wheel) return;
  auto* input = ed_.world().system<eng::FingerInput>();
  if (!input) return;
  // The finger input is given screen points with y upwards, as the world's own screen uses.
  const eng::Vec2 s = view.toScreen(p.at);
  // Press, moves and release carry the same finger number, so the game takes them for one touch.
  if (p.kind == BoardPointer::Kind::Down) input->pointerDown(kFinger, s);
  if (p.kind == BoardPointer::Kind::Move) input->pointerMove(kFinger, s);
  if (p.kind == BoardPointer::Kind::Up) input->pointerUp(kFinger, s);
}

// Traces like a held finger but never throws: the last trace is what saveHintDir records.
void EditorPanels::aim(const BoardPointer& p, const BoardView& view) {
  if (p.button != 0 || p.kind == BoardPointer::Kind::Wheel) return;
  if (p.kind == BoardPointer::Kind::Down) aiming_ = true;
  // Moves count only after a press made with this tool; setTool clears the flag when the tool
  // changes.
  if (!aiming_) return;
  aimAt_ = view.toWorld(p.at);
  // The release is traced as well before the aim ends, so the recorded line matches the point of
  // letting go.
  ed_.board().guideLine->DrawGuide({aimAt_, 0});
  if (p.kind == BoardPointer::Kind::Up) aiming_ = false;
}

void EditorPanels::arrange(const BoardPointer& p, const BoardView& view) {
  const eng::Vec2 at = view.toWorld(p.at);
  eng::GameObject* piece = selected();
  if (p.kind == BoardPointer::Kind::Wheel) {
    if (!piece) return;
    // Growing by 1.05 and shrinking by 1 / 1.05 cancel out, so one notch up and one down restore
    // the size. The wheel does not snap.
    if (p.ctrl) sizeSelected(p.wheel > 0 ? 1.05f : 1 / 1.05f);
    else turnSelected((p.wheel > 0 ? 1.0f : -1.0f) * (p.shift ? 1.0f : 5.0f));
    return;
  }
  if (p.kind == BoardPointer::Kind::Up) {
    drag_ = Drag::None;
    return;
  }
  if (p.kind == BoardPointer::Kind::Down) {
    eng::Vec2 turn, size;
    // The knobs are tried before the pieces, so a knob lying over another piece can still be
    // grabbed. turn and size are valid only when this is true.
    const bool onKnobs = p.button == 0 && knobs(turn, size);
    auto near = [&](eng::Vec2 w) {
      ImVec2 k = view.worldToWindow(w);
      // Measured in window units with 4 to spare around the drawn knob, so a press up to 11 away
      // still catches it.
      return std::hypot(k.x - p.at.x, k.y - p.at.y) <= kKnobRadiusPx + 4;
    };
    if (onKnobs && near(turn)) {
      drag_ = Drag::Turn;
      // The turn is reckoned from this first angle, so the piece does not jump to the mouse when
      // grabbed.
      dragStartAngle_ = angleOf(at - piece->transform().position().xy());
      dragStartRotation_ = piece->transform().localRotationZ();
      return;
    }
    if (onKnobs && near(size)) {
      drag_ = Drag::Size;
      // The later distance is divided by this one, so it must not be zero.
      dragStartDistance_ = std::max(0.05f, (at - piece->transform().position().xy()).length());
      dragStartScale_ = piece->transform().localScale();
      return;
    }
    if (eng::GameObject* hit = scene::pieceAt(*ed_.board().saveStage, at)) {
      selected_ = hit;
      // The left button moves the piece, the right one turns it without the knob.
      drag_ = p.button == 0 ? Drag::Move : Drag::Turn;
      // Remembers where on the piece it was caught, so that point stays under the mouse instead of
      // the centre jumping there.
      dragOffset_ = hit->transform().position().xy() - at;
      dragStartAngle_ = angleOf(at - hit->transform().position().xy());
      dragStartRotation_ = hit->transform().localRotationZ();
      return;
    }
    const eng::Vec2 launcher = ed_.board().launcher->transform().position().xy();
    // Reached only when no piece was hit, so a piece lying over the launcher is picked first.
    if (p.button == 0 && (at - launcher).length() <= kLauncherPickRadius) {
      drag_ = Drag::Launcher;
      dragOffset_ = launcher - at;
      return;
    }
    // A press on the bare board lets go of the selection.
    selected_ = nullptr;
    drag_ = Drag::None;
    return;
  }
  // Move.
  switch (drag_) {
    case Drag::Move:
      if (piece) {
        // A piece at (1, 2) pressed at (1.2, 2.1) has the offset (-0.2, -0.1). With the mouse at
        // (2.1, 3) it would go to (1.9, 2.9), which snaps to (2, 3).
        eng::Vec2 to = at + dragOffset_;
        if (snap_) to = {snapped(to.x, kGrid), snapped(to.y, kGrid)};
        piece->transform().setPosition({to, piece->transform().position().z});
      }
      break;
    case Drag::Turn:
      if (piece) {
        // Turned 30 degrees and caught at an angle of 10, a piece dragged round to 50 gets 70, or
        // 75 when snapped. Where the angle jumps from 180 to -180 the result changes by a full
        // turn, which looks the same.
        float a = dragStartRotation_ + angleOf(at - piece->transform().position().xy()) - dragStartAngle_;
        if (snap_) a = snapped(a, kAngleStep);
        piece->transform().setLocalRotationZ(a);
      }
      break;
    case Drag::Size:
      if (piece) {
        const float f = (at - piece->transform().position().xy()).length() / dragStartDistance_;
        // f is how much farther the mouse is than at the press. Snapping applies to the resulting
        // x scale: a start scale of 1.5 and f of 1.4 give 2.1, which snaps to 2, so k is 1.33. y
        // takes the same factor and keeps the proportions.
        const float k = std::clamp(snap_ ? snapped(f * dragStartScale_.x, 0.25f) / std::max(dragStartScale_.x, 0.01f) : f, 0.1f, 10.0f);
        piece->transform().setLocalScale({dragStartScale_.x * k, dragStartScale_.y * k, dragStartScale_.z});
      }
      break;
    case Drag::Launcher: {
      eng::Vec2 to = at + dragOffset_;
      if (snap_) to = {snapped(to.x, kGrid), snapped(to.y, kGrid)};
      ed_.board().launcher->transform().setPosition({to, 0});
      break;
    }
    case Drag::None: break;
  }
}

void EditorPanels::nudgeSelected(eng::Vec2 by) {
  // Nudging ignores the grid, which allows finer placing than a snapped drag.
  if (eng::GameObject* piece = selected()) piece->transform().setPosition(piece->transform().position() + eng::Vec3{by, 0});
}

void EditorPanels::turnSelected(float degrees) {
  if (eng::GameObject* piece = selected()) piece->transform().setLocalRotationZ(piece->transform().localRotationZ() + degrees);
}

void EditorPanels::sizeSelected(float factor) {
  if (eng::GameObject* piece = selected()) {
    eng::Vec3 s = piece->transform().localScale();
    // x and y share the factor, so the shape is kept; z stays.
    piece->transform().setLocalScale({s.x * factor, s.y * factor, s.z});
  }
}

// The SDL backend files key state by scancode.
void EditorPanels::keys() {
  // While a field of the panels is being typed in, the keys belong to it; otherwise Backspace in
  // the code field would delete the selected piece.
  if (!ed_.editor().editCanvas->activeInHierarchy() || ImGui::GetIO().WantCaptureKeyboard) return;
  const ImGuiIO& io = ImGui::GetIO();
  // With Shift a nudge goes ten times as far. ImGui repeats a held key, so holding an arrow keeps
  // the piece moving.
  const float step = io.KeyShift ? 0.5f : 0.05f;
  if (ImGui::IsKeyPressed(SDL_SCANCODE_LEFT)) nudgeSelected({-step, 0});
  if (ImGui::IsKeyPressed(SDL_SCANCODE_RIGHT)) nudgeSelected({step, 0});
  if (ImGui::IsKeyPressed(SDL_SCANCODE_UP)) nudgeSelected({0, step});
  if (ImGui::IsKeyPressed(SDL_SCANCODE_DOWN)) nudgeSelected({0, -step});
  if (ImGui::IsKeyPressed(SDL_SCANCODE_R)) turnSelected(io.KeyShift ? -kAngleStep : kAngleStep);
  if (ImGui::IsKeyPressed(SDL_SCANCODE_ESCAPE)) selected_ = nullptr;
  if (ImGui::IsKeyPressed(SDL_SCANCODE_DELETE) || ImGui::IsKeyPressed(SDL_SCANCODE_BACKSPACE)) {
    if (eng::GameObject* piece = selected()) ed_.world().Destroy(piece);
    // Cleared together with the destruction, so no later step of the frame works on the piece.
    selected_ = nullptr;
  }
  if (io.KeyCtrl && ImGui::IsKeyPressed(SDL_SCANCODE_D))
    if (eng::GameObject* piece = selected())
      selected_ = scene::duplicatePiece(ed_.world(), *ed_.board().stageLoader, *piece, piece->transform().position().xy() + eng::Vec2{0.5f, -0.5f});
  // From the aim tool this leads back to arranging; aiming itself is chosen only in the palette or
  // at the start.
  if (ImGui::IsKeyPressed(SDL_SCANCODE_T)) setTool(tool_ == Tool::Arrange ? Tool::Throw : Tool::Arrange);
}

}  // namespace desktop
