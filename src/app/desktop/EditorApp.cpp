// EditorApp: the editor's window, its frame loop, script hands and screenshots.
#include "app/desktop/EditorApp.h"
#include "app/frontend/StageFolder.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/desktop/EditorPanels.h"
#include "app/desktop/ImGuiSdlRenderer.h"
#include "app/desktop/Flags.h"
#include "app/frontend/InputScript.h"
#include "app/frontend/SdlRenderer.h"
#include "app/headless/EditorGame.h"
#include "lib/StageChecks.h"
#include "platform/device/DataDir.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Font.h"
#include "platform/render/Picture.h"
#include "platform/render/Screen.h"
#include "platform/render/SoftwareRenderer.h"
#include "stage/ModeManager.h"
#include "stage/StageList.h"
#include "stage/StageLoader.h"
#include "play/InputManager.h"
#include "stage/StageMaker.h"

namespace desktop {

// The front-end's renderer and script replay, shared with the game's window.
using frontend::loadInputScript;
using frontend::loadStageFolder;
using frontend::PointerKind;
using frontend::ScriptHands;
using frontend::ScriptRunner;
using frontend::ScriptStep;
using frontend::SdlRenderer;

namespace {

// Automated runs step the world by this much per frame, whatever the clock says, so a script meets
// the same sequence of steps on a slow machine as on a fast one.
constexpr float kFixedFrame = 1.0f / 60.0f;
// The longest step handed to the world: after a stall of two seconds the board moves on by 0.1 s
// instead of jumping.
constexpr float kMaxFrame = 0.1f;
constexpr int kDefaultWidth = 1500, kDefaultHeight = 980;
constexpr float kFitShare = 0.92f;
constexpr float kPanelFontSize = 16.0f;

// What the editor adds to the desktop flags.
struct EditorStart {
  // Left empty, buildEditor uses the catalogue's stage count.
  std::optional<int> saveNumber;
  bool edit = false, play = false;
  // Giving --modify sets edit as well, so a value here implies edit mode.
  std::optional<int> modify;
  // The selection and the tool take effect only when the start leads into edit mode; applyStart
  // returns before reading them otherwise.
  std::optional<int> select;
  std::optional<Tool> tool;
};

// The whole text must be a number: "12x" stops at the x and fails, and so does an empty text. out
// can hold an out-of-range value after a false return, so callers must look at the result first.
bool wholeNumber(const std::string& s, int lo, int hi, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && p == s.data() + s.size() && out >= lo && out <= hi;
}

// Takes the editor's own flags out of args; the rest are the desktop's.
bool parseEditorFlags(std::vector<std::string>& args, EditorStart& start, std::string& error) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Reads the value after flag a. The index is captured by reference, so the ++i here steps over
    // the value and the loop's own ++i goes on to the next flag. n takes the raw parse, so out
    // stays untouched on failure.
    auto number = [&](std::optional<int>& out, int lo) {
      int n = 0;
      if (i + 1 >= args.size() || !wholeNumber(args[i + 1], lo, 1'000'000, n)) {
        error = a + " expects a whole number of at least " + std::to_string(lo);
        return false;
      }
      out = n;
      ++i;
      return true;
    };
    if (a == "--save-number") {
      if (!number(start.saveNumber, -1'000'000)) return false;
    } else if (a == "--modify") {
      if (!number(start.modify, 0)) return false;
      start.edit = true;
    } else if (a == "--select") {
      if (!number(start.select, 0)) return false;
    } else if (a == "--edit") {
      start.edit = true;
    } else if (a == "--play") {
      start.play = true;
    } else if (a == "--tool") {
      // The value is consumed here, so it does not end up in rest as a stray argument.
      const std::string v = i + 1 < args.size() ? args[++i] : "";
      if (v == "arrange") start.tool = Tool::Arrange;
      else if (v == "throw") start.tool = Tool::Throw;
      else if (v == "aim") start.tool = Tool::Aim;
      else {
        error = "--tool expects arrange, throw or aim";
        return false;
      }
    } else {
      // Everything else keeps its order and is left for parseOptions, which runEditor calls next.
      rest.push_back(a);
    }
  }
  // Checked after the loop so that the order of the flags does not matter: "--play --modify 3" and
  // "--modify 3 --play" are both refused.
  if (start.edit && start.play) {
    error = "--edit (or --modify) and --play choose different modes";
    return false;
  }
  // args changes only on success; after an error the caller still has the full list.
  args = std::move(rest);
  return true;
}

