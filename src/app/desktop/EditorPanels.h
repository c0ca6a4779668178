// EditorPanels: the stage editor's Dear ImGui screens over the board. The mode selection, edit
// and play screens follow the editor scene's canvas objects (ModeManager shows and hides them).
// Edit mode has a palette and the selected piece's properties on the left, the root's balls,
// the launcher, the save and load numbers, every editor command and the last save's checks on
// the right. On the board the mouse arranges (pick, drag, turn and size by the handles, wheel
// turns, Ctrl+wheel sizes), throws, or only aims to record a hint.
#pragma once
#include <imgui.h>

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "play/SceneRef.h"

namespace headless {
class EditorGame;
}
namespace eng {
class Camera;
class Component;
}  // namespace eng

namespace desktop {

// Where the board is on the window: window coordinates (top-left, y down, window units),
// screen points (bottom-left, y up, output pixels) and world units.
struct BoardView {
  const eng::Camera* camera = nullptr;
  eng::Vec2 window{1, 1};  // window size in window units
  eng::Vec2 output{1, 1};  // renderer output in pixels (the World's screen)
  eng::Vec2 toScreen(ImVec2 w) const;
  ImVec2 toWindow(eng::Vec2 screenPoint) const;
  eng::Vec2 toWorld(ImVec2 w) const;
  ImVec2 worldToWindow(eng::Vec2 world) const;
};

struct BoardPointer {
  enum class Kind { Down, Move, Up, Wheel } kind = Kind::Move;
  ImVec2 at{0, 0};  // window coordinates
  int button = 0;   // 0 left, 1 right
  float wheel = 0;
  bool shift = false, ctrl = false;
};

enum class Tool { Arrange, Throw, Aim };

class EditorPanels {
 public:
  static constexpr int kFinger = 1;

  explicit EditorPanels(headless::EditorGame& editor);

  // A pointer event that ImGui did not take; call between ImGui::NewFrame and draw().
  void pointer(const BoardPointer& p, const BoardView& view);
  // Keys for the board when no panel has the keyboard.
  void keys();
  // Every panel for this frame, and the selection's outline and handles on the board.
  void draw(const BoardView& view);

  void addLog(std::string line);
  // Centre (window coordinates) of a command button drawn this frame, by its label.
  const std::map<std::string, ImVec2>& buttons() const { return buttons_; }
  void select(int childIndex);
  // Lays the stage of a code (or a link holding one) out in the root; false, with the reason
  // shown, when the code is refused. Nothing changes then.
  bool importCode(std::string_view text);
  Tool tool() const { return tool_; }
  void setTool(Tool t);

 private:
  enum class Drag { None, Move, Turn, Size, Launcher };

  // Panels.
  void modePanel();
  void editPanels();
  void playPanel();
  void palettePanel();
  void propertiesPanel();
  void stagePanel();
  void commandsPanel();
  void checksAndLog();
  void sharePanel();
  void overlay(const BoardView& view);

  // Board mouse.
  void arrange(const BoardPointer& p, const BoardView& view);
  void throwWith(const BoardPointer& p, const BoardView& view);
  void aim(const BoardPointer& p, const BoardView& view);
  bool knobs(eng::Vec2& turnKnob, eng::Vec2& sizeKnob) const;
  void nudgeSelected(eng::Vec2 by);
  void turnSelected(float degrees);
  void sizeSelected(float factor);

  // A command button: the label is the command's name, the tip says what it does.
  bool command(const char* label, const char* tip, bool enabled = true, ImVec2 size = {0, 0});
  template <class F>
  void run(eng::Component& on, const char* name, F&& fn);
  void afterSave(const char* name);
  eng::GameObject* selected() const { return selected_.get(); }

  headless::EditorGame& ed_;
  Tool tool_ = Tool::Arrange;
  SceneRef selected_;
  Drag drag_ = Drag::None;
  eng::Vec2 dragOffset_{0, 0};
  float dragStartAngle_ = 0, dragStartRotation_ = 0;
  float dragStartDistance_ = 1;
  eng::Vec3 dragStartScale_{1, 1, 1};
  bool snap_ = false;
  bool aiming_ = false;
  eng::Vec2 aimAt_{0, 0};
  std::string status_;
  bool findingsShown_ = false;
  std::deque<std::string> log_;
  std::map<std::string, ImVec2> buttons_;
  std::string provenDocument_;  // the record the solver last cleared
  std::string shareCode_, shareLink_, shareNote_, importNote_;
  std::vector<char> importText_;
};

}  // namespace desktop
