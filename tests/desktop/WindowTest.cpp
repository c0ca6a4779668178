// The real `lumenshot` window on a virtual display (xvfb-run): the first stage played by a
// scripted finger to its clear screen, checked in the screenshot and against the software
// renderer's picture of the same frame; and what the program and `make play` say when there
// is no display at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/GameHarness.h"
#include "core/StageInfo.h"
#include "lib/Solver.h"
#include "platform/device/PrefStore.h"
#include "play/BallSpawner.h"
#include "scene/MenuKit.h"
#include "stage/ShippedStages.h"
#include "stage/StageFile.h"
#include "screens/FlowStages.h"
#include "support/PngFile.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 540, kHeight = 960;  // 9:16, so reference pixels map by one factor

using Ran = testing_support::CommandRun;
using testing_support::kNoSystemLeakCheck;
using testing_support::Png;
using testing_support::quoted;
using testing_support::readFile;
using testing_support::runCommand;

bool haveXvfbRun() { return runCommand("command -v xvfb-run").code == 0; }

int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Largest channel difference to an expected colour.
int distance(const uint8_t* px, int r, int g, int b) {
  return std::max({std::abs(px[0] - r), std::abs(px[1] - g), std::abs(px[2] - b)});
}

int toByte(float v) { return static_cast<int>(eng::clamp01(v) * 255.0f + 0.5f); }

// World units to reference pixels: 1 unit is 100 reference pixels, the camera at the centre.
std::string refPoint(eng::Vec2 world) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f %.2f", 621.0f + 100.0f * world.x, 1104.0f - 100.0f * world.y);
  return buf;
}

class DesktopWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs xvfb and xauth)";
    dir_ = fs::temp_directory_path() /
           ("lumenshot-desktop-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);  // kept for a look when something failed
  }

  // The real program on a virtual display, its own data folder; sound goes nowhere unless the
  // caller names another SDL audio driver.
  Ran window(const std::string& script, const std::string& extra = "--fast",
             const std::string& audio = "SDL_AUDIODRIVER=dummy") {
    fs::path s = dir_ / "script.txt";
    std::ofstream(s) << script;
    std::string cmd = audio + " " + kNoSystemLeakCheck + "xvfb-run -a -s '-screen 0 1280x1200x24' " +
                      quoted(LUMEN_DESKTOP_APP) + " --window " +
                      std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --data-dir " +
                      quoted((dir_ / "data").string()) + " --input " + quoted(s.string()) + " " + extra;
    return runCommand(cmd);
  }

  fs::path dir_;
};

// Mean and count of pixels far off between the window's picture and the software renderer's.
struct Likeness {
  double mean = 0;
  int far = 0;
};
Likeness likeness(const Png& a, const Png& b) {
  Likeness l;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      int d = distance(a.at(x, y), b.at(x, y)[0], b.at(x, y)[1], b.at(x, y)[2]);
      l.mean += d;
      if (d > 40) ++l.far;
    }
  l.mean /= a.width * a.height;
  return l;
}

// Bright pixels within 3 pixels of the segment from a to b (window pixels, y down).
int brightNear(const Png& png, eng::Vec2 a, eng::Vec2 b) {
  int n = 0;
  eng::Vec2 d = b - a;
  float len2 = eng::dot(d, d);
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x) {
      eng::Vec2 p{x + 0.5f, y + 0.5f};
      float t = std::clamp(eng::dot(p - a, d) / len2, 0.0f, 1.0f);
      eng::Vec2 off = p - (a + d * t);
      const uint8_t* px = png.at(x, y);
      if (eng::dot(off, off) <= 9 && px[0] > 200 && px[1] > 200 && px[2] > 200) ++n;
    }
  return n;
}