// Owns the window, the renderers, the editor game and its panels, and runs them in one loop:
// pollEvents gathers input, frame steps and draws. A script acts through the privately inherited
// ScriptHands, and its pointer lands in the same pointers_ queue as the real mouse, so both take
// the same way through routePointers to the panels.
class EditorApp final : private ScriptHands {
 public:
  // options has been moved from by the time automated_ is set, so it asks the member options_.
  // That works because options_ is declared before automated_ and members are initialised in the
  // order of their declaration.
  EditorApp(Options options, EditorStart start) : options_(std::move(options)), start_(start), automated_(options_.automated()) {
    if (options_.verbose) eng::log::setMinLevel(eng::log::Level::Debug);
  }
  // Tears down in reverse order of use: the panels refer to the editor, and both renderers draw
  // through sdl_, which in turn belongs to the window. The null checks let it run after openWindow
  // gave up half way.
  ~EditorApp() override {
    panels_.reset();
    editor_.reset();
    imguiRenderer_.reset();
    if (ImGui::GetCurrentContext()) {
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
    }
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  EditorApp(const EditorApp&) = delete;
  EditorApp& operator=(const EditorApp&) = delete;

  int run();

 private:
  // On false, whatever was already created stays in the members and the destructor releases it.
  bool openWindow();
  bool buildEditor();
  void applyStart();
  void frame();
  void pollEvents();
  void routePointers();
  void drainLog();
  bool capture(const std::string& file);
  BoardView view() const;

  // ScriptHands
  eng::Vec2 screenSize() const override { return output(); }
  void pointer(PointerKind kind, eng::Vec2 screenPoint) override;
  std::optional<eng::Vec2> buttonCentre(std::string_view name) const override;
  bool shown(std::string_view objectName) const override;
  void background(int) override {}
  void resize(int width, int height) override { SDL_SetWindowSize(window_, width, height); }
  // Only queued here; frame() writes the file once the board and the panels are drawn.
  void requestScreenshot(const std::string& file) override { pendingShots_.push_back(file); }
  // The frame in progress still finishes, so a screenshot asked for in the same script step is
  // written before the loop ends.
  void requestQuit() override { quit_ = true; }

  // Size in the renderer's pixels, whereas windowSize is in the units of mouse events; BoardView
  // converts between the two.
  eng::Vec2 output() const;
  eng::Vec2 windowSize() const;

  Options options_;
  EditorStart start_;
  bool automated_;
  // Stays 0 until something fails: 1 for a failed renderer, script or screenshot, 2 for unusable
  // folders, 3 for no window.
  int exitCode_ = 0;
  eng::log::CaptureSink log_;  // shown in the panel, echoed to stderr

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<ImGuiSdlRenderer> imguiRenderer_;
  std::unique_ptr<headless::EditorGame> editor_;
  std::unique_ptr<EditorPanels> panels_;

  eng::FontSet fonts_;
  eng::PictureLibrary pictures_;
  eng::DrawList list_;

  std::optional<ScriptRunner> script_;
  // The script's pointer as last reported. frame() hands it to ImGui in every frame, since a
  // script does not speak up in each one. The start position lies outside the window, so no panel
  // is hovered before the first step.
  bool scriptDown_ = false;
  ImVec2 scriptAt_{-1, -1};
  // Filled by pollEvents and by the script, emptied by routePointers once per frame.
  std::vector<BoardPointer> pointers_;
  // Set at a press and held until the release; see routePointers.
  bool uiOwnsDrag_ = false;
  std::vector<std::string> pendingShots_;
  bool quit_ = false;
  int frames_ = 0;
  Uint64 lastTick_ = 0;
};

// ---------------------------------------------------------------- set-up

bool EditorApp::openWindow() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "lumenshot: cannot open a window here (%s)\n", SDL_GetError());
    exitCode_ = 3;
    return false;
  }
  int w = options_.windowWidth, h = options_.windowHeight;
  // One missing dimension is enough to have both chosen from the display.
  if (w <= 0 || h <= 0) {
    SDL_Rect usable{0, 0, kDefaultWidth, kDefaultHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    // The default size is a ceiling: on a usable area of 1366 by 768 the window becomes 1256 by
    // 706, on a large display it stays at 1500 by 980.
    w = std::min(kDefaultWidth, static_cast<int>(usable.w * kFitShare));
    h = std::min(kDefaultHeight, static_cast<int>(usable.h * kFitShare));
  }
  // No high-density flag: ImGui and the board then share one coordinate scale.
  window_ = SDL_CreateWindow("Lumenshot stage editor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
  if (!window_) {
    std::fprintf(stderr, "lumenshot: cannot open a window (%s)\n", SDL_GetError());
    exitCode_ = 3;
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 900, 600);
  // Fast and automated runs do without vertical sync, so they are not held to the display's
  // refresh rate.
  const Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (options_.fast || automated_ ? 0 : SDL_RENDERER_PRESENTVSYNC);
  sdl_ = SDL_CreateRenderer(window_, -1, flags);
  // Without a graphics driver the accelerated renderer cannot be made; the software one still
  // shows the editor.
  if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!sdl_) {
    std::fprintf(stderr, "lumenshot: no renderer for the window (%s)\n", SDL_GetError());
    exitCode_ = 1;
    return false;
  }
  renderer_ = std::make_unique<SdlRenderer>(sdl_);
  renderer_->setSoftwareOnly(options_.software);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the layout is fixed; nothing to remember between runs
  // ImGui treats a missing font file as a programming error, so the file is looked for first. With
  // no font added, ImGui uses its built-in one.
  if (std::filesystem::exists(eng::FontSet::kRegularPath)) io.Fonts->AddFontFromFileTTF(eng::FontSet::kRegularPath, kPanelFontSize);
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 6;
  style.FrameRounding = 4;
  style.Colors[ImGuiCol_WindowBg].w = 0.94f;
  // The backend stores its state in the current ImGui context, so the context has to exist by now.
  ImGui_ImplSDL2_InitForSDLRenderer(window_);
  imguiRenderer_ = std::make_unique<ImGuiSdlRenderer>(sdl_);
  // A false here sets no exit code; run() then returns 1.
  return imguiRenderer_->ready();
}

