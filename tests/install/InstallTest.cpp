// The game as a desktop installs it: `cmake --install` into a scratch prefix must give the
// launcher, icons, metainfo and man pages that the desktop's own checkers accept, and the .deb
// that CPack makes must pass Debian's package checker without a warning and unpack into a root
// whose program runs and draws a window, and whose stage tool finds the shipped stages.
// GCC 12 at -O3 reports a false -Wrestrict inside std::string's copy (GCC bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lumen/Version.h"
#include "support/PngFile.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;
using testing_support::Png;
using testing_support::runCommand;
using Ran = testing_support::CommandRun;

namespace {

const std::string kId = LUMEN_APP_ID;

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }
bool have(const char* tool) { return runCommand(std::string("command -v ") + tool).code == 0; }

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"desktop-file-validate", "appstreamcli", "dpkg-deb", "xvfb-run"})
      if (!have(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
    dir_ = fs::temp_directory_path() / ("lumenshot-install-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(Installed, PutsEveryFileWhereTheDesktopLooksAndItsCheckersPass) {
  const fs::path prefix = dir_ / "prefix";
  auto install = runCommand(std::string(LUMEN_CMAKE) + " --install " + quoted(LUMEN_BUILD_DIR) + " --prefix " + quoted(prefix));
  ASSERT_EQ(install.code, 0) << install.output;

  for (const char* program : {"games/lumenshot", "games/lumenshot-stage"}) {
    EXPECT_EQ(access((prefix / program).c_str(), X_OK), 0) << program;
  }
  const fs::path desktop = prefix / "share/applications" / (kId + ".desktop");
  const fs::path metainfo = prefix / "share/metainfo" / (kId + ".metainfo.xml");
  for (const char* page : {"lumenshot.6.gz", "lumenshot-stage.6.gz"})
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/man/man6" / page)) << page;

  auto desktopCheck = runCommand("desktop-file-validate " + quoted(desktop));
  EXPECT_EQ(desktopCheck.code, 0) << desktopCheck.output;
  EXPECT_EQ(desktopCheck.output, "");  // no hints either
  auto metainfoCheck = runCommand("appstreamcli validate --no-net --pedantic " + quoted(metainfo));
  EXPECT_EQ(metainfoCheck.code, 0) << metainfoCheck.output;

  // The launcher names the icon that each hicolor size holds: the game's art at that size, a
  // rounded plate (clear corners, opaque middle).
  EXPECT_NE(readFile(desktop).find("Icon=" + kId + "\n"), std::string::npos);
  for (int size : {64, 128, 256, 512}) {
    SCOPED_TRACE(size);
    std::string sz = std::to_string(size);
    Png icon;
    ASSERT_TRUE(icon.load(prefix / "share/icons/hicolor" / (sz + "x" + sz) / "apps" / (kId + ".png")));
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
    EXPECT_EQ(icon.at(0, 0)[3], 0);
    EXPECT_EQ(icon.at(size / 2, size / 2)[3], 255);
  }

  // One version: the program's, the metainfo's release and the man page's header.
  auto version = runCommand(quoted(prefix / "games/lumenshot") + " --version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.output, std::string("lumenshot ") + lumen::kVersion + "\n");
  EXPECT_NE(readFile(metainfo).find(std::string("<release version=\"") + lumen::kVersion + "\""), std::string::npos);
  auto stageVersion = runCommand(quoted(prefix / "games/lumenshot-stage") + " --version");
  EXPECT_EQ(stageVersion.output, std::string("lumenshot-stage ") + lumen::kVersion + "\n");
}

TEST_F(Installed, PackageUnpacksIntoARootWhoseGameRuns) {
  auto pack = runCommand(std::string(LUMEN_CPACK) + " --config " + quoted(fs::path(LUMEN_BUILD_DIR) / "CPackConfig.cmake") +
                         " -B " + quoted(dir_ / "package"));
  ASSERT_EQ(pack.code, 0) << pack.output;
  const fs::path deb = dir_ / "package" / (std::string("lumenshot_") + lumen::kVersion + "_amd64.deb");
  ASSERT_TRUE(fs::is_regular_file(deb)) << pack.output;

  // Dependencies worked out from the libraries the programs link, plus the font read at run time.
  auto depends = runCommand("dpkg-deb -f " + quoted(deb) + " Depends");
  for (const char* lib : {"libsdl2-2.0-0", "libc6", "libstdc++6", "fonts-dejavu-core"})
    EXPECT_NE(depends.output.find(lib), std::string::npos) << lib << " in " << depends.output;

  // Debian's checker, every tag it has but the pedantic ones: no error, no warning, and on a
  // fortified build no note either.
  if (have("lintian")) {
    auto lint = runCommand("lintian --info --display-info " + quoted(deb) + " 2>&1");
    std::istringstream lines(lint.output);
    for (std::string line; std::getline(lines, line);)
      EXPECT_TRUE(line.rfind("E: ", 0) != 0 && line.rfind("W: ", 0) != 0) << line;
    if (LUMEN_FORTIFIED) {
      EXPECT_EQ(lint.output.find("I: "), std::string::npos) << lint.output;
    }
  } else {
    ADD_FAILURE() << "lintian is not installed (scripts/setup.sh installs it)";
  }

  const fs::path root = dir_ / "root";
  auto unpack = runCommand("dpkg-deb -x " + quoted(deb) + " " + quoted(root));
  ASSERT_EQ(unpack.code, 0) << unpack.output;
  const fs::path game = root / "usr/games/lumenshot";
  for (const char* file : {"usr/games/lumenshot-stage", "usr/share/man/man6/lumenshot.6.gz", "usr/share/man/man6/lumenshot-stage.6.gz",
                           "usr/share/doc/lumenshot/copyright", "usr/share/doc/lumenshot/changelog.gz"})
    EXPECT_TRUE(fs::exists(root / file)) << file;
  EXPECT_FALSE(fs::exists(root / "usr/bin")) << "a game's programs belong in /usr/games";

  // The tool takes a shipped stage by its bare name, from any folder; the man page says where.
  const fs::path stages = root / "usr/share/games/lumenshot/stages";
  EXPECT_TRUE(fs::is_regular_file(stages / "stage000.json"));
  EXPECT_TRUE(fs::is_regular_file(stages / "stage079.json"));
  auto validate = runCommand("cd " + quoted(dir_) + " && " + quoted(root / "usr/games/lumenshot-stage") + " validate stage000.json stage079.json 2>&1");
  EXPECT_EQ(validate.code, 0) << validate.output;
  auto manPage = runCommand("gzip -dc " + quoted(root / "usr/share/man/man6/lumenshot-stage.6.gz"));
  EXPECT_NE(manPage.output.find("/usr/share/games/lumenshot/stages"), std::string::npos);
  // Every command the tool lists is in its manual.
  auto help = runCommand(quoted(root / "usr/games/lumenshot-stage") + " --help 2>&1");
  for (const char* command : {"play", "validate", "solve", "render", "hint", "scan"}) {
    EXPECT_NE(help.output.find(std::string("  ") + command + " "), std::string::npos) << command;
    EXPECT_NE(manPage.output.find(std::string(".B ") + command + "\n"), std::string::npos) << command << " in the man page";
  }
  // What the programs say points only at what the package holds: no source files.
  auto gameHelp = runCommand(quoted(game) + " --help 2>&1");
  EXPECT_EQ(gameHelp.code, 0);
  for (const Ran* r : {&help, &gameHelp}) EXPECT_EQ(r->output.find("src/"), std::string::npos) << r->output;
  EXPECT_TRUE(fs::exists(root / "usr/share/applications" / (kId + ".desktop")));

  auto version = runCommand(quoted(game) + " --version");
  EXPECT_EQ(version.output, std::string("lumenshot ") + lumen::kVersion + "\n");

  // The unpacked game in a window: it reaches the home screen and draws it.
  const fs::path shot = dir_ / "home.png";
  auto run = runCommand("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" xvfb-run -a -s '-screen 0 1280x1200x24' " +
                        quoted(game) + " --window 540x960 --fast --frames 300 --data-dir " + quoted(dir_ / "data") +
                        " --screenshot " + quoted(shot));
  ASSERT_EQ(run.code, 0) << run.output;
  Png png;
  ASSERT_TRUE(png.load(shot));
  EXPECT_EQ(png.width, 540);
  EXPECT_EQ(png.height, 960);
  EXPECT_GT(fs::file_size(shot), 20000u);  // a drawn screen, not a blank one
}

}  // namespace