TEST_F(DesktopWindow, PlaysTheFirstStageToItsClearScreen) {
  // The first shipped stage and throws that clear it, worked out by the stage tool's solver.
  std::vector<stageUserDataStruct> shipped = ShippedCatalogue();
  ASSERT_FALSE(shipped.empty());
  StageInfo info;
  StageFile::Read(shipped.front().stageInfo, info);
  stagetool::StageSolution plan = stagetool::solveStage(shipped.front().stageInfo);
  ASSERT_TRUE(plan.solved) << plan.problem;
  ASSERT_FALSE(plan.throws.empty());
  const eng::Vec2 slot = info.spawnPos.xy() + eng::Vec2{BallSpawner::kLaunchSlot.x, BallSpawner::kLaunchSlot.y};

  // Kept in the test folder to be looked at, as the other screenshot tests do.
  fs::create_directories("screenshots/desktop");
  auto shotOf = [](const char* name) { return fs::absolute(std::string("screenshots/desktop/") + name + ".png"); };
  std::string script =
      "until BtnPlay 600\n"
      "wait 10\n"
      "screenshot " + shotOf("home").string() + "\n"
      "background 20   # sent away from the home screen and back\n"
      "wait 10\n"
      "click BtnStageSelect\n"
      "wait 1\n"
      "screenshot " + shotOf("pulse").string() + "   # the button's success pulse, shown as a glow\n"
      "wait 40\n"
      "screenshot " + shotOf("select").string() + "   # the chapters scroll under a mask\n"
      "click BtnBack\n"
      "wait 40\n"
      "click BtnPlay\n"
      "wait 60\n"
      "click BtnCloseTutorial   # the how-to panel of a first start\n"
      "wait 10\n";
  for (size_t i = 0; i < plan.throws.size(); ++i) {
    const std::string from = refPoint(slot), to = refPoint(plan.throws[i].aim);
    if (i == 0) {  // the first throw held long enough to see its guide line
      script += "down " + from + "\nwait 2\nmove " + to + "\nwait 3\nscreenshot " + shotOf("aim").string() +
                "\nwait 1\nup " + to + "\n";
    } else {
      script += "drag " + from + " " + to + " 12\n";
    }
    if (i + 1 < plan.throws.size()) script += "wait 300\n";  // the flight, and the next ball gliding in
  }
  script += "until ClearUI 900\nwait 180\nscreenshot " + shotOf("clear").string() + "\nquit\n";

  Ran r = window(script, "--fast --compare-software");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;

  // Each frame as the software renderer draws the same list: the same picture within the
  // rounding of blends and sampling, and soft mask edges where the stencil's are hard.
  for (const char* name : {"home", "pulse", "select", "aim", "clear"}) {
    Png window, software;
    ASSERT_TRUE(window.load(shotOf(name))) << name << "\n" << r.output;
    ASSERT_TRUE(software.load(fs::absolute(std::string("screenshots/desktop/") + name + ".software.png"))) << name;
    ASSERT_EQ(window.width, kWidth);
    ASSERT_EQ(window.height, kHeight);
    ASSERT_EQ(software.width, kWidth);
    Likeness l = likeness(window, software);
    EXPECT_LT(l.mean, 1.5) << name;
    EXPECT_LT(l.far, kWidth * kHeight / 200) << name << ": pixels far from the software picture";
  }

  // The haptic pulse of the button: a warm glow along the window's edges, gone a moment later.
  Png pulse, select;
  ASSERT_TRUE(pulse.load(shotOf("pulse")));
  ASSERT_TRUE(select.load(shotOf("select")));
  for (eng::Vec2 edge : {eng::Vec2{1, kHeight / 2.0f}, eng::Vec2{kWidth / 2.0f, kHeight - 2.0f}}) {
    const uint8_t* glow = pulse.at(static_cast<int>(edge.x), static_cast<int>(edge.y));
    const uint8_t* after = select.at(static_cast<int>(edge.x), static_cast<int>(edge.y));
    EXPECT_GT(glow[0] - glow[2], after[0] - after[2] + 40) << "no warm glow at " << edge.x << "," << edge.y;
  }

  // The guide line: dots along the first segment from the ball towards the aim, in the window.
  Png aim;
  ASSERT_TRUE(aim.load(shotOf("aim")));
  auto toWindow = [](eng::Vec2 w) {
    return eng::Vec2{(621.0f + 100.0f * w.x) * kWidth / 1242.0f, (1104.0f - 100.0f * w.y) * kHeight / 2208.0f};
  };
  eng::Vec2 dir = (plan.throws[0].aim - slot).normalized();
  EXPECT_GT(brightNear(aim, toWindow(slot + dir * 0.9f), toWindow(slot + dir * 3.0f)), 12)  // past the ball's glow
      << "no guide line between the ball and the aim";

  Png png;
  ASSERT_TRUE(png.load(shotOf("clear")));
  // The clear screen, at places of its layout (fractions of the window): the gold CONTINUE
  // capsule across the lower middle, three gold grade stars in a row above it, the white home
  // button below, and the board dimmed behind.
  auto colourAt = [&](float fx, float fy) { return png.at(static_cast<int>(fx * kWidth), static_cast<int>(fy * kHeight)); };
  auto bytes = [](eng::Color c) { return std::array<int, 3>{toByte(c.r), toByte(c.g), toByte(c.b)}; };
  const std::array<int, 3> gold = bytes(scene::kit::kGold);
  struct Place {
    const char* what;
    float fx, fy;
    std::array<int, 3> rgb;
    int tolerance;
  };
  const Place places[] = {
      {"CONTINUE, left end", 0.204f, 0.758f, gold, 6},
      {"CONTINUE, right end", 0.796f, 0.758f, gold, 6},
      {"CONTINUE, above the caption", 0.5f, 0.729f, gold, 6},
      {"middle star", 0.5f, 0.469f, {255, 217, 100}, 40},
      {"left star", 0.259f, 0.505f, {255, 214, 93}, 40},
      {"right star", 0.741f, 0.505f, {255, 214, 93}, 40},
      {"home button", 0.5f, 0.880f, {255, 255, 255}, 6},
      {"dimmed board under the stars", 0.5f, 0.646f, {17, 16, 49}, 24},
      {"dimmed board at the bottom", 0.5f, 0.938f, {17, 16, 49}, 24},
  };
  for (const Place& p : places) {
    const uint8_t* px = colourAt(p.fx, p.fy);
    EXPECT_LE(distance(px, p.rgb[0], p.rgb[1], p.rgb[2]), p.tolerance)
        << p.what << ": " << int(px[0]) << " " << int(px[1]) << " " << int(px[2]);
  }

  std::string events = readFile(dir_ / "data" / "events.log");
  EXPECT_NE(events.find("\"name\":\"try\",\"valueToSum\":1,\"parameters\":{\"retention\":0,\"stage\":1}"),
            std::string::npos)
      << events;
  // The grade is the balls left at the clear, as the solver's run on the headless scene found.
  const std::string cleared = "\"name\":\"clear\",\"valueToSum\":1,\"parameters\":{\"retention\":0,\"stage\":1,"
                              "\"starcount\":" + std::to_string(std::max(plan.grade, 1)) + "}";
  EXPECT_NE(events.find(cleared), std::string::npos) << events;
  // Back from the background the analytics service reports the app active again.
  EXPECT_EQ(countOf(events, "{\"type\":\"activateApp\"}"), 2) << events;

  // What the game keeps (progress, the device id, the event log) is the player's alone.
  auto modeOf = [](const fs::path& p) { return static_cast<unsigned>(fs::status(p).permissions()) & 0777u; };
  EXPECT_EQ(modeOf(dir_ / "data"), 0700u);
  for (const auto& e : fs::recursive_directory_iterator(dir_ / "data"))
    EXPECT_EQ(modeOf(e.path()), e.is_directory() ? 0700u : 0600u) << e.path();
}