bool EditorApp::buildEditor() {
  std::vector<std::string> catalogue;
  // With no folder given the catalogue handed to the editor game is empty.
  if (!options_.stagesDir.empty()) {
    std::string error;
    if (!loadStageFolder(options_.stagesDir, catalogue, error)) {
      std::fprintf(stderr, "lumenshot: %s\n", error.c_str());
      exitCode_ = 2;
      return false;
    }
  }
  scene::EditorOptions eo;
  eo.dataDir = eng::resolveDataDir(options_.dataDir);
  if (eo.dataDir.empty()) {
    std::fprintf(stderr, "lumenshot: no data folder to save stages in; give one with --data-dir\n");
    exitCode_ = 2;
    return false;
  }
  eo.checkStage = stagetool::checkStage;
  // The catalogue is moved away here, so the default save number below is asked of the loaded
  // stage list instead.
  editor_ = std::make_unique<headless::EditorGame>(std::move(catalogue), eo);
  // The next free number by default: a new stage after the catalogue's last.
  editor_->stageMaker().saveStageNum = start_.saveNumber.value_or(editor_->board().stageLoader->stageList->GetStageCount());
  // The panels keep a reference to the editor game, so it is built first and destroyed after them.
  panels_ = std::make_unique<EditorPanels>(*editor_);
  eng::log::info("editor: saving into ", (eo.dataDir / "Saves").string());
  return true;
}

