// lumenshot-stage validate, solve, scan, render and hint as a designer runs them, on small documents
// written for each case; and the solver's board model against the real scene.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/StageDoc.h"
#include "support/RunCommand.h"
#include "lib/BoardModel.h"
#include "lib/Solver.h"
#include "stage/StageFile.h"

using boardtest::StageDoc;

namespace {

using testing_support::CommandRun;

// The arguments are joined on unquoted, so a caller whose value holds shell characters has to
// quote it itself, as the decode test does for its bad codes.
CommandRun runTool(const std::string& args) {
  return testing_support::runCommand(std::string(LUMEN_STAGE_TOOL) + " " + args);
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test works in a folder named after its process id, so test processes that run side by side
// do not share files. TearDown deletes the folder with everything a test or the tool wrote there.
class StageCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("lumen_levels_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The stream is a temporary that closes at the end of its statement, so the file is complete
  // before the path goes to the tool. Writing a name again replaces the old contents, which lets
  // the loops below reuse bad.json.
  std::string write(const std::string& name, const std::string& text) {
    std::string path = (dir_ / name).string();
    std::ofstream(path) << text;
    return path;
  }
  std::filesystem::path dir_;
};

// Red straight up, then blue off the bulb's side: id 9 adds the three extra balls.
StageDoc twoBulbs() {
  StageDoc doc(9);
  // The first bulb has the same x, 0.26, as the key that touches the ball in the slot in the
  // validate cases, so it hangs directly over the ball.
  doc.balls({ColorType::red, ColorType::blue}).bulb(0.26f, 2.0f, ColorType::red).bulb(-3.0f, 6.0f, ColorType::blue);
  return doc;
}

// The tool must exit with 1 for each faulty document and name the fault. Only a fragment of the
// message is looked for, so a document may draw further complaints without failing its case.
TEST_F(StageCommands, ValidateNamesEachFault) {
  struct Case {
    const char* name;
    StageDoc doc;
    const char* fault;
  };
  // The last number of a prison and a key is the id that pairs them. Cases about something else
  // carry a matching pair, such as cage 1 with key 1, so that a missing partner is not the fault
  // reported. The cage over two bulbs stands at 0.45, halfway between bulbs at 0 and 0.9.
  Case cases[] = {
      {"cage without key", StageDoc(9).balls({ColorType::red}).bulb(2, 3, ColorType::red).prison(2, 3, 1), "has 0 keys"},
      {"key without cage", StageDoc(9).balls({ColorType::red}).bulb(2, 3, ColorType::red).key(-2, 3, ColorType::red, 4),
       "key 4 has no prison"},
      {"no bulb", StageDoc(9).balls({ColorType::red}).bar(0, 3, ColorType::red, 2), "no bulb"},
      {"no ball", StageDoc(9).bulb(0, 3, ColorType::red), "no ball"},
      {"off the board", StageDoc(9).balls({ColorType::red}).bulb(5.9f, 3, ColorType::red), "is not inside the walls"},
      {"bulb inside a bar", StageDoc(9).balls({ColorType::red}).bulb(0, 3, ColorType::red).bar(0, 3, ColorType::blue, 3),
       "overlaps"},
      {"cage over two bulbs",
       StageDoc(9).balls({ColorType::red}).bulb(0, 3, ColorType::red).bulb(0.9f, 3, ColorType::red).prison(0.45f, 3, 1)
           .key(-3, 0, ColorType::red, 1),
       "holds 2 bulbs"},
      {"at the slot", StageDoc(9).balls({ColorType::red}).bulb(0, 3, ColorType::red).key(0.26f, -6.7f, ColorType::red, 2)
           .prison(3, 3, 2).bulb(3, 3, ColorType::red),
       "touches the ball in the slot"},
      {"on the waiting balls", StageDoc(9).balls({ColorType::red}).bulb(0, 3, ColorType::red).bulb(-5.3f, -7.0f, ColorType::red),
       "sits on the column of waiting balls"},
  };
  for (Case& c : cases) {
    CommandRun r = runTool("validate " + write("bad.json", c.doc.text()));
    EXPECT_EQ(r.code, 1) << c.name << ": " << r.output;
    EXPECT_TRUE(has(r.output, c.fault)) << c.name << ": " << r.output;
  }
  // The list needs one colour for each bulb, so the fault is made by editing the stage data:
  // dropping one colour leaves 1 entry for 2 bulbs.
  StageInfo shortList = twoBulbs().info();
  shortList.starColorList.pop_back();
  CommandRun r = runTool("validate " + write("short.json", StageFile::Write(shortList)));
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(has(r.output, "starColorList has 1 entries for 2 bulb pieces")) << r.output;

  // The same two bulbs with the list intact must pass, which shows that the failure above came
  // from the missing entry.
  r = runTool("validate " + write("good.json", twoBulbs().text()));
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(has(r.output, "good.json: ok")) << r.output;
}

// A zero scale makes an outline that holds every point, so the board checks would blame every
// bulb; an absurd turn passes every board check. Both are refused before the board is built.
TEST_F(StageCommands, ValidateRefusesDegenerateScalesAndTurnsAndWarnsOnRepeatedKeys) {
  struct Case {
    const char* name;
    eng::Vec3 scale, rotate;
    const char* fault;
  };
  // Each part of the scale counts, even z on a flat board. The turn limit applies to the size of
  // the angle about any axis tried here: -4000 about x is refused just as 1e20 about z is.
  const Case cases[] = {
      {"zero scale", {0, 0, 1}, {0, 0, 0}, "has scale 0, 0, 1: every part must be above zero"},
      {"negative scale", {1, -1, 1}, {0, 0, 0}, "has scale 1, -1, 1"},
      {"flat in z", {1, 1, 0}, {0, 0, 0}, "has scale 1, 1, 0"},
      {"huge turn", {1, 1, 1}, {0, 0, 1e20f}, "is turned by 1e+20 degrees, beyond 3600"},
      {"huge turn about x", {1, 1, 1}, {-4000, 0, 0}, "is turned by -4000 degrees"},
  };
  for (const Case& c : cases) {
    StageInfo info = twoBulbs().info();
    info.objStructList[0].objScale = c.scale;
    info.objStructList[0].objRotate = c.rotate;
    CommandRun r = runTool("validate " + write("bad.json", StageFile::Write(info)));
    EXPECT_EQ(r.code, 1) << c.name << ": " << r.output;
    EXPECT_TRUE(has(r.output, c.fault)) << c.name << ": " << r.output;
    // A board check would have produced this complaint, so its absence shows that the document was
    // refused earlier.
    EXPECT_FALSE(has(r.output, "touches the ball in the slot")) << c.name << ": " << r.output;
  }

  std::string text = twoBulbs().text();
  // Replacing zero characters inserts text, so a stageID of 4 now stands before the document's
  // own. If the key were not found, replace would throw and fail the test instead of leaving the
  // document without a repeat.
  text.replace(text.find("\"stageID\""), 0, "\"stageID\": 4,\n");
  text.replace(text.find("\"y\""), 0, "\"y\": 0, ");
  CommandRun r = runTool("validate " + write("twice.json", text));
  EXPECT_EQ(r.code, 0) << r.output;  // it reads; the designer is told what was taken
  EXPECT_TRUE(has(r.output, "warning: key \"stageID\" appears more than once at the top level; the last one is used"))
      << r.output;
  EXPECT_TRUE(has(r.output, "warning: key \"y\" appears more than once in spawnPos")) << r.output;
}

// Bounded in time and memory whatever the file: each refused at once with exit 2.
TEST_F(StageCommands, HugeDocumentsFoldersAndDevicesAreRefusedWithExitTwo) {
  // Each list opens with one entry and the loop adds the rest, giving 1 + 1000 = 1001 balls and 1
  // + 300 = 301 pieces. The closing brackets are added when the files are written.
  std::string balls = "{\"ballTypeList\": [0";
  for (int i = 0; i < 1000; ++i) balls += ",0";
  std::string pieces = "{\"objStructList\": [{}";
  for (int i = 0; i < 300; ++i) pieces += ",{}";
  // Trailing spaces are legal JSON, so after the empty object only the size can be the reason for
  // refusal.
  const std::string big(StageFile::kMaxDocumentBytes + 1, ' ');
  struct Case {
    const char* name;
    std::string path;
    const char* message;
  };
  // The device reports no useful size and never ends, so the limit has to hold while reading, not
  // just on a size asked for beforehand.
  const Case cases[] = {
      {"too many balls", write("balls.json", balls + "]}"), "ballTypeList: holds 1001 entries, more than the 64"},
      {"too many pieces", write("pieces.json", pieces + "]}"), "objStructList: holds 301 entries, more than the 256"},
      {"too many bytes", write("big.json", "{}" + big), "larger than 262144 bytes"},
      {"endless device", "/dev/zero", "larger than 262144 bytes"},
      {"a folder", dir_.string(), "is a folder"},
  };
  for (const Case& c : cases)
    for (const char* command : {"validate ", "play --aim 0,5 ", "solve ", "render -o x.png "}) {
      std::string args = std::string(command);
      // The path goes in right after the command's name, ahead of its options: "play --aim 0,5 "
      // becomes "play PATH --aim 0,5 ".
      args.insert(args.find(' ') + 1, c.path + " ");
      CommandRun r = runTool(args);
      EXPECT_EQ(r.code, 2) << c.name << ", " << command << ": " << r.output;
      EXPECT_TRUE(has(r.output, c.message)) << c.name << ", " << command << ": " << r.output;
    }
}

TEST_F(StageCommands, SolveFindsVerifiedThreeStarThrowsWithTheirWindows) {
  std::string file = write("two.json", twoBulbs().text());
  std::string solutions = (dir_ / "solutions.json").string();
  CommandRun r = runTool("solve " + file + " --out " + solutions);
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(has(r.output, "clear with 3 stars (grade 3) in 2 throws")) << r.output;
  EXPECT_TRUE(has(r.output, "window")) << r.output;
  ASSERT_TRUE(std::filesystem::exists(solutions));

  // One ball for two bulbs of two colours: no three-star clear exists.
  StageDoc hopeless(9);
  hopeless.balls({ColorType::red}).bulb(0.26f, 2.0f, ColorType::red).bulb(-3, 6, ColorType::blue);
  r = runTool("solve " + write("hopeless.json", hopeless.text()));
  // Exit 1 means the stage was read but has no three-star solution; a document that cannot be read
  // gives 2.
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_TRUE(has(r.output, "NOT SOLVED")) << r.output;
}

// The exit code reports a finding, not success: 0 when no easy one-throw clear exists, 1 when
// there is one.
TEST_F(StageCommands, ScanReportsAOneThrowClearAFingerCanFind) {
  // Two colours, one bulb each: no first throw clears, so nothing to find (exit 0).
  CommandRun r = runTool("scan " + write("two.json", twoBulbs().text()));
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(has(r.output, "widest one-throw clear 0.00 deg")) << r.output;
  EXPECT_TRUE(has(r.output, "0 of 41 aims clear in the 2-deg span")) << r.output;
  // One red bulb above the slot: a wide band of first throws clears it (exit 1).
  StageDoc one(9);
  one.balls({ColorType::red}).bulb(0.26f, 2.0f, ColorType::red);
  r = runTool("scan " + write("one.json", one.text()));
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_TRUE(has(r.output, "41 of 41 aims") && has(r.output, "FINDABLE ONE-THROW CLEAR")) << r.output;
}

// code prints one line that decode turns back into the same document; a bad code is one line,
// exit 2, and the file named by --out is left as it was.
TEST_F(StageCommands, CodeAndDecodeRoundTripAndRefuseBadCodes) {
  const std::string file = write("two.json", twoBulbs().text());
  CommandRun coded = runTool("code " + file);
  ASSERT_EQ(coded.code, 0) << coded.output;
  // The line end is stripped first, so any newline still found lies inside the code and would
  // break the one-line promise.
  std::string code = coded.output;
  while (!code.empty() && code.back() == '\n') code.pop_back();
  ASSERT_EQ(code.find('\n'), std::string::npos) << code;

  const std::string out = (dir_ / "back.json").string();
  CommandRun decoded = runTool("decode " + code + " --out " + out);
  ASSERT_EQ(decoded.code, 0) << decoded.output;
  StageInfo original, back;
  // Both sides go through the reader and are compared as stage data, so differences in how the
  // text is laid out do not matter.
  StageFile::Read(twoBulbs().text(), original);
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  StageFile::Read(text.str(), back);
  EXPECT_EQ(back, original);

  std::string changed = code;
  // Swapping to B when the character is already A guarantees a real change: A becomes B, and
  // anything else becomes A.
  changed[changed.size() / 2] = changed[changed.size() / 2] == 'A' ? 'B' : 'A';
  const std::string kept = write("kept.json", "{\"stageID\": 5}");
  struct Case {
    std::string code;
    const char* message;
  };
  const Case cases[] = {{changed, "damaged"}, {code.substr(0, code.size() - 2), "damaged"}, {"not*a*code", "not a stage code"},
                        {std::string(70000, 'A'), "too long"}};
  for (const Case& c : cases) {
    // The quotes keep the shell from expanding the stars in not*a*code. The output names an
    // existing file, so any write before the code is accepted would show in the comparison below.
    CommandRun bad = runTool("decode '" + c.code + "' --out " + kept);
    EXPECT_EQ(bad.code, 2) << c.message;
    EXPECT_TRUE(has(bad.output, c.message)) << bad.output;
    EXPECT_EQ(std::count(bad.output.begin(), bad.output.end(), '\n'), 1) << bad.output;
    std::ifstream k(kept);
    std::stringstream kt;
    kt << k.rdbuf();
    EXPECT_EQ(kt.str(), "{\"stageID\": 5}") << c.message;
  }
  // Checked once after all the bad codes: no partial file may be left beside the target either.
  EXPECT_FALSE(std::filesystem::exists(kept + ".part"));
}

// The tool rewrites the document in place, so the same file is read back. The designer's own hint
// must stay first, with the new one after it.
TEST_F(StageCommands, HintAppendsTheFirstThrowsDirectionBehindTheDocumentsHints) {
  StageDoc doc = twoBulbs();
  doc.hint(-1, 1);
  std::string file = write("hinted.json", doc.text());
  CommandRun r = runTool("hint " + file);
  ASSERT_EQ(r.code, 0) << r.output;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  StageInfo after;
  StageFile::Read(text.str(), after);
  ASSERT_EQ(after.hintDirList.size(), 2u);
  EXPECT_EQ(after.hintDirList[0].x, -1.0f);
  // The new arrow starts a throw that still clears: the first segment runs from the ball.
  eng::Vec3 d = after.hintDirList[1];
  EXPECT_GT(std::hypot(d.x, d.y), 1.0f);
}

TEST_F(StageCommands, RenderWritesTheBoardAndTheOverview) {
  std::string a = write("a.json", twoBulbs().text());
  std::string png = (dir_ / "a.png").string(), sheet = (dir_ / "sheet.png").string();
  CommandRun r = runTool("render " + a + " -o " + png + " --width 200");
  ASSERT_EQ(r.code, 0) << r.output;
  // The size floor catches an empty or header-only image; the picture itself is not compared.
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
  r = runTool("render --sheet " + sheet + " " + a + " " + a + " --columns 2 --width 120");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_GT(std::filesystem::file_size(sheet), std::filesystem::file_size(png) / 4);
  // Without an output name, render must explain its usage and exit with 2.
  r = runTool("render " + a);
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_TRUE(has(r.output, "usage")) << r.output;
}

// The fast model must agree with the real scene wherever it calls a flight clean: a fan of
// throws over a stage with every kind of piece.
TEST(BoardModelAgreement, CleanFlightsLightWhatTheRealSceneLights) {
  StageDoc doc(9);
  doc.balls({ColorType::blue})
      .bar(4.6f, -1.0f, ColorType::red, 2.6f, false, 90)
      .bulb(-2.5f, 5.0f, ColorType::red)
      .bulb(2.0f, 4.0f, ColorType::blue)
      .bulb(-3.0f, 1.0f, ColorType::yellow)
      .prison(-3.0f, 1.0f, 1)
      .key(3.0f, 1.5f, ColorType::yellow, 1)
      .battery(-4.8f, 7.0f, -90)
      .bulb(2.0f, 7.0f, ColorType::yellow)
      .box(-4.0f, -3.0f, ColorType::yellow);
  stagetool::RealBoard real(doc.text());
  // The stage has to be built before the model is taken from it, because the model copies its slot
  // and bulbs from the running game.
  real.game().startStage(0);
  stagetool::BoardModel model = stagetool::BoardModel::fromGame(real.game());
  ASSERT_EQ(model.bulbs.size(), 4u);
  int compared = 0;
  // The fan has 40 angles, from 5 to about 172.7 degrees. Those with no clean flight or no aim are
  // skipped, and more than 20 must remain, so the test cannot pass by comparing almost nothing.
  for (float angle = 5; angle < 176; angle += 4.3f) {
    stagetool::Flight f = model.fly({}, stagetool::directionOf(angle), ColorType::blue);
    auto aim = stagetool::aimFor(model.slot, angle);
    if (!f.clean || !aim) continue;
    // The model flies every angle from a fresh state, so the comparison relies on each play
    // starting from an unlit board as well.
    real.play({*aim});
    int lit = 0;
    // Bit b of the mask stands for bulb b, so this loop counts the lit ones: a mask of binary 0101
    // gives 2. That count is what the real scene is compared with.
    for (size_t b = 0; b < model.bulbs.size(); ++b) lit += (f.after.lit >> b) & 1u;
    EXPECT_EQ(real.game().bulbsLit(), lit) << "angle " << angle;
    ++compared;
  }
  EXPECT_GT(compared, 20);
}

}  // namespace