// An unreadable document among good ones in --stages: named in one log line and left out, so the
// catalogue holds the rest in their numbered order and stage 1 plays to its clear screen.
TEST_F(DesktopWindow, AnUnreadableStageDocumentIsSkippedAndTheRestPlay) {
  std::vector<stageUserDataStruct> shipped = ShippedCatalogue();
  ASSERT_GE(shipped.size(), 2u);
  StageInfo info;
  StageFile::Read(shipped.front().stageInfo, info);
  stagetool::StageSolution plan = stagetool::solveStage(shipped.front().stageInfo);
  ASSERT_TRUE(plan.solved) << plan.problem;
  const eng::Vec2 slot = info.spawnPos.xy() + eng::Vec2{BallSpawner::kLaunchSlot.x, BallSpawner::kLaunchSlot.y};

  const fs::path stages = dir_ / "stages";
  fs::create_directories(stages);
  std::ofstream(stages / "stage1.json") << shipped[0].stageInfo;
  std::ofstream(stages / "stage2.json") << "";
  std::ofstream(stages / "stage10.json") << shipped[1].stageInfo;

  std::string script = "until BtnPlay 600\nwait 10\nclick BtnPlay\nwait 60\nclick BtnCloseTutorial\nwait 10\n";
  for (size_t i = 0; i < plan.throws.size(); ++i) {
    script += "drag " + refPoint(slot) + " " + refPoint(plan.throws[i].aim) + " 12\n";
    if (i + 1 < plan.throws.size()) script += "wait 300\n";
  }
  script += "until ClearUI 900\nwait 30\nquit\n";
  Ran r = window(script, "--fast --stages " + quoted(stages.string()));
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(countOf(r.output, "skipping '" + (stages / "stage2.json").string() + "'"), 1) << r.output;
  EXPECT_EQ(countOf(r.output, "[error]"), 1) << r.output;
}

// A button's sound comes out of the sound device: SDL's disk driver writes what the mixer gave
// it, in real time, so this run is paced at 60 frames a second.
// The first stage's three-star throws as aim angles from the launch slot, degrees clockwise
// from straight up, as keys and gamepads turn the aim.
std::vector<double> firstStageAimAngles() {
  std::vector<stageUserDataStruct> shipped = ShippedCatalogue();
  StageInfo info;
  StageFile::Read(shipped.front().stageInfo, info);
  stagetool::StageSolution plan = stagetool::solveStage(shipped.front().stageInfo);
  const eng::Vec2 slot = info.spawnPos.xy() + eng::Vec2{BallSpawner::kLaunchSlot.x, BallSpawner::kLaunchSlot.y};
  std::vector<double> out;
  for (const auto& t : plan.throws) out.push_back(std::atan2(t.aim.x - slot.x, t.aim.y - slot.y) * 180.0 / M_PI);
  return out;
}

