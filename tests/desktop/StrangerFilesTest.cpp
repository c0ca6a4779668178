// The real `lumenshot` program given files it did not write and storage that fails: a replay
// from someone else is data only, a store planted as a link or a FIFO leaks nothing and holds
// nothing up, and a data folder that cannot be written is said once and ends a scripted run
// with an error, losing nothing saved before.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/PrefStore.h"
#include "platform/formats/Base64.h"
#include "support/PngFile.h"
#include "support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using testing_support::runCommand;
using Ran = testing_support::CommandRun;
using testing_support::kNoSystemLeakCheck;
using testing_support::quoted;
using testing_support::readFile;

class StrangerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (runCommand("command -v xvfb-run").code != 0) GTEST_SKIP() << "xvfb-run is not installed";
    dir_ = fs::temp_directory_path() / ("lumenshot-stranger-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "tmp");
  }
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }

  // The program on a virtual display; its temporary files and the display's key go under the
  // test's folder (xvfb-run's own temporary folder at times could not be removed under a full
  // sanitizer run, which made its exit code its own).
  Ran lumenshot(const std::string& args) {
    return runCommand("SDL_AUDIODRIVER=dummy " + kNoSystemLeakCheck + "timeout 120 xvfb-run -a -f " +
                      quoted((dir_ / "Xauthority").string()) + " -s '-screen 0 1280x1200x24' env TMPDIR=" +
                      quoted((dir_ / "tmp").string()) + " " + quoted(LUMEN_DESKTOP_APP) + " --window 540x960 " + args +
                      " 2>&1 </dev/null");
  }
  Ran play(const fs::path& data, const std::string& script, const std::string& extra = "--fast") {
    const fs::path s = dir_ / "script.txt";
    std::ofstream(s) << script;
    return lumenshot("--data-dir " + quoted(data.string()) + " --input " + quoted(s.string()) + " " + extra);
  }
  // A short run's own recording.
  std::string recording() {
    const fs::path data = dir_ / "recorded";
    Ran r = play(data, "wait 20\ntap 600 1100\nwait 10\nquit\n");
    EXPECT_EQ(r.code, 0) << r.output;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data / "replays", ec)) return readFile(e.path());
    ADD_FAILURE() << "no recording";
    return {};
  }
  Ran replay(const std::string& text) {
    const fs::path file = dir_ / "their.replay";
    std::ofstream(file, std::ios::binary) << text;
    return lumenshot("--fast --replay " + quoted(file.string()));
  }
  Ran replayIn(const fs::path& data, const std::string& text) {
    const fs::path file = dir_ / "their.replay";
    std::ofstream(file, std::ios::binary) << text;
    return lumenshot("--fast --data-dir " + quoted(data.string()) + " --replay " + quoted(file.string()));
  }

  fs::path dir_;
};

std::string replaced(std::string text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

std::string withoutLine(const std::string& text, const std::string& start) {
  const size_t at = text.find("\n" + start);
  EXPECT_NE(at, std::string::npos) << start;
  return at == std::string::npos ? text : text.substr(0, at + 1) + text.substr(text.find('\n', at + 1) + 1);
}

TEST_F(StrangerFiles, AReplayIsDataOnlyAndCheckedWholeBeforeItPlays) {
  const std::string run = recording();
  ASSERT_FALSE(run.empty());
  const std::string shot = (dir_ / "owned.png").string();
  const std::string firstFrame = run.substr(run.find("\nframe "), run.find('\n', run.find("\nframe ") + 1) - run.find("\nframe "));
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"a screenshot line", replaced(run, firstFrame, firstFrame + "\nscreenshot " + shot), "which a replay never carries out"},
      {"a resize line", replaced(run, firstFrame, firstFrame + "\nresize 700 900"), "which a replay never carries out"},
      {"a quit line", replaced(run, firstFrame, firstFrame + "\nquit"), "which a replay never carries out"},
      {"the screen line gone", withoutLine(run, "screen "), "input before the run's screen size"},
      {"the seed gone", withoutLine(run, "seed "), "no seed line in the header"},
      {"a header line twice", replaced(run, "\nseed ", "\nseed 1\nseed "), "the header's seed line again"},
      {"a screen no display has", replaced(run, "\nscreen 540 960", "\nscreen 16384 16384"), "screen expects"},
      {"a finger at nan", replaced(run, "\nfinger 2 down ", "\nfinger 2 down nan 5\nfinger 2 move "), "finger expects"},
      {"no frame at all", run.substr(0, run.find("\nframe ") + 1), "no frame to play"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ran r = replay(c.text);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(shot));
  }
  // The recording as it was plays, in a temporary folder that is gone afterwards.
  Ran r = replay(run);
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << "the replay's folder is left behind";
}