void EditorApp::applyStart() {
  ModeManager& m = editor_->modeManager();
  // With --play alone, the check below ends the function and play mode stays open.
  if (start_.play) m.OnClickPlay();
  // A code given at the start opens in edit mode, as a pasted one does.
  if (!start_.edit && options_.launch.stageCode.empty()) return;
  m.OnClickEdit();
  panels_->setTool(start_.tool.value_or(Tool::Arrange));
  // setTool returns early when the tool is already the chosen one and then leaves the input
  // manager as it was, so its state is set here in either case.
  editor_->board().inputManager->gameObject().SetActive(panels_->tool() == Tool::Throw);
  if (start_.modify) {
    StageMaker& maker = editor_->stageMaker();
    // The number has to be in place before the call, which takes no argument.
    maker.loadStageNum = *start_.modify;
    editor_->world().call(maker, "MoidfiyStage", [&] { maker.MoidfiyStage(); });
  }
  // Both the import and the stage loaded above refill the root, so the selection by index comes
  // last and counts the final pieces.
  if (!options_.launch.stageCode.empty()) panels_->importCode(options_.launch.stageCode);
  if (start_.select) panels_->select(*start_.select);
}

// ---------------------------------------------------------------- loop

int EditorApp::run() {
  // Read before the window opens, so an unreadable script ends the run without one flashing up.
  if (!options_.inputScript.empty()) {
    std::vector<ScriptStep> steps;
    std::string error;
    if (!loadInputScript(options_.inputScript, steps, error)) {
      std::fprintf(stderr, "lumenshot: %s\n", error.c_str());
      return 2;
    }
    script_.emplace(std::move(steps));
  }
  if (!openWindow() || !buildEditor()) return exitCode_ ? exitCode_ : 1;
  applyStart();
  // Started after the set-up, so the first step does not include the time spent loading.
  lastTick_ = SDL_GetPerformanceCounter();
  while (!quit_) {
    pollEvents();
    if (quit_) break;
    frame();
    if (options_.frames > 0 && frames_ >= options_.frames) quit_ = true;
  }
  // With --frames, frame() has already taken this shot on its last counted frame. Without it, the
  // shot is taken when the loop ends, provided a frame was drawn at all.
  if (!options_.screenshot.empty() && options_.frames <= 0 && frames_ > 0 && !capture(options_.screenshot)) exitCode_ = 1;
  // The screenshot above may have logged a line after the last frame's drain.
  drainLog();
  return exitCode_;
}

void EditorApp::frame() {
  // The script moves first, so pointers it queues now are routed further down in this same frame.
  // A failed script ends the run with code 1 before anything is drawn.
  if (script_ && script_->state() == ScriptRunner::State::Running &&
      script_->beginFrame(*this) == ScriptRunner::State::Failed) {
    std::fprintf(stderr, "lumenshot: %s\n", script_->error().c_str());
    exitCode_ = 1;
    quit_ = true;
    return;
  }
  const Uint64 now = SDL_GetPerformanceCounter();
  float dt = static_cast<float>(static_cast<double>(now - lastTick_) / static_cast<double>(SDL_GetPerformanceFrequency()));
  lastTick_ = now;
  if (automated_) dt = kFixedFrame;
  dt = std::min(dt, kMaxFrame);

  eng::World& world = editor_->world();
  const eng::Vec2 out = output();
  // The world learns the current size before its tick, so a resized window is taken into account
  // in the same frame.
  if (auto* screen = world.system<eng::Screen>()) screen->setSize(static_cast<int>(out.x), static_cast<int>(out.y));

  ImGui_ImplSDL2_NewFrame();
  // Has to follow the backend's NewFrame, which fills in the real mouse; otherwise a mouse resting
  // over the window would disturb an automated run. ImGui reads -FLT_MAX as no mouse.
  if (automated_) {  // a script's pointer is the mouse; a counted run has none
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = script_ ? scriptAt_ : ImVec2{-FLT_MAX, -FLT_MAX};
    io.MouseDown[0] = script_ && scriptDown_;
  }
  ImGui::NewFrame();
  // The order matters from here: ImGui has just worked out who wants the mouse, the input then
  // reaches the world before its tick, and the panels are drawn from the state after it. Drawing
  // also refills the button positions that the next script step looks up.
  routePointers();
  panels_->keys();
  world.tick(dt);
  panels_->draw(view());
  ImGui::Render();

  eng::DrawSettings settings;
  settings.screen = out;
  settings.fonts = &fonts_;
  settings.pictures = &pictures_;
  eng::buildDrawList(world, settings, list_);
  // The board goes first, so that the panels lie over it.
  renderer_->draw(list_);
  imguiRenderer_->render(ImGui::GetDrawData());
  ++frames_;
  drainLog();

  // With --frames 10 the shot is queued when the tenth frame is drawn, and run() leaves the loop
  // right after.
  if (options_.frames > 0 && frames_ == options_.frames && !options_.screenshot.empty()) pendingShots_.push_back(options_.screenshot);
  // A shot that cannot be written does not stop the run; it only turns the exit code into 1.
  for (const std::string& f : pendingShots_)
    if (!capture(f)) exitCode_ = 1;
  pendingShots_.clear();
  SDL_RenderPresent(sdl_);
  renderer_->endFrame();
}