// Script lines that turn the aim from one angle to another in coarse and fine steps.
struct Turner {
  std::string coarseLeft, coarseRight, fineLeft, fineRight;
  std::string turn(double from, double to) const {
    const int tenths = static_cast<int>(std::lround((to - from) * 10));
    const int coarse = tenths / 5, fine = tenths % 5;  // 0.5 and 0.1 degree steps
    std::string s;
    for (int i = 0; i < std::abs(coarse); ++i) s += (coarse < 0 ? coarseLeft : coarseRight) + "\n";
    for (int i = 0; i < std::abs(fine); ++i) s += (fine < 0 ? fineLeft : fineRight) + "\n";
    return s;
  }
};

// The whole of a first stage played by hands other than a finger: the menus by the focus ring,
// each throw by turning the aim from the last throw's direction and throwing.
std::string playedWithout(const Turner& t, const std::string& start, const std::string& press, const std::string& fire,
                          const std::string& back, const std::string& shotDir) {
  std::string script = start + "until BtnPlay 600\nwait 10\n" + press + "   # shows the focus, on PLAY\nwait 2\n" +
                       "screenshot " + shotDir + "/focus.png\n" + press + "\nwait 70\n" + back +
                       "   # closes the how-to panel of a first start\nwait 10\n";
  double aim = 0;  // straight up before any throw
  const std::vector<double> angles = firstStageAimAngles();
  for (size_t i = 0; i < angles.size(); ++i) {
    script += t.turn(aim, angles[i]) + "wait 2\n";
    aim += std::lround((angles[i] - aim) * 10) / 10.0;
    if (i == 0) script += "screenshot " + shotDir + "/aim.png\n";
    script += fire + "\nwait 300\n";
  }
  return script + "until ClearUI 900\nwait 60\nscreenshot " + shotDir + "/clear.png\nquit\n";
}

// A screen on which nothing moves is not drawn again, yet every frame still steps the game and
// a screenshot asked for on it is drawn: the static stage select over four seconds.
TEST_F(DesktopWindow, AStillScreenIsSteppedButNotDrawnAgain) {
  const fs::path shot = dir_ / "still.png";
  Ran r = window("until BtnStageSelect 600\nwait 30\nclick BtnStageSelect\nwait 90\nwait 240\nscreenshot " +
                 shot.string() + "\nwait 2\nquit\n");
  ASSERT_EQ(r.code, 0) << r.output;
  int stepped = 0, drawn = 0;
  const size_t at = r.output.find(" frames stepped, ");
  ASSERT_NE(at, std::string::npos) << r.output;
  std::sscanf(r.output.c_str() + r.output.rfind(' ', at - 1) + 1, "%d frames stepped, %d drawn", &stepped, &drawn);
  EXPECT_GE(stepped, 330);
  EXPECT_LT(drawn, stepped - 200) << "the still stage select was drawn again";
  Png png;
  ASSERT_TRUE(png.load(shot.string()));
  EXPECT_EQ(png.width, kWidth);
}

TEST_F(DesktopWindow, ClearsTheFirstStageWithTheKeyboardOnly) {
  const std::string shots = fs::absolute("screenshots/desktop-keys").string();
  fs::create_directories(shots);
  Turner keys{"key Left", "key Right", "key shift+Left", "key shift+Right"};
  Ran r = window(playedWithout(keys, "", "key Return", "key space", "key Escape", shots));
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
  // The first clear is stored: the cursor moved on to the second stage.
  EXPECT_NE(readFile(dir_ / "data" / "prefs.dat").find("CURSOR"), std::string::npos);

  // The focus ring: light pixels just outside the PLAY capsule's left end, where the home
  // screen is otherwise its dark backdrop.
  Png focus;
  ASSERT_TRUE(focus.load(shots + "/focus.png"));
  int ring = 0;
  for (int y = static_cast<int>(kHeight * 0.57f); y < static_cast<int>(kHeight * 0.65f); ++y)
    for (int x = static_cast<int>(kWidth * 0.2f); x < static_cast<int>(kWidth * 0.24f); ++x)
      if (focus.at(x, y)[0] > 220 && focus.at(x, y)[1] > 220 && focus.at(x, y)[2] > 220) ++ring;
  EXPECT_GT(ring, 20) << "no focus ring around PLAY";
}

