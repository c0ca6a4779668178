// The desktop's input scripts (reading and frame timing), its command line, and the frame
// statistics it reports: the parts of the window front-end that run without a window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/desktop/Flags.h"
#include "app/frontend/FrameStats.h"
#include "app/frontend/InputScript.h"

namespace {

using frontend::PointerKind;
using frontend::ScriptOp;
using frontend::ScriptRunner;
using frontend::ScriptStep;

// ---------------------------------------------------------------- reading

TEST(InputScriptParse, EveryCommandWithCommentsAndBlankLines) {
  // Fifteen lines give thirteen steps: the comment line and the blank one make none. They still
  // count as lines, which is why the first step, wait, carries line number 3.
  const char* text =
      "# the first stage\n"
      "\n"
      "wait 12\n"
      "  down 100 200.5   # a finger\n"
      "move 110 190\n"
      "up 110 190\r\n"
      "tap 621 1104\n"
      "drag 647 1799 647 1299 20\n"
      "click NEXT STAGE\n"
      "until ClearUI 900\n"
      "until BtnPlay\n"
      "background 30\n"
      "resize 700 900\n"
      "screenshot out/clear screen.png\n"
      "quit\n";
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(frontend::parseInputScript(text, steps, error)) << error;
  ASSERT_EQ(steps.size(), 13u);
  EXPECT_EQ(steps[0].op, ScriptOp::Wait);
  EXPECT_EQ(steps[0].frames, 12);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[1].op, ScriptOp::Down);
  EXPECT_FLOAT_EQ(steps[1].a.y, 200.5f);
  EXPECT_EQ(steps[3].op, ScriptOp::Up);  // a CR before the newline is only a line end
  EXPECT_EQ(steps[5].op, ScriptOp::Drag);
  EXPECT_FLOAT_EQ(steps[5].b.y, 1299);
  EXPECT_EQ(steps[5].frames, 20);
  EXPECT_EQ(steps[6].text, "NEXT STAGE");  // a caption may have spaces
  EXPECT_EQ(steps[7].frames, 900);
  EXPECT_EQ(steps[8].frames, 600);  // the default patience
  EXPECT_EQ(steps[9].op, ScriptOp::Background);
  EXPECT_EQ(steps[10].op, ScriptOp::Resize);
  EXPECT_FLOAT_EQ(steps[10].a.x, 700);
  EXPECT_EQ(steps[11].text, "out/clear screen.png");
  EXPECT_EQ(steps[12].op, ScriptOp::Quit);
}

