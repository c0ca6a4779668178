// The real `lumenshot --editor` on a virtual display (xvfb-run), driven by a window script:
// edit mode, a bulb added and dragged into place, a battery, a ball, SaveStage. The saved file
// holds what was arranged, and the screenshots are kept under screenshots/editor/ to be looked
// at.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/StageInfo.h"
#include "device/TempFolder.h"
#include "scene/BoardGeometry.h"
#include "stage/ShippedStages.h"
#include "stage/StageCode.h"
#include "stage/StageFile.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1500, kHeight = 1000;

using Ran = testing_support::CommandRun;
using testing_support::runCommand;

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// A world point as a script's reference pixel: the board camera shows the full board height
// on the window, centred, and scripts stretch the 1242 x 2208 reference onto the window.
std::string refPoint(eng::Vec2 world) {
  const float ppu = kHeight / board::kViewHeight;
  const float wx = kWidth / 2.0f + ppu * world.x, wy = kHeight / 2.0f - ppu * world.y;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f %.1f", wx * board::kReferenceWidthPx / kWidth, wy * board::kReferenceHeightPx / kHeight);
  return buf;
}

}  // namespace

TEST(EditorWindow, ArrangesAndSavesThroughThePanels) {
  if (runCommand("command -v xvfb-run").code != 0) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh)";
  devtest::TempFolder data;
  fs::create_directories("screenshots/editor");
  const fs::path dragging = fs::absolute("screenshots/editor/dragging.png");
  const fs::path saved = fs::absolute("screenshots/editor/saved.png");
  const eng::Vec2 target{1.5f, 4.0f};
  const std::string script = "wait 3\n"
                             "click OnClickEdit\n"
                             "wait 2\n"
                             "click Bulb\n"
                             "wait 2\n"
                             "down " + refPoint({0, 0}) + "\n"
                             "wait 1\n"
                             "move " + refPoint({0.8f, 2.0f}) + "\n"
                             "wait 1\n"
                             "move " + refPoint(target) + "\n"
                             "wait 2\n"
                             "screenshot " + dragging.string() + "\n"
                             "up " + refPoint(target) + "\n"
                             "wait 1\n"
                             "click Battery\n"
                             "wait 1\n"
                             "click Add ball\n"
                             "wait 2\n"  // the new ball's row moves the buttons below it: wait for it

                             "click SaveStage\n"
                             "wait 3\n"
                             "screenshot " + saved.string() + "\n"
                             "quit\n";
  const fs::path scriptFile = data / "script.txt";
  std::ofstream(scriptFile) << script;
  // Under the sanitizer build the window system's libraries, which SDL loads and unloads itself,
  // leave allocations that LSan cannot name a module for; the editor's own code is checked for
  // leaks by the headless tests.
  const Ran r = runCommand("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1600x1100x24' " + quoted(LUMEN_DESKTOP_APP) +
                           " --editor --save-number 5 --window " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                           " --fast --data-dir " + quoted(data.path().string()) + " --input " + quoted(scriptFile.string()));
  ASSERT_EQ(r.code, 0) << r.output;

  const fs::path file = data / "Saves/stage5.json";
  ASSERT_TRUE(fs::exists(file)) << r.output;
  StageInfo info;
  StageFile::Read(devtest::readAll(file), info);
  ASSERT_EQ(info.objStructList.size(), 2u);
  EXPECT_EQ(info.objStructList[0].thisType, objType::star);
  EXPECT_NEAR(info.objStructList[0].objPos.x, target.x, 0.05f);
  EXPECT_NEAR(info.objStructList[0].objPos.y, target.y, 0.05f);
  EXPECT_EQ(info.objStructList[1].thisType, objType::batery);
  EXPECT_EQ(info.ballTypeList, std::vector<ColorType>{ColorType::red});
  EXPECT_EQ(info.starColorList.size(), 1u);
  EXPECT_NE(r.output.find("stage 5 checked: 0 findings"), std::string::npos) << r.output;
  EXPECT_GT(fs::file_size(dragging), 10000u);
  EXPECT_GT(fs::file_size(saved), 10000u);
}

// A code opened in the editor is laid out in the root; once the solver has proved it, SHARE CODE
// gives the same code back. A damaged code is refused with its message and builds nothing.
TEST(EditorWindow, ImportsACodeProvesItAndSharesTheSameCode) {
  if (runCommand("command -v xvfb-run").code != 0) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh)";
  devtest::TempFolder data;
  fs::create_directories("screenshots/editor");
  const fs::path shot = fs::absolute("screenshots/editor/share-code.png");
  StageInfo stage;
  StageFile::Read(ShippedStages()[3].text, stage);
  const std::string code = StageCode::Encode(stage);
  std::string damaged = code;
  damaged[10] = damaged[10] == 'A' ? 'B' : 'A';
  const fs::path scriptFile = data / "script.txt";
  std::ofstream(scriptFile) << "wait 5\nclick CHECK TO SHARE\nwait 3\nclick SHARE CODE\nwait 3\nscreenshot " + shot.string() +
                                   "\nquit\n";
  auto editor = [&](const std::string& c, const std::string& script) {
    return runCommand("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1600x1100x24' " +
                      quoted(LUMEN_DESKTOP_APP) + " --editor --window " + std::to_string(kWidth) + "x" +
                      std::to_string(kHeight) + " --fast --data-dir " + quoted(data.path().string()) + " --stage-code " +
                      quoted(c) + " " + script);
  };
  const Ran r = editor("https://example.org/#stage=" + code, "--input " + quoted(scriptFile.string()));
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("imported a code of " + std::to_string(stage.objStructList.size()) + " pieces"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("editor: shared " + std::string(StageCode::kPageAddress) + "#stage=" + code + "\n"), std::string::npos)
      << r.output;
  EXPECT_GT(fs::file_size(shot), 10000u);

  const Ran bad = editor(damaged, "--frames 5");
  ASSERT_EQ(bad.code, 0) << bad.output;
  EXPECT_NE(bad.output.find("This stage code is damaged."), std::string::npos) << bad.output;
  EXPECT_EQ(bad.output.find("imported a code"), std::string::npos) << bad.output;
  EXPECT_FALSE(fs::exists(data / "Saves")) << "nothing is written";
}
