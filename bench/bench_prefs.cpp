// Preference store: what one stage clear costs (a flush of a full store), split into encoding,
// a plain unsynced write of the same bytes (the baseline), one atomic replace of the file, and
// the full commit (the previous generation kept, then the file replaced).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/device/AtomicFile.h"
#include "platform/device/PrefFile.h"
#include "platform/device/PrefStore.h"

namespace {

namespace fs = std::filesystem;

// A finished game's worth: 96 star records (Base64 text of the size the game stores) and the
// few numbers and switches, 100 keys in all.
eng::prefs::Map fullMap() {
  eng::prefs::Map m;
  const std::string record(232, 'A');
  for (int i = 0; i < 96; ++i) m["USERSTARDATA" + std::to_string(i)] = record + std::to_string(i);
  m["USERSTARDATACOUNT"] = int32_t{96};
  m["CURSOR"] = int32_t{96};
  m["SOUND"] = true;
  m["COIN"] = int32_t{0};
  return m;
}

void fill(eng::PrefStore& store) {
  for (const auto& [key, value] : fullMap()) {
    if (const auto* i = std::get_if<int32_t>(&value)) store.setInt(key, *i);
    else if (const auto* s = std::get_if<std::string>(&value)) store.setString(key, *s);
    else store.setBool(key, std::get<bool>(value));
  }
}

struct BenchFolder {
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "lumen-bench-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? pattern : fs::temp_directory_path().string();
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

void BM_PrefEncode100Keys(benchmark::State& state) {
  const eng::prefs::Map m = fullMap();
  for (auto _ : state) benchmark::DoNotOptimize(eng::prefs::encode(m));
}
BENCHMARK(BM_PrefEncode100Keys);

// Baseline: the same bytes written in place with no sync and no rename.
void BM_PrefPlainWrite100Keys(benchmark::State& state) {
  BenchFolder dir;
  const std::string bytes = eng::prefs::encode(fullMap());
  const std::string file = (dir.path / "plain.txt").string();
  for (auto _ : state) {
    FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PrefPlainWrite100Keys)->UseRealTime();

// One stage clear: a changed coin count, then the atomic commit (temp, fsync, rename, folder fsync).
void BM_PrefFlush100Keys(benchmark::State& state) {
  BenchFolder dir;
  eng::PrefStore store(dir.path / "prefs.txt");
  fill(store);
  store.flush();
  int32_t coin = 0;
  for (auto _ : state) {
    store.setInt("COIN", coin += 10);
    if (!store.flush()) state.SkipWithError("flush failed");
  }
}
BENCHMARK(BM_PrefFlush100Keys)->UseRealTime();

// Baseline for the commit above: the one atomic replace of the file alone, without keeping the
// generation before it beside it.
void BM_PrefReplaceOnly100Keys(benchmark::State& state) {
  BenchFolder dir;
  const std::string bytes = eng::prefs::encode(fullMap());
  const fs::path file = dir.path / "prefs.txt";
  std::string why;
  for (auto _ : state)
    if (!eng::fs::replaceFile(file, bytes, 0600, true, why)) state.SkipWithError(why.c_str());
}
BENCHMARK(BM_PrefReplaceOnly100Keys)->UseRealTime();

// Start-up: reading and checking the same file.
void BM_PrefLoad100Keys(benchmark::State& state) {
  BenchFolder dir;
  {
    eng::PrefStore store(dir.path / "prefs.txt");
    fill(store);
  }
  for (auto _ : state) {
    eng::PrefStore store(dir.path / "prefs.txt");
    benchmark::DoNotOptimize(store.getInt("CURSOR"));
  }
}
BENCHMARK(BM_PrefLoad100Keys);

}  // namespace