// prefs.dat planted as a link to another file or as a FIFO: the recording holds the store as the
// bounded loader read it (here: the previous save), never the link's target, and nothing waits.
TEST_F(StrangerFiles, AStoreInPlaceOfALinkOrAFifoLeaksNothingIntoTheRecording) {
  const fs::path secret = dir_ / "secret.txt";
  std::ofstream(secret) << "root:x:0:0:the secret that must not leak:/root:/bin/bash\n";
  for (const char* kind : {"link", "fifo"}) {
    SCOPED_TRACE(kind);
    const fs::path data = dir_ / (std::string("data-") + kind);
    {
      eng::PrefStore store(data / "prefs.dat");
      store.setInt("COIN", 360);
      ASSERT_TRUE(store.flush());
      store.setInt("COIN", 370);
      ASSERT_TRUE(store.flush());
    }
    fs::remove(data / "prefs.dat");
    if (std::string(kind) == "link") fs::create_symlink(secret, data / "prefs.dat");
    else ASSERT_EQ(::mkfifo((data / "prefs.dat").c_str(), 0600), 0);
    Ran r = play(data, "wait 5\nquit\n");
    ASSERT_EQ(r.code, 0) << r.output;
    std::string rec;
    for (const auto& e : fs::directory_iterator(data / "replays")) rec = readFile(e.path());
    const size_t at = rec.find("\nprefs ");
    ASSERT_NE(at, std::string::npos);
    const std::string line = rec.substr(at + 7, rec.find('\n', at + 1) - at - 7);
    const std::vector<uint8_t> bytes = eng::base64::decode(line);
    const std::string stored(bytes.begin(), bytes.end());
    EXPECT_EQ(stored.find("secret"), std::string::npos);
    EXPECT_NE(stored.find("COIN\t360"), std::string::npos) << stored;
    EXPECT_EQ(eng::PrefStore(data / "prefs.dat").getInt("COIN"), 360);
    // And it plays back from that store.
    const fs::path again = dir_ / (std::string("again-") + kind);
    Ran back = replayIn(again, rec);
    EXPECT_EQ(back.code, 0) << back.output;
    EXPECT_EQ(eng::PrefStore(again / "prefs.dat").getInt("COIN"), 360);
  }
}

// A data folder that cannot be written: one error line, the notice on screen, exit 1 for the
// script, and the save made before it filled still whole.
TEST_F(StrangerFiles, AFullDataFolderIsSaidOnceAndLosesNothingSaved) {
  const fs::path mnt = dir_ / "small";
  fs::create_directories(mnt);
  if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  struct Unmount {
    fs::path p;
    ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
  } unmount{mnt};
  const fs::path data = mnt / "data";

  // Room for the store, none for a recording beside it.
  Ran first = play(data, "wait 30\nquit\n");
  ASSERT_EQ(first.code, 0) << first.output;
  EXPECT_NE(first.output.find("not recording this run"), std::string::npos) << first.output;
  const std::string saved = readFile(data / "prefs.dat");
  ASSERT_FALSE(saved.empty());

  // Something else fills the disk; the player changes a setting.
  runCommand("dd if=/dev/zero of=" + quoted((mnt / "filler").string()) + " bs=4k 2>/dev/null");
  const fs::path shot = dir_ / "notice.png";
  Ran full = play(data, "until BtnSetting 600\nwait 5\nclick BtnSetting\nwait 30\nclick BtnSOUND\nwait 20\nscreenshot " +
                            shot.string() + "\nquit\n");
  EXPECT_EQ(full.code, 1) << full.output;
  size_t lines = 0;
  for (size_t at = full.output.find("cannot save"); at != std::string::npos; at = full.output.find("cannot save", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << full.output;
  EXPECT_EQ(readFile(data / "prefs.dat"), saved);
  // The notice's red band across the top.
  testing_support::Png png;
  ASSERT_TRUE(png.load(shot));
  const uint8_t* px = png.at(png.width / 2, 2);
  EXPECT_GT(px[0], 90);
  EXPECT_LT(px[1], 40);
}

TEST_F(StrangerFiles, ADataFolderThatIsAFileEndsAScriptedRunWithAnError) {
  const fs::path notAFolder = dir_ / "file";
  std::ofstream(notAFolder) << "x";
  Ran r = play(notAFolder, "wait 30\nquit\n");
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("cannot save"), std::string::npos) << r.output;
  EXPECT_EQ(readFile(notAFolder), "x");
}

// The same for the program without a window.
TEST(StrangerFilesHeadless, ADataFolderThatIsAFileEndsTheRunWithAnError) {
  const fs::path notAFolder = fs::temp_directory_path() / ("lumenshot-headless-file-" + std::to_string(getpid()));
  std::ofstream(notAFolder) << "x";
  Ran r = runCommand(kNoSystemLeakCheck + quoted(std::string(LUMEN_BUILD_DIR) + "/src/app/lumenshot-headless") +
                     " --seconds 5 --data-dir " + quoted(notAFolder.string()) + " 2>&1");
  EXPECT_EQ(r.code, 1) << r.output;
  size_t lines = 0;
  for (size_t at = r.output.find("cannot save"); at != std::string::npos; at = r.output.find("cannot save", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << r.output;
  EXPECT_EQ(readFile(notAFolder), "x");
  fs::remove(notAFolder);
}

TEST_F(StrangerFiles, AnOpenDataFolderOfOursIsMadePrivate) {
  const fs::path data = dir_ / "data";
  {
    eng::PrefStore store(data / "prefs.dat");
    store.setInt("COIN", 1);
    ASSERT_TRUE(store.flush());
  }
  fs::permissions(data, fs::perms(0755));
  const fs::path theirs = dir_ / "theirs";  // a folder of the player's own, named with --data-dir
  fs::create_directories(theirs);
  std::ofstream(theirs / "notes.txt") << "mine";
  fs::permissions(theirs, fs::perms(0755));
  ASSERT_EQ(play(data, "wait 3\nquit\n").code, 0);
  EXPECT_EQ(static_cast<unsigned>(fs::status(data).permissions()) & 0777u, 0700u);
  ASSERT_EQ(play(theirs, "wait 3\nquit\n").code, 0);
  EXPECT_EQ(static_cast<unsigned>(fs::status(theirs).permissions()) & 0777u, 0755u);
}

}  // namespace