TEST_F(DesktopWindow, ClearsTheFirstStageWithAVirtualGamepad) {
  const std::string shots = fs::absolute("screenshots/desktop-pad").string();
  fs::create_directories(shots);
  Turner pad{"pad dpleft", "pad dpright", "pad leftshoulder", "pad rightshoulder"};
  // Plugged in while the logo shows; on the home screen the stick walks the focus down to the
  // round buttons and back up before PLAY is pressed.
  const std::string start = "pad connect\nwait 5\n";
  std::string script = playedWithout(pad, start, "pad a", "pad a", "pad b", shots);
  const std::string walk = "stick 0 1\nwait 3\nstick 0 0\nwait 3\nstick 0 -1\nwait 3\nstick 0 0\nwait 3\n";
  script.insert(script.find("screenshot"), walk);
  // Each button press is released a frame later; a second press needs a frame between.
  for (size_t at = script.find("pad "); at != std::string::npos; at = script.find("pad ", at + 1))
    script.insert(script.find('\n', at) + 1, "wait 1\n");
  Ran r = window(script);
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("gamepad \"Lumenshot script pad\" connected"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

// Esc on a purchase's confirm card cancels it (the panel's back button is under the card);
// the next Esc leaves the skin panel. Nothing is bought.
TEST_F(DesktopWindow, EscapeCancelsAPurchaseThenLeavesTheSkinPanel) {
  {
    fs::create_directories(dir_ / "data");
    eng::PrefStore prefs(dir_ / "data" / headless::GameHarness::kPrefsFile);
    prefs.setInt("COIN", 300);
  }
  Ran r = window("until BtnPlay 600\nwait 5\nclick BtnSkin\nwait 30\nclick Skin1\nwait 20\nuntil BtnBuy 5\n"
                 "key Escape\nwait 10\nkey Escape\nwait 30\nuntil BtnPlay 5\nquit\n");
  ASSERT_EQ(r.code, 0) << r.output;
  eng::PrefStore prefs(dir_ / "data" / headless::GameHarness::kPrefsFile);
  EXPECT_EQ(prefs.getInt("COIN"), 300);
  EXPECT_FALSE(prefs.hasKey("SKINOWNED"));
}

// Pixels that differ by more than a little inside a band of rows (fractions of the height).
int changedIn(const Png& a, const Png& b, float y0, float y1) {
  int n = 0;
  for (int y = static_cast<int>(a.height * y0); y < static_cast<int>(a.height * y1); ++y)
    for (int x = 0; x < a.width; ++x) n += distance(a.at(x, y), b.at(x, y)[0], b.at(x, y)[1], b.at(x, y)[2]) > 24 ? 1 : 0;
  return n;
}

// The mouse wheel over the stage select: down moves the list and the header on to a later
// chapter; up as far brings back the very first view. The run's recording holds the scrolls.
TEST_F(DesktopWindow, TheWheelScrollsTheStageSelect) {
  {
    fs::create_directories(dir_ / "data");
    eng::PrefStore prefs(dir_ / "data" / headless::GameHarness::kPrefsFile);
    prefs.setInt("CURSOR", 79);
  }
  const std::string shots = fs::absolute("screenshots/desktop-wheel").string();
  fs::create_directories(shots);
  Ran r = window("until BtnPlay 600\nwait 10\nclick BtnStageSelect\nwait 60\nscreenshot " + shots + "/top.png\n"
                 "wheel 621 1400 -4\nwait 2\nwheel 621 1400 -2.5   # a touchpad's fractions\nwait 2\nwheel 621 1400 -6\nwait 20\n"
                 "screenshot " + shots + "/down.png\nwheel 621 1400 60\nwait 20\nscreenshot " + shots + "/back.png\nquit\n");
  ASSERT_EQ(r.code, 0) << r.output;
  Png top, down, back;
  ASSERT_TRUE(top.load(shots + "/top.png") && down.load(shots + "/down.png") && back.load(shots + "/back.png"));
  const float header = (2208 - 1930) / 2208.0f;
  EXPECT_GT(changedIn(top, down, header, 1), top.width * top.height / 10) << "the list did not move";
  EXPECT_GT(changedIn(top, down, 0, header), 200) << "the header still names the first chapter";
  EXPECT_EQ(changedIn(top, back, 0, 1), 0) << "not back at the top";
  std::vector<fs::path> runs;
  for (const auto& e : fs::directory_iterator(dir_ / "data" / "replays")) runs.push_back(e.path());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(countOf(readFile(runs[0]), "\nscroll "), 4);
}

std::vector<fs::path> recordingsIn(const fs::path& data) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(data / "replays", ec)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// The events log with any time stamps taken out.
std::string eventsWithoutTimes(const fs::path& log) {
  std::string text = readFile(log);
  for (const char* key : {"\"time\":", "\"timestamp\":"})
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
      size_t end = text.find_first_of(",}", at);
      text.erase(at, end - at);
    }
  return text;
}

TEST_F(DesktopWindow, RecordsEveryRunAndReplaysItExactly) {
  const fs::path stages = dir_ / "stages";
  fs::create_directories(stages);
  std::ofstream(stages / "stage000.json") << flow_test::oneShot(0);  // straight up clears it
  std::ofstream(stages / "stage001.json") << flow_test::missedShot(1);  // straight up misses
  const eng::Vec2 slot{0.26f, -6.95f};
  const std::string up = "drag " + refPoint(slot) + " " + refPoint(slot + eng::Vec2{0, 5}) + " 12\n";
  const std::string script = "until BtnPlay 600\nwheel 621 1400 -2   # recorded as a scroll\nwait 10\nclick BtnPlay\nwait 60\nclick BtnCloseTutorial\nwait 10\n" + up +
                             "until NextBtn 900   # cleared\nwait 150\nclick NextBtn\nwait 90\n" + up +
                             "until BtnRetryAtFail 900   # failed\nwait 90\nclick BtnRetryAtFail\nwait 90\n" + up +
                             "until BtnHomeAtFail 900\nwait 90\nclick BtnHomeAtFail\nwait 90\n"
                             "background 10\nwait 5\n"
                             "click BtnSetting\nwait 30\nclick BtnSOUND\nwait 20\nclick BtnGLYPHS\nwait 20\n"
                             "click BtnClose\nwait 30\nquit\n";
  Ran played = window(script, "--fast --stages '" + stages.string() + "'");
  ASSERT_EQ(played.code, 0) << played.output;
  const fs::path data = dir_ / "data";
  const std::string prefs = readFile(data / "prefs.dat");
  EXPECT_NE(prefs.find("COLORGLYPH"), std::string::npos) << "the settings were not reached";
  std::vector<fs::path> runs = recordingsIn(data);
  ASSERT_EQ(runs.size(), 1u);

  // Played back in a data folder of its own: the same store, byte for byte, and the same events.
  const fs::path again = dir_ / "again";
  Ran replayed = runCommand("SDL_AUDIODRIVER=dummy " + kNoSystemLeakCheck + "xvfb-run -a -s '-screen 0 1280x1200x24' " +
                            quoted(LUMEN_DESKTOP_APP) + " --fast --stages " + quoted(stages.string()) +
                            " --data-dir " + quoted(again.string()) + " --replay " + quoted(runs[0].string()));
  ASSERT_EQ(replayed.code, 0) << replayed.output;
  EXPECT_EQ(readFile(again / "prefs.dat"), prefs);
  EXPECT_EQ(eventsWithoutTimes(again / "events.log"), eventsWithoutTimes(data / "events.log"));
  EXPECT_FALSE(fs::exists(again / "replays")) << "a replay is not recorded again";

  // Another build's or another catalogue's recording says so and plays nothing.
  std::string other = readFile(runs[0]);
  other.replace(other.find("catalogue ") + 10, 4, "0000");
  std::ofstream(dir_ / "other.replay") << other;
  Ran refused = runCommand(kNoSystemLeakCheck + "xvfb-run -a " + quoted(LUMEN_DESKTOP_APP) + " --fast --stages " + quoted(stages.string()) + " --data-dir " +
                           quoted((dir_ / "refused").string()) + " --replay " + quoted((dir_ / "other.replay").string()) +
                           " 2>&1 </dev/null; echo exit=$?");
  EXPECT_NE(refused.output.find("not replayed"), std::string::npos) << refused.output;
  EXPECT_NE(refused.output.find("exit=2"), std::string::npos) << refused.output;
  EXPECT_FALSE(fs::exists(dir_ / "refused" / "prefs.dat"));
}

TEST_F(DesktopWindow, KeepsTheLastTwentyRunsRemovingTheOldestFirst) {
  const fs::path folder = dir_ / "data" / "replays";
  fs::create_directories(folder);
  for (int i = 0; i < 25; ++i) std::ofstream(folder / ("run-20260101-0000" + std::to_string(10 + i) + ".replay")) << "version 0\n";
  Ran r = window("wait 5\nquit\n");
  ASSERT_EQ(r.code, 0) << r.output;
  std::vector<fs::path> runs = recordingsIn(dir_ / "data");
  ASSERT_EQ(runs.size(), 20u);
  EXPECT_EQ(runs.front().filename(), "run-20260101-000016.replay");  // the six oldest are gone
  EXPECT_NE(readFile(runs.back()).find("frame "), std::string::npos) << "this run is the newest";
}

TEST_F(DesktopWindow, AButtonSoundsThroughTheSoundDevice) {
  fs::path raw = dir_ / "sound.raw";
  Ran r = window("until BtnPlay 600\nwait 5\nclick BtnSetting\nwait 40\nquit\n", "",
                 "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + quoted(raw.string()));
  ASSERT_EQ(r.code, 0) << r.output;
  std::ifstream in(raw, std::ios::binary);
  std::vector<float> samples;  // 32-bit float stereo at 44100 Hz, as the device was opened
  float v;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
  ASSERT_GT(samples.size(), 44100u * 2) << "less than a second of output";
  size_t loud = 0, firstLoud = samples.size();
  for (size_t i = 0; i < samples.size(); ++i)
    if (std::fabs(samples[i]) > 0.02f) ++loud, firstLoud = std::min(firstLoud, i);
  EXPECT_GT(loud, 200u) << "the button's sound never reached the device";
  // Nothing sounds before the home screen: the logo is silent.
  EXPECT_GT(firstLoud, 44100u * 2 * 2);
}

// Without a display the program and `make play` say what plays without one; no video-system
// error reaches the player. The program names only what its package carries; the build tree's
// `make play` also has the headless game. (No virtual display needed.)
TEST(DesktopNoDisplay, SaysSoAndNamesWhatPlaysWithoutOne) {
  const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + kNoSystemLeakCheck;
  Ran app = runCommand(env + quoted(LUMEN_DESKTOP_APP) + " --frames 5");
  EXPECT_EQ(app.code, 3) << app.output;
  Ran play = runCommand(env + "bash " + quoted(LUMEN_PLAY_SCRIPT) + " " + quoted(LUMEN_BUILD_DIR));
  EXPECT_EQ(play.code, 0) << play.output;
  EXPECT_EQ(app.output.find("lumenshot-headless"), std::string::npos) << app.output;
  EXPECT_NE(play.output.find("lumenshot-headless"), std::string::npos) << play.output;
  for (const Ran* r : {&app, &play}) {
    EXPECT_NE(r->output.find("lumenshot-stage"), std::string::npos) << r->output;
    EXPECT_NE(r->output.find("no display"), std::string::npos) << r->output;
    EXPECT_EQ(r->output.find("SDL"), std::string::npos) << r->output;
  }
  Ran probe = runCommand(env + quoted(LUMEN_DESKTOP_APP) + " --probe-display");
  EXPECT_EQ(probe.code, 3);
  EXPECT_TRUE(probe.output.empty()) << probe.output;
}

// Hidden, the window waits: a game left running without focus (--no-pause) pauses once its
// window is unmapped, as a minimised one is (no window manager here to minimise it), and
// resumes when it is mapped again. A helper on the virtual display runs the game unscripted,
// as a player does, and hides it until the game says it paused.
TEST_F(DesktopWindow, AHiddenWindowPausesEvenWithoutTheFocusRuleAndResumesWhenShown) {
  const fs::path helper = dir_ / "hide.py", log = dir_ / "game.log";
  std::ofstream(helper) << R"py(import ctypes, subprocess, sys, time
app, data, log = sys.argv[1:4]
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
d = ctypes.c_void_p(x11.XOpenDisplay(None))
def game_windows():
    root, parent = ctypes.c_ulong(), ctypes.c_ulong()
    kids, n = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    x11.XQueryTree(d, ctypes.c_ulong(x11.XDefaultRootWindow(d)), ctypes.byref(root), ctypes.byref(parent), ctypes.byref(kids), ctypes.byref(n))
    out = []
    for i in range(n.value):
        name = ctypes.c_char_p()
        if x11.XFetchName(d, ctypes.c_ulong(kids[i]), ctypes.byref(name)) and name.value == b"Lumenshot":
            out.append(kids[i])
    return out
def said(text, within):
    end = time.time() + within
    while time.time() < end:
        if text in open(log, errors="replace").read(): return True
        time.sleep(0.1)
    return False
def show(mapped):
    for w in game_windows(): (x11.XMapWindow if mapped else x11.XUnmapWindow)(d, ctypes.c_ulong(w))
    x11.XFlush(d)
game = subprocess.Popen([app, "--window", "540x960", "--no-pause", "--data-dir", data], stdout=open(log, "w"), stderr=subprocess.STDOUT)
ok = False
if said("access report", 60):
    time.sleep(1)
    print("paused before hiding" if said("paused", 1) else "running")
    for attempt in range(20):  # until its first frame the window may still be setting up
        show(False)
        if said("paused (in the background)", 2): break
        show(True)
    print("hidden: " + ("paused" if said("paused (in the background)", 1) else "running"))
    show(True)
    print("shown: " + ("resumed" if said("resumed", 10) else "still paused"))
game.terminate()
game.wait(30)
print(open(log, errors="replace").read())
)py";
  Ran r = runCommand("SDL_AUDIODRIVER=dummy " + kNoSystemLeakCheck + "timeout 180 xvfb-run -a -s '-screen 0 1280x1200x24' python3 " +
                     quoted(helper.string()) + " " + quoted(LUMEN_DESKTOP_APP) + " " + quoted((dir_ / "data").string()) +
                     " " + quoted(log.string()));
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("running\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("hidden: paused"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("shown: resumed"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(" frames stepped, "), std::string::npos) << "the game did not end when told to\n" << r.output;
}

// A display that is named but does not answer (a closed session, a wrong number): the same
// plain note, and no window quietly drawn nowhere.
TEST(DesktopNoDisplay, ADeadDisplaySaysSoToo) {
  const std::string env = "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4242 " + kNoSystemLeakCheck;
  Ran app = runCommand(env + "timeout 20 " + quoted(LUMEN_DESKTOP_APP) + " --frames 5");
  EXPECT_EQ(app.code, 3) << app.output;
  EXPECT_NE(app.output.find("does not answer"), std::string::npos) << app.output;
  EXPECT_NE(app.output.find("lumenshot-stage"), std::string::npos) << app.output;
  EXPECT_EQ(app.output.find("lumenshot-headless"), std::string::npos) << app.output;
  Ran play = runCommand(env + "timeout 20 bash " + quoted(LUMEN_PLAY_SCRIPT) + " " + quoted(LUMEN_BUILD_DIR));
  EXPECT_EQ(play.code, 0) << play.output;
  EXPECT_NE(play.output.find("does not answer"), std::string::npos) << play.output;
  EXPECT_EQ(play.output.find("SDL"), std::string::npos) << play.output;
}

// A window narrower than 9:20 shows the game at 9:20 across its width, centred between bars of
// one colour: the very picture a 9:20 window of that width shows. A square window lays the game
// out whole in its own shape: the home screen's PLAY and the stage select's header and tiles
// answer clicks, the board's walls show on both sides.
TEST_F(DesktopWindow, NarrowWindowsShowTheGameBetweenBarsWideOnesLayItOut) {
  const std::string shots = fs::absolute("screenshots/desktop-shapes").string();
  fs::create_directories(shots);
  auto run = [&](const std::string& name, const std::string& size) {
    const fs::path s = dir_ / (name + ".txt");
    std::ofstream(s) << "until BtnPlay 600\nwait 30\nscreenshot " + shots + "/" + name + "-home.png\n"
                        "click BtnStageSelect\nwait 60\nscreenshot " + shots + "/" + name + "-select.png\n"
                        "click BtnBack\nwait 40\nclick BtnPlay\nwait 60\nclick BtnCloseTutorial\nwait 20\nscreenshot " + shots + "/" + name + "-game.png\nquit\n";
    return runCommand("SDL_AUDIODRIVER=dummy " + kNoSystemLeakCheck + "xvfb-run -a -s '-screen 0 1280x1400x24' " +
                      quoted(LUMEN_DESKTOP_APP) + " --fast --window " + size + " --data-dir " +
                      quoted((dir_ / ("data-" + name)).string()) + " --input " + quoted(s.string()));
  };
  // 0.3, its 9:20 picture alone, and 1.0.
  for (auto [name, size] : {std::pair{"narrow", "360x1200"}, {"fit", "360x800"}, {"square", "800x800"}}) {
    Ran r = run(name, size);
    ASSERT_EQ(r.code, 0) << name << "\n" << r.output;
  }
  for (const char* screen : {"home", "select", "game"}) {
    SCOPED_TRACE(screen);
    Png narrow, fit;
    ASSERT_TRUE(narrow.load(shots + "/narrow-" + screen + ".png") && fit.load(shots + "/fit-" + screen + ".png"));
    ASSERT_EQ(narrow.width, 360);
    ASSERT_EQ(narrow.height, 1200);
    int offBar = 0, far = 0;
    double mean = 0;
    for (int y = 0; y < 1200; ++y)
      for (int x = 0; x < 360; ++x) {
        if (y < 200 || y >= 1000) offBar += distance(narrow.at(x, y), 0x1c, 0x14, 0x4a) > 0 ? 1 : 0;
        else {
          const int d = distance(narrow.at(x, y), fit.at(x, y - 200)[0], fit.at(x, y - 200)[1], fit.at(x, y - 200)[2]);
          mean += d, far += d > 40 ? 1 : 0;
        }
      }
    EXPECT_EQ(offBar, 0) << "the bars are not plain";
    // The menus match to the pixel; on the board the drifting dust is not drawn alike.
    const bool menu = std::string(screen) != "game";
    EXPECT_LT(mean / (360 * 800), menu ? 0.5 : 4.0);
    EXPECT_LT(far, menu ? 1 : 360 * 800 / 200);
  }
  Png square;
  ASSERT_TRUE(square.load(shots + "/square-game.png"));
  ASSERT_EQ(square.width, 800);
  int walls = 0;  // the board's wall colour in the left and right quarters at mid-height
  for (int x = 0; x < 800; ++x)
    if (x < 200 || x >= 600) walls += distance(square.at(x, 400), 58, 66, 92) < 30 ? 1 : 0;
  EXPECT_GE(walls, 2);
}

// Made taller than 1:2 after start, the window fits the board again: both side walls still
// show, at mid-height in the outer tenth of each side.
TEST_F(DesktopWindow, AWindowResizedInPlayFitsTheBoardAgain) {
  const std::string shot = (dir_ / "resized.png").string();
  Ran r = window("until BtnPlay 600\nwait 10\nclick BtnPlay\nwait 60\nclick BtnCloseTutorial\nwait 10\n"
                 "resize 540 1170\nwait 10\nscreenshot " + shot + "\nquit\n");
  ASSERT_EQ(r.code, 0) << r.output;
  Png png;
  ASSERT_TRUE(png.load(shot));
  ASSERT_EQ(png.height, 1170);
  auto wall = [&](int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += distance(png.at(x, png.height / 2), 58, 66, 92) < 30 ? 1 : 0;
    return n;
  };
  EXPECT_GT(wall(0, png.width / 10), 3);
  EXPECT_GT(wall(png.width - png.width / 10, png.width), 3);
}

}  // namespace
