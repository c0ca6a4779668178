// Kill a writer mid-flush hundreds of times: the file must always load cleanly and hold exactly
// the last commit the writer reported, or the one it was finishing when it died.
// GCC 12 at -O3 reports a false -Wrestrict inside std::string's copy (GCC bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "device/TempFolder.h"
#include "platform/device/Clock.h"
#include "platform/device/PrefFile.h"
#include "platform/device/PrefStore.h"
#include "platform/device/Random.h"
#include "platform/engine/Log.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr int kKeys = 100;
constexpr int kKills = 200;

class Writer {
 public:
  Writer(const fs::path& file) {
    int fds[2];
    if (::pipe(fds) != 0) { ADD_FAILURE() << "pipe failed"; return; }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    std::string path = LUMEN_PREF_CRASH_WRITER, target = file.string(), keys = std::to_string(kKeys);
    char* argv[] = {path.data(), target.data(), keys.data(), nullptr};
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
    EXPECT_GT(pid_, 0) << "cannot start " << path;
  }
  ~Writer() {
    kill();
    if (out_ >= 0) ::close(out_);
  }

  // Reads until the writer has opened its store (or gives up after a long while).
  bool waitReady() {
    while (output_.find('\n') == std::string::npos) {
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, 30000) <= 0 || !readSome()) return false;
    }
    return output_.rfind("ready", 0) == 0;
  }

  // SIGKILL, reap, then collect everything it managed to report.
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    exitedOnItsOwn_ = !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    while (readSome()) {}
  }

  bool exitedOnItsOwn() const { return exitedOnItsOwn_; }

  // The last generation it reported as committed, or -1.
  int lastCommitted() const {
    int last = -1;
    size_t start = 0;
    for (size_t end; (end = output_.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string line = output_.substr(start, end - start);
      if (line.rfind("ready", 0) != 0) last = std::stoi(line);
    }
    return last;
  }

 private:
  bool readSome() {
    char buf[4096];
    ssize_t n = ::read(out_, buf, sizeof buf);
    if (n > 0) output_.append(buf, static_cast<size_t>(n));
    return n > 0;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
  bool exitedOnItsOwn_ = false;
};

// Every key must carry the one generation in "gen": a flush writes them all together.
void expectOneGeneration(const eng::PrefStore& store, int gen) {
  if (gen == 0) {
    EXPECT_FALSE(store.hasKey("k0"));
    return;
  }
  int wrong = 0;
  for (int k = 0; k < kKeys; ++k) wrong += store.getInt("k" + std::to_string(k), -1) != gen;
  EXPECT_EQ(wrong, 0) << "keys disagree with gen " << gen;
  EXPECT_EQ(store.getString("note"), "gen\t" + std::to_string(gen) + "\nline");
  EXPECT_EQ(store.getBool("odd", gen % 2 == 0), gen % 2 == 1);
}

TEST(PrefCrash, KilledWriterNeverLeavesADamagedOrStaleFile) {
  devtest::TempFolder dir;
  const fs::path file = dir / "prefs.txt";
  const uint64_t seed = static_cast<uint64_t>(eng::SystemClock().nowUtcMicros());
  SCOPED_TRACE("seed " + std::to_string(seed));
  eng::Random random(seed);

  int onDisk = 0, unreportedCommits = 0;
  for (int run = 0; run < kKills; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    Writer writer(file);
    // Mostly kill while it is flushing; now and then while it is still starting up.
    if (random.range(0, 10) != 0) {
      ASSERT_TRUE(writer.waitReady());
      ::usleep(static_cast<useconds_t>(random.range(0, 8000)));
    }
    writer.kill();
    ASSERT_FALSE(writer.exitedOnItsOwn()) << "writer stopped before it was killed";

    const int reported = std::max(onDisk, writer.lastCommitted());
    eng::log::CaptureSink sink;
    eng::PrefStore store(file);
    ASSERT_TRUE(sink.lines().empty()) << sink.lines().front().text;
    const int gen = store.getInt("gen");
    ASSERT_TRUE(gen == reported || gen == reported + 1) << "file has gen " << gen << ", last commit " << reported;
    expectOneGeneration(store, gen);
    // The generation kept beside it is whole and one commit older (or the same one, when the
    // kill fell between the two writes).
    if (std::string prev = devtest::readAll(store.previousPath()); !prev.empty()) {
      eng::prefs::Map m;
      std::string why;
      ASSERT_TRUE(eng::prefs::decode(prev, m, why)) << why;
      const int32_t prevGen = std::get<int32_t>(m.at("gen"));
      EXPECT_TRUE(prevGen == gen || prevGen == gen - 1) << "previous save has gen " << prevGen << ", file " << gen;
    }
    unreportedCommits += gen == reported + 1;
    onDisk = gen;
  }
  EXPECT_GT(onDisk, 0) << "the writer never committed; the kills tested nothing";
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
  RecordProperty("generations", onDisk);
  RecordProperty("killedBetweenRenameAndReport", unreportedCommits);
}

}  // namespace