TEST(InputScriptParse, BadLinesNameTheLineAndTheCommand) {
  struct Case {
    const char* text;
    const char* expect;  // part of the message
  };
  const Case cases[] = {
      {"jump 1 2", "line 1: unknown command 'jump'"},
      {"wait\n", "line 1: wait"},
      {"wait -3", "line 1: wait"},
      {"wait 2.5", "line 1: wait"},
      {"\n\ndown 12", "line 3: down"},
      {"down 1 2 3", "line 1: down"},
      {"tap x 2", "line 1: tap"},
      {"drag 1 2 3 4", "line 1: drag"},
      {"drag 1 2 3 4 0", "line 1: drag"},
      {"drag 1 2 3 4 2.5", "line 1: drag"},
      {"click", "line 1: click expects a button name"},
      {"until", "line 1: until"},
      {"until ClearUI soon", "line 1: until"},
      {"screenshot", "line 1: screenshot expects a file name"},
      {"quit now", "line 1: quit"},
      {"resize 10 900", "line 1: resize"},
      {"resize 700.5 900", "line 1: resize"},
      {"key", "line 1: key expects a key name"},
      {"key Right 0", "line 1: key expects at most one press count"},
      {"pad", "line 1: pad expects"},
      {"pad a b", "line 1: pad expects"},
      {"stick 2 0", "line 1: stick expects"},
      // Numbers are checked for finiteness and range before any conversion.
      {"drag 1 2 3 4 3e9", "line 1: drag"},
      {"drag 1 nan 3 4 5", "line 1: drag"},
      {"tap inf 2", "line 1: tap"},
      {"resize nan nan", "line 1: resize"},
      {"resize 9000 900", "line 1: resize"},
      {"wait 2147483647", "line 1: wait expects one frame count, 0 to 36000"},
      {"until ClearUI 99999999", "line 1: until"},
      {"key Right 5000000", "line 1: key"},
      {"screen 540 nan", "line 1: screen"},
      {"screen 540 3e9", "line 1: screen"},
      {"screen 16384 16384", "line 1: screen expects a screen size in whole pixels, 32 to 8192"},
      {"screen 0 960", "line 1: screen"},
      {"finger 1 down nan 4", "line 1: finger"},
      {"finger 1 move 5 1e30", "line 1: finger"},
      {"frame nan", "line 1: frame"},
      {"clock 12 999999", "line 1: clock"},
      {"resume -5", "line 1: resume"},
      {"seed seven", "line 1: seed"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(frontend::parseInputScript(c.text, steps, error)) << c.text;
    // Only a fragment is looked for, so most entries pin the line number and the command and leave
    // the rest of the wording free.
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " gave: " << error;
  }
}

// A bad line is quoted cut short with its odd bytes escaped: a stranger's file never reaches the
// terminal raw, nor whole.
TEST(InputScriptParse, ABadLineIsQuotedShortAndEscaped) {
  // The first bytes are terminal controls: an escape sequence that clears the screen, then a bell.
  // Printed raw, they would act on the terminal of whoever reads the error.
  std::string junk = "\x1b[2J\x07";
  for (int i = 1; i <= 3000; ++i) junk += static_cast<char>(i * 37 % 255 + 1);
  const std::string cases[] = {junk, "tap " + junk, "wait\x1b]0;title\x07"};
  for (const std::string& text : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(frontend::parseInputScript(text, steps, error));
    EXPECT_LT(error.size(), 400u) << error;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    // Both comparisons are needed because char may be signed. A byte of 0x80 or more is then
    // negative and fails the first; where char is unsigned it fails the second.
    for (char c : error) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "raw byte " << int(static_cast<unsigned char>(c)) << " in " << error;
  }
}

// Huge files, made here: each is refused after reading no more than its bounds allow.
TEST(InputScriptParse, HugeFilesAreRefusedWithinTheirBounds) {
  // One path serves all the cases in turn; opening it with "wb" empties what the case before left.
  const std::string file = ::testing::TempDir() + "huge-script.txt";
  struct Case {
    const char* name;
    std::function<void(std::FILE*)> write;
    const char* expect;
  };
  // The numbers are chosen so that one bound is met first. Six times 200,000 lines of 7 bytes are
  // 1.2 million steps in only 8.4 MB, under the file bound. Six times 100,000 lines of 38 bytes
  // are 22.8 MB but only 600,000 steps. ftruncate grows a file with zeros without writing them, so
  // the 1 GB case is quick to make. In the case of short lines and then zeros, the buffered text
  // lands at the start of the grown file when fseek flushes it.
  const Case cases[] = {
      {"one 10 MB line", [](std::FILE* f) { std::string a(1 << 20, 'a'); for (int i = 0; i < 10; ++i) std::fwrite(a.data(), 1, a.size(), f); },
       "line 1 is longer than 4096 bytes"},
      {"a prefs line past the store's cap", [](std::FILE* f) { std::string a(1 << 20, 'Q'); std::fputs("prefs ", f); for (int i = 0; i < 8; ++i) std::fwrite(a.data(), 1, a.size(), f); },
       "line 1 is longer than"},
      {"10 MB of zeros", [](std::FILE* f) { ASSERT_EQ(::ftruncate(fileno(f), 10 << 20), 0); }, "line 1 is longer than 4096 bytes"},
      {"1 GB of zeros", [](std::FILE* f) { ASSERT_EQ(::ftruncate(fileno(f), int64_t{1} << 30), 0); }, "larger than 16777216 bytes"},
      {"short lines, then zeros", [](std::FILE* f) { std::fputs("wait 1\n", f); ASSERT_EQ(::ftruncate(fileno(f), 8 << 20), 0); std::fseek(f, 0, SEEK_END); },
       "line 2 is longer"},
      {"too many lines", [](std::FILE* f) { std::string w; for (int i = 0; i < 200'000; ++i) w += "wait 0\n"; for (int i = 0; i < 6; ++i) std::fwrite(w.data(), 1, w.size(), f); },
       "more than 1000000 steps"},
      {"past the file's bound", [](std::FILE* f) { std::string w; for (int i = 0; i < 100'000; ++i) w += "wait 0  # a comment to make it longer\n"; for (int i = 0; i < 6; ++i) std::fwrite(w.data(), 1, w.size(), f); },
       "larger than 16777216 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // An ASSERT that fails inside one of these lambdas leaves only the lambda; the loop goes on
    // and the failure is still recorded.
    c.write(f);
    // Closing flushes the buffered bytes, so it has to come before the load reads the file by
    // name.
    std::fclose(f);
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(frontend::loadInputScript(file, steps, error));
    EXPECT_NE(error.find(c.expect), std::string::npos) << error.substr(0, 300);
    // The refused lines are megabytes long, so this limit shows that the message does not carry
    // them.
    EXPECT_LT(error.size(), 400u);
  }
  std::remove(file.c_str());
  // A device that never ends is read only as far as its first line's bound.
  std::vector<ScriptStep> steps;
  std::string error;
  // Neither a newline nor an end of file ever comes from this device, so a reader that looked for
  // either before checking the length would never return.
  EXPECT_FALSE(frontend::loadInputScript("/dev/zero", steps, error));
  EXPECT_NE(error.find("line 1 is longer than 4096 bytes"), std::string::npos) << error.substr(0, 300);
}

// A recording's prefs line holds a whole preference file: it is read whole, however the reads
// fall, up to the store's own cap.
TEST(InputScriptParse, APrefsLineIsReadWhole) {
  const std::string file = ::testing::TempDir() + "prefs-line.replay";
  // The two larger sizes are far beyond the 4096 bytes that bound an ordinary line, so they pass
  // only if a prefs line has a bound of its own.
  for (size_t size : {size_t{10}, size_t{70'000}, size_t{3'000'000}}) {
    SCOPED_TRACE(size);
    std::string value;
    // Steps of 7 through 26 letters give A, H, O, V, C and so on, repeating only after 26. A block
    // lost or read twice at a power-of-two buffer edge shifts the pattern, since no power of two
    // is a multiple of 26, and the comparison shows it.
    for (size_t i = 0; i < size; ++i) value += "ABCDEFGHIJKLMNOPQRSTUVWXYZ"[i * 7 % 26];
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded. The CR belongs to the line end and must not appear in the value; the frame line
    // after it shows that reading goes on in the right place.
    std::ofstream(file, std::ios::binary) << "version 1\nprefs " << value << "\r\nframe 0.5\n";
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(frontend::loadInputScript(file, steps, error)) << error.substr(0, 200);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].text, value);
  }
  std::remove(file.c_str());
}

TEST(InputScriptParse, MissingFileIsAnError) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_FALSE(frontend::loadInputScript("/nonexistent/script.txt", steps, error));
  EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

TEST(InputScript, ReferencePixelsStretchOntoTheWindowWithYUp) {
  struct Case {
    eng::Vec2 ref, screen, expect;
  };
  // Each axis is scaled by itself from the 1242 x 2208 reference, then y is turned over. For the
  // fourth entry on a 621 x 1104 screen, x is 647 / 2 = 323.5 and y is 1104 - 1799 / 2 = 204.5.
  const Case cases[] = {
      {{0, 0}, {1242, 2208}, {0, 2208}},        // top-left corner
      {{1242, 2208}, {1242, 2208}, {1242, 0}},  // bottom-right
      {{621, 1104}, {540, 960}, {270, 480}},    // the centre of a half-size window
      {{647, 1799}, {621, 1104}, {323.5f, 204.5f}},
      {{1242, 0}, {1080, 2340}, {1080, 2340}},  // a taller phone: a plain stretch
  };
  for (const Case& c : cases) {
    eng::Vec2 p = frontend::screenPointFromReference(c.ref, c.screen);
    EXPECT_NEAR(p.x, c.expect.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expect.y, 1e-3f);
  }
}

// ---------------------------------------------------------------- running

// Records what the script does, frame by frame.
struct Hands : frontend::ScriptHands {
  // The play helper advances this before each beginFrame call. It is the stamp in front of each
  // log entry, and shown compares it with shownFrom.
  int frame = 0;
  std::vector<std::string> log;
  std::map<std::string, eng::Vec2> buttons;
  std::string shownName;
  // The default lies far beyond the frames a test plays, so nothing counts as shown until a test
  // sets both the name and the frame.
  int shownFrom = 1 << 30;

  eng::Vec2 screenSize() const override { return {1242, 2208}; }
  void pointer(PointerKind kind, eng::Vec2 p) override {
    const char* k = kind == PointerKind::Down ? "down" : kind == PointerKind::Move ? "move" : "up";
    // Coordinates are cut to whole numbers so that the log can be compared as plain text; the
    // scripts that check it use points that come out whole.
    log.push_back(std::to_string(frame) + " " + k + " " + std::to_string(static_cast<int>(p.x)) + "," +
                  std::to_string(static_cast<int>(p.y)));
  }
  std::optional<eng::Vec2> buttonCentre(std::string_view name) const override {
    auto it = buttons.find(std::string(name));
    // An empty result means that no such button is on screen. It is what makes a click step fail,
    // as the Missing case below expects.
    if (it == buttons.end()) return std::nullopt;
    return it->second;
  }
  bool shown(std::string_view name) const override { return name == shownName && frame >= shownFrom; }
  void background(int frames) override { log.push_back(std::to_string(frame) + " background " + std::to_string(frames)); }
  void resize(int w, int h) override { log.push_back(std::to_string(frame) + " resize " + std::to_string(w) + "x" + std::to_string(h)); }
  void requestScreenshot(const std::string& f) override { log.push_back(std::to_string(frame) + " shot " + f); }
  void requestQuit() override { log.push_back(std::to_string(frame) + " quit"); }
};

ScriptRunner runnerOf(const char* text) {
  std::vector<ScriptStep> steps;
  std::string error;
  // This has to be EXPECT: a failing ASSERT returns without a value, which does not compile in a
  // function that returns a runner.
  EXPECT_TRUE(frontend::parseInputScript(text, steps, error)) << error;
  return ScriptRunner(std::move(steps));
}

// Runs the script one frame at a time until it stops.
ScriptRunner::State play(ScriptRunner& r, Hands& h, int maxFrames = 100) {
  // Leaving by break keeps h.frame at the frame in which the script stopped, and the failure test
  // reads it there. A script still running after maxFrames returns Running, so a stuck script ends
  // as a failed check and not as a hang.
  for (h.frame = 0; h.frame < maxFrames; ++h.frame)
    if (r.beginFrame(h) != ScriptRunner::State::Running) break;
  return r.state();
}

// The screen has the reference size, so x stays as written and only y turns over: the drag from
// (0, 2208) to (100, 2108) runs from (0, 0) to (100, 100), with (50, 50) halfway. The last tap
// stands after quit and must leave no entry.
TEST(InputScriptRun, EachStepLandsInItsFrame) {
  // Reference pixels, screen 1242 x 2208: y flips to 2208 - y.
  ScriptRunner r = runnerOf(
      "tap 100 208\n"
      "wait 2\n"
      "drag 0 2208 100 2108 2\n"
      "screenshot a.png\n"
      "resize 700 900\n"
      "click Next\n"
      "quit\n"
      "tap 5 5\n");
  Hands h;
  // A button's centre is already a screen point with y up, so the click lands on 600,400 without
  // being turned over.
  h.buttons["Next"] = {600, 400};
  EXPECT_EQ(play(r, h), ScriptRunner::State::Done);
  const std::vector<std::string> expect = {
      "0 down 100,2000", "1 up 100,2000",  // a tap: down, then up a frame later
      "3 down 0,0",                        // two frames of wait, then the drag starts
      "4 move 50,50",    "5 move 100,100", // gliding over two frames
      "7 up 100,100",                      // one frame held at the end, then lifted
      "7 shot a.png",    "7 resize 700x900", // steps that do not wait run in the same frame
      "7 down 600,400",
      "8 up 600,400",    "8 quit",         // nothing after quit
  };
  EXPECT_EQ(h.log, expect);
}

TEST(InputScriptRun, UntilWaitsForTheObjectThenGoesOnInThatFrame) {
  // The limit of 50 is well above frame 7, where the object appears, so the step must end by
  // seeing it and not by running out.
  ScriptRunner r = runnerOf("until ClearUI 50\ntap 0 0\n");
  Hands h;
  h.shownName = "ClearUI";
  h.shownFrom = 7;
  EXPECT_EQ(play(r, h), ScriptRunner::State::Done);
  ASSERT_FALSE(h.log.empty());
  EXPECT_EQ(h.log.front(), "7 down 0,2208");
}

TEST(InputScriptRun, FailuresStopTheScriptWithTheLine) {
  struct Case {
    const char* text;
    const char* expect;
    int failFrame;
  };
  // The frame of failure is part of each case. A wait of 1 ends in frame 1 and the click fails in
  // that same frame. An until of 3 lets frames 0, 1 and 2 pass and fails in frame 3. The last two
  // fail at once.
  const Case cases[] = {
      {"wait 1\nclick Missing\ntap 1 1\n", "line 2: no button 'Missing' is shown", 1},
      {"until ClearUI 3\ntap 1 1\n", "line 1: 'ClearUI' was not shown within 3 frames", 3},
      {"key Nowhere\n", "line 1: no key is called 'Nowhere'", 0},
      {"pad a\n", "line 1: the gamepad cannot 'a'", 0},
  };
  for (const Case& c : cases) {
    ScriptRunner r = runnerOf(c.text);
    Hands h;
    EXPECT_EQ(play(r, h), ScriptRunner::State::Failed) << c.text;
    EXPECT_NE(r.error().find(c.expect), std::string::npos) << r.error();
    EXPECT_EQ(h.frame, c.failFrame) << c.text;
    EXPECT_TRUE(h.log.empty()) << "nothing after the failed step ran: " << c.text;
  }
}

TEST(InputScriptRun, BackgroundAsksOnceAndGoesOnAtTheNextFrame) {
  ScriptRunner r = runnerOf("background 30\ntap 0 0\n");
  Hands h;
  play(r, h);
  // Three entries are the background request, asked a single time, and the down and up of the tap.
  ASSERT_EQ(h.log.size(), 3u);
  EXPECT_EQ(h.log[0], "0 background 30");
  EXPECT_EQ(h.log[1], "1 down 0,2208");
}

// ---------------------------------------------------------------- command line

TEST(DesktopOptions, FlagsAndTheirErrors) {
  frontend::Options o;
  std::string error;
  ASSERT_TRUE(desktop::parseOptions({"--window", "621x1104", "--frames", "240", "--screenshot", "a.png", "--fast",
                                     "--data-dir", "/tmp/x", "--seed", "3", "--compare-software"},
                                    o, error))
      << error;
  EXPECT_EQ(o.windowWidth, 621);
  EXPECT_EQ(o.windowHeight, 1104);
  EXPECT_EQ(o.frames, 240);
  EXPECT_TRUE(o.fast && o.compareSoftware);
  EXPECT_EQ(o.seed, 3u);
  EXPECT_TRUE(o.automated());
  EXPECT_FALSE(frontend::Options{}.automated());  // a person's run follows the real clock

  // A stage code, bare or inside a shared link, is kept as the code to open.
  for (const std::string given : {"AQID", "https://example.org/play/#stage=AQID"}) {
    // Fresh options for each form, so a code kept from the bare one cannot stand in for the one
    // taken out of the link.
    frontend::Options c;
    ASSERT_TRUE(desktop::parseOptions({"--stage-code", given}, c, error)) << error;
    EXPECT_EQ(c.launch.stageCode, "AQID") << given;
  }

  // The entries cover a malformed value, one that is well formed but out of range, such as 10x10,
  // a flag whose value is absent, and an unknown flag.
  const std::vector<std::vector<std::string>> bad = {
      {"--window", "621"}, {"--window", "10x10"}, {"--window"}, {"--frames", "0"},
      {"--frames", "ten"}, {"--seed", "-1"},      {"--bogus"},  {"--screenshot"}, {"--stage-code"},
  };
  for (const auto& args : bad) {
    frontend::Options b;
    EXPECT_FALSE(desktop::parseOptions(args, b, error)) << args.front();
    EXPECT_FALSE(error.empty());
  }
}

// ---------------------------------------------------------------- frame statistics

TEST(FrameStats, NearestRankPercentilesAndFlightFrames) {
  std::vector<float> v;
  // The samples go in from largest to smallest, so the summary has to put them in order itself.
  // The nearest rank for the median of 100 is the 50th value, 50, where averaging the middle two
  // would give 50.5; p99 is the 99th.
  for (int i = 1; i <= 100; ++i) v.push_back(static_cast<float>(101 - i));  // 100 .. 1
  frontend::TimeSummary s = frontend::summarize(v);
  EXPECT_EQ(s.frames, 100u);
  EXPECT_DOUBLE_EQ(s.median, 50);
  EXPECT_DOUBLE_EQ(s.p99, 99);
  EXPECT_DOUBLE_EQ(s.max, 100);
  std::vector<float> one{7};
  // With one sample the rank rounds up to 1, so each percentile is that sample. An empty list has
  // no rank to read and gives 0.
  EXPECT_DOUBLE_EQ(frontend::summarize(one).p99, 7);
  std::vector<float> none;
  EXPECT_EQ(frontend::summarize(none).median, 0);

  frontend::FrameStats stats(true);
  // Each sample is the work time, the interval and whether a ball was in flight. Over all 14 the
  // median is the 7th value, 1.0, and p99 is rank 13.86 rounded up to the 14th, 5.0. The flight
  // line counts only the last four.
  for (int i = 0; i < 10; ++i) stats.add({1.0f, 16.0f, false});
  for (int i = 0; i < 4; ++i) stats.add({5.0f, 20.0f, true});
  std::string text = stats.summaryText(1234);
  EXPECT_NE(text.find("# flight work      frames 4  median 5.000 ms"), std::string::npos) << text;
  EXPECT_NE(text.find("# work             frames 14  median 1.000 ms  p99 5.000 ms"), std::string::npos) << text;
  EXPECT_NE(text.find("peak RSS 1234 KiB"), std::string::npos);
}

TEST(FrameStats, TheReadOutKeepsOnlyTheRecentFrames) {
  frontend::FrameStats stats(false);
  // The slow frames fill the window exactly and the fast ones then replace all of them. One slow
  // frame left behind would make the maximum 100, while count still covers both rounds.
  for (size_t i = 0; i < frontend::FrameStats::kRecent; ++i) stats.add({100.0f, 100.0f, false});
  for (size_t i = 0; i < frontend::FrameStats::kRecent; ++i) stats.add({2.0f, 16.0f, false});
  EXPECT_EQ(stats.count(), 2 * frontend::FrameStats::kRecent);
  EXPECT_DOUBLE_EQ(stats.recentWork().max, 2.0);
  EXPECT_DOUBLE_EQ(stats.recentInterval().median, 16.0);
}

}  // namespace