void EditorApp::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // ImGui sees each event, even those the board handles below; routePointers settles later which
    // of the two acts on it.
    ImGui_ImplSDL2_ProcessEvent(&e);
    const SDL_Keymod mod = SDL_GetModState();
    BoardPointer p;
    p.shift = (mod & KMOD_SHIFT) != 0;
    p.ctrl = (mod & KMOD_CTRL) != 0;
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // SDL also reports touches as mouse events under this id; they are passed over, as are
        // buttons other than left and right.
        if (e.button.which == SDL_TOUCH_MOUSEID || (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT)) break;
        p.kind = e.type == SDL_MOUSEBUTTONDOWN ? BoardPointer::Kind::Down : BoardPointer::Kind::Up;
        p.at = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        p.button = e.button.button == SDL_BUTTON_LEFT ? 0 : 1;
        pointers_.push_back(p);
        break;
      case SDL_MOUSEMOTION:
        // Movement counts only with a button held, so hovering queues nothing.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK))) break;
        p.kind = BoardPointer::Kind::Move;
        p.at = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        // With both buttons held, the move counts as the left one's.
        p.button = (e.motion.state & SDL_BUTTON_LMASK) ? 0 : 1;
        pointers_.push_back(p);
        break;
      case SDL_MOUSEWHEEL: {
        // The position is asked of SDL, since the code takes only the scroll amount from the
        // event.
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        p.kind = BoardPointer::Kind::Wheel;
        p.at = {static_cast<float>(x), static_cast<float>(y)};
        p.wheel = static_cast<float>(e.wheel.y);
        pointers_.push_back(p);
        break;
      }
      default: break;
    }
  }
}

// A press that lands on a panel belongs to the panels until it is let go.
void EditorApp::routePointers() {
  const bool overPanel = ImGui::GetIO().WantCaptureMouse;
  const BoardView v = view();
  for (const BoardPointer& p : pointers_) {
    // The press decides for the whole drag. Pressed on a panel and dragged out over the board, the
    // moves and the release are all withheld from the board, and the flag is cleared after the
    // release.
    if (p.kind == BoardPointer::Kind::Down) uiOwnsDrag_ = overPanel;
    // A wheel turn has no press to decide by, so it is judged by where the mouse is now.
    if (p.kind == BoardPointer::Kind::Wheel && overPanel) continue;
    if (!uiOwnsDrag_) panels_->pointer(p, v);
    if (p.kind == BoardPointer::Kind::Up) uiOwnsDrag_ = false;
  }
  pointers_.clear();
}

