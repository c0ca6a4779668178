// lumenshot-stage as a designer runs it: a JSON report on stdout, exit code 0 when it ran and
// 2 with a clear message for bad arguments or an unreadable document.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct ToolRun {
  int exitCode;
  std::string out;  // stdout and stderr together
};

ToolRun runTool(const std::string& args) {
  std::string command = std::string(LUMEN_STAGE_TOOL) + " " + args + " 2>&1";
  ToolRun r{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
  int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string fixture(const char* name) { return std::string(LUMEN_BOARD_FIXTURES) + "/" + name; }

bool has(const std::string& text, const std::string& fragment) { return text.find(fragment) != std::string::npos; }

TEST(StageTool, PlayReportsAClearWithItsGradeAndPaths) {
  // The red ball lights the red bulb straight above; the blue one flies at the blue bulb, and
  // the three extra balls of id 9 are the grade.
  ToolRun r = runTool("play " + fixture("two_bulbs.json") + " --aim 0.26,5 --aim -3,6");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  for (const char* line : {"\"result\": \"clear\"", "\"grade\": 3", "\"balls_left\": 3", "\"bulbs_lit\": 2",
                           "\"bulbs_total\": 2", "\"paths\""})
    EXPECT_TRUE(has(r.out, line)) << line << " in " << r.out;
}

TEST(StageTool, PlayStopsThrowingOnceTheStageHasEnded) {
  ToolRun r = runTool("play " + fixture("two_bulbs.json") + " --aim 0.26,8.6 --aim 0.26,5");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(has(r.out, "\"bulbs_lit\": 1")) << r.out;
  EXPECT_TRUE(has(r.out, "\"balls_left\": 4")) << r.out;  // id 9 adds three; the rejected aim threw nothing
  EXPECT_TRUE(has(r.out, "\"result\": \"open\"")) << r.out;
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
    ToolRun r = runTool(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.name << ": " << r.out;
    EXPECT_TRUE(has(r.out, c.message)) << c.name << ": " << r.out;
  }
}

}  // namespace
