// lumenshot-stage as a designer runs it: a JSON report on stdout, exit code 0 when it ran and
// 2 with a clear message for bad arguments or an unreadable document.
#include <gtest/gtest.h>

#include <string>

#include "support/RunCommand.h"

namespace {

using testing_support::CommandRun;

CommandRun runTool(const std::string& args) {
  return testing_support::runCommand(std::string(LUMEN_STAGE_TOOL) + " " + args);
}

std::string fixture(const char* name) { return std::string(LUMEN_BOARD_FIXTURES) + "/" + name; }

bool has(const std::string& text, const std::string& fragment) { return text.find(fragment) != std::string::npos; }

TEST(StageTool, PlayReportsAClearWithItsGradeAndPaths) {
  // The red ball lights the red bulb straight above; the blue one flies at the blue bulb, and
  // the three extra balls of id 9 are the grade.
  CommandRun r = runTool("play " + fixture("two_bulbs.json") + " --aim 0.26,5 --aim -3,6");
  ASSERT_EQ(r.code, 0) << r.output;
  for (const char* line : {"\"result\": \"clear\"", "\"grade\": 3", "\"balls_left\": 3", "\"bulbs_lit\": 2",
                           "\"bulbs_total\": 2", "\"paths\""})
    EXPECT_TRUE(has(r.output, line)) << line << " in " << r.output;
}

TEST(StageTool, PlayStopsThrowingOnceTheStageHasEnded) {
  CommandRun r = runTool("play " + fixture("two_bulbs.json") + " --aim 0.26,8.6 --aim 0.26,5");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(has(r.output, "\"bulbs_lit\": 1")) << r.output;
  EXPECT_TRUE(has(r.output, "\"balls_left\": 4")) << r.output;  // id 9 adds three; the rejected aim threw nothing
  EXPECT_TRUE(has(r.output, "\"result\": \"open\"")) << r.output;
}

struct BadCall {
  const char* name;
  std::string args;
  const char* message;
};

TEST(StageTool, BadDocumentsAndArgumentsExitWithTwoAndSayWhy) {
  const BadCall calls[] = {
      {"broken document", "play " + fixture("broken.json") + " --aim 0,0", "is not a readable stage document"},
      {"missing file", "play " + fixture("nope.json") + " --aim 0,0", "cannot open"},
      {"no aim", "play " + fixture("two_bulbs.json"), "usage"},
      {"bad aim", "play " + fixture("two_bulbs.json") + " --aim 3", "bad aim point"},
      {"unknown command", "fly", "unknown command"},
  };
  for (const BadCall& c : calls) {
    CommandRun r = runTool(c.args);
    EXPECT_EQ(r.code, 2) << c.name << ": " << r.output;
    EXPECT_TRUE(has(r.output, c.message)) << c.name << ": " << r.output;
  }
}

}  // namespace