void EditorApp::drainLog() {
  // Copied before the sink is cleared, so the loop below works on its own lines.
  std::vector<eng::log::Line> lines = log_.lines();
  if (lines.empty()) return;
  log_.clear();
  for (eng::log::Line& l : lines) {
    if (l.level == eng::log::Level::Debug && !options_.verbose) continue;
    std::fprintf(stderr, "[%s] %s\n", eng::log::levelName(l.level), l.text.c_str());
    if (panels_) panels_->addLog(std::string(eng::log::levelName(l.level)) + ": " + l.text);
  }
}

bool EditorApp::capture(const std::string& file) {
  int w = 0, h = 0;
  if (!frontend::writeWindowShot(sdl_, file, "editor", w, h)) return false;
  eng::log::info("editor: screenshot of frame ", frames_, " written to ", file);
  return true;
}

eng::Vec2 EditorApp::output() const {
  int w = 1, h = 1;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  // At least 1 in each direction, because BoardView divides by these sizes.
  return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

eng::Vec2 EditorApp::windowSize() const {
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

BoardView EditorApp::view() const {
  BoardView v;
  // Looked up afresh on each call and possibly null; BoardView then answers with the origin.
  v.camera = eng::Camera::main(editor_->world());
  v.window = windowSize();
  v.output = output();
  return v;
}

// ---------------------------------------------------------------- script hands

void EditorApp::pointer(PointerKind kind, eng::Vec2 screenPoint) {
  BoardPointer p;
  // Script points count y upwards from the bottom; the queue holds window positions as SDL gives
  // them, with y downwards.
  p.at = view().toWindow(screenPoint);
  p.kind = kind == PointerKind::Down ? BoardPointer::Kind::Down : kind == PointerKind::Move ? BoardPointer::Kind::Move : BoardPointer::Kind::Up;
  scriptAt_ = p.at;
  // A move counts as held too, matching pollEvents, which passes on only moves with a button down.
  scriptDown_ = kind != PointerKind::Up;
  pointers_.push_back(p);
}

// Finds a button by the label it was last drawn with. A panel that was closed or collapsed in the
// last frame gives no position.
std::optional<eng::Vec2> EditorApp::buttonCentre(std::string_view name) const {
  auto it = panels_->buttons().find(std::string(name));
  if (it == panels_->buttons().end()) return std::nullopt;
  return view().toScreen(it->second);
}

bool EditorApp::shown(std::string_view objectName) const {
  const eng::GameObject* o = editor_->world().Find(std::string(objectName));
  return o && o->activeInHierarchy();
}

}  // namespace

const char* editorUsageText() {
  return "usage: lumenshot --editor [editor options] [window options]\n"
         "  --save-number N   number of the first save (default: the catalogue's stage count)\n"
         "  --edit            open in edit mode instead of the mode selection\n"
         "  --play            open in play mode\n"
         "  --modify N        edit mode with catalogue stage N loaded into the editor's root\n"
         "  --select I        select the I-th piece of the root\n"
         "  --tool T          the board mouse in edit mode: arrange, throw or aim\n"
         "  --stage-code CODE edit mode with the stage of a code (or a link holding one) in the root\n"
         "window options as for the game: --window WxH, --data-dir DIR, --stages DIR, --input SCRIPT,\n"
         "  --screenshot FILE, --frames N, --fast, --software, --verbose\n"
         "on the board (arrange): drag a piece to move it, its round knob turns it, its square knob\n"
         "  sizes it; wheel turns (Shift finer), Ctrl+wheel sizes; arrows nudge, R turns 15 degrees,\n"
         "  Delete removes, Ctrl+D duplicates, T switches between arranging and throwing\n";
}

int runEditor(const std::vector<std::string>& rawArgs) {
  std::vector<std::string> args = rawArgs;
  EditorStart start;
  Options options;
  std::string error;
  // The editor's flags have to be taken out first; parseOptions then sees only the shared ones.
  if (!parseEditorFlags(args, start, error) || !parseOptions(args, options, error)) {
    std::fprintf(stderr, "lumenshot --editor: %s\n%s", error.c_str(), editorUsageText());
    return 2;
  }
  if (options.help) {
    std::printf("%s", editorUsageText());
    return 0;
  }
  EditorApp app(std::move(options), start);
  return app.run();
}

}  // namespace desktop
