// Stage catalogue costs: the start (every document parsed in full and matched to the star
// records, as after every clear) and one GetStageInfo. Until the 80 real stages exist, 80
// documents of realistic size (1 to 5 KB, as the editor writes them) are generated here.
// Baseline in the same run: simdjson's parse of the same documents without building records.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "core/VaskUtil.h"
#include "platform/device/PrefStore.h"
#include "platform/engine/Log.h"
#include "platform/formats/JsonReader.h"
#include "progress/UserData.h"
#include "stage/StageFile.h"
#include "stage/StageList.h"

namespace {

struct NullSelect : StageStarReceiver {
  void SetData() override {}
  void SetStageStarInfo() override {}
};

// A stage of `pieces` pieces spread over the kinds, every typed list consistent.
StageInfo makeStage(int id, int pieces, std::mt19937& rng) {
  std::uniform_real_distribution<float> x(-5.5f, 5.5f), y(-6.0f, 8.5f), turn(0, 360);
  StageInfo s;
  s.stageID = id;
  s.spawnPos = {0, -7.5f, 0};
  for (int i = 0; i < 1 + id % 4; ++i) s.ballTypeList.push_back(static_cast<ColorType>(rng() % 3));
  s.ballCount = static_cast<int32_t>(s.ballTypeList.size());
  for (int i = 0; i < pieces; ++i) {
    auto kind = static_cast<objType>(i < pieces / 2 ? 0 : rng() % 6);
    s.objStructList.push_back({kind, {x(rng), y(rng), 0}, {0, 0, turn(rng)}, {1, 1, 1}});
    auto color = static_cast<ColorType>(rng() % 3);
    switch (kind) {
      case objType::star: s.starColorList.push_back(color); break;
      case objType::box: s.boxStructList.push_back({color, 2.5f, false}); break;
      case objType::triangle: s.triangleStructList.push_back({color, 1.4f, rng() % 4 == 0}); break;
      case objType::prison: s.prisonIndexList.push_back(i); break;
      case objType::key: s.keyStructList.push_back({color, i}); break;
      case objType::batery: break;
    }
  }
  s.hintDirList.push_back({x(rng), 4.0f, 0});
  return s;
}

// 80 documents with sizes spread evenly over 1 to 5 KB.
const std::vector<std::string>& documents() {
  static const std::vector<std::string> docs = [] {
    std::mt19937 rng(80);
    std::vector<std::string> out;
    for (int id = 0; id < 80; ++id) {
      size_t target = 1024 + static_cast<size_t>(id) * 3700 / 79;  // a piece adds ~0.4 KB past it
      std::string text;
      for (int pieces = 1; text.size() < target; ++pieces) text = StageFile::Write(makeStage(id, pieces, rng));
      out.push_back(std::move(text));
    }
    return out;
  }();
  return docs;
}

size_t totalBytes() {
  size_t n = 0;
  for (const auto& d : documents()) n += d.size();
  return n;
}

// The scene as far as the catalogue sees it: a progress store holding 40 cleared stages.
struct Catalogue {
  eng::log::CaptureSink quiet;  // the in-memory store says so once
  eng::PrefStore store{""};
  UserData userData;
  NullSelect select;
  StageList list;
  Catalogue() {
    userData.prefStore = &store;
    store.setInt("USERSTARDATACOUNT", 40);
    for (int i = 0; i < 40; ++i)
      store.setString("USERSTARDATA" + std::to_string(i),
                      VaskUtil::SerializeObjToString(starMatchStageStruct{i, 1 + i % 3}));
    for (const auto& d : documents()) list.stageList.push_back({d, -1});
    select.stageStarCountList.assign(80, -1);
    list.userData = &userData;
    list.stageSellect = &select;
  }
};

// The catalogue's start: load the star records, then parse and match all 80 documents.
void BM_CatalogueStart(benchmark::State& state) {
  Catalogue c;
  for (auto _ : state) {
    c.list.Start();
    benchmark::DoNotOptimize(c.select.stageStarCountList.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * totalBytes()));
}
BENCHMARK(BM_CatalogueStart)->Unit(benchmark::kMicrosecond);

// The refresh after every clear: parse and match all 80 documents.
void BM_CatalogueMatch(benchmark::State& state) {
  Catalogue c;
  c.userData.LoadStarCountList();
  for (auto _ : state) {
    c.list.MatchStageIdToStarCount();
    benchmark::DoNotOptimize(c.select.stageStarCountList.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * totalBytes()));
  auto [lo, hi] = std::minmax_element(documents().begin(), documents().end(),
                                      [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  state.counters["smallestDoc"] = static_cast<double>(lo->size());
  state.counters["largestDoc"] = static_cast<double>(hi->size());
}
BENCHMARK(BM_CatalogueMatch)->Unit(benchmark::kMicrosecond);

// Baseline: simdjson alone over the same 80 documents, no records built.
void BM_Baseline_ParseOnly80(benchmark::State& state) {
  eng::JsonReader reader;
  for (auto _ : state)
    for (const auto& d : documents()) benchmark::DoNotOptimize(reader.parse(d).isObject());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * totalBytes()));
}
BENCHMARK(BM_Baseline_ParseOnly80)->Unit(benchmark::kMicrosecond);

// One GetStageInfo on a mid-sized (about 3 KB) document, as the builder calls it.
void BM_GetStageInfo(benchmark::State& state) {
  Catalogue c;
  for (auto _ : state) benchmark::DoNotOptimize(c.list.GetStageInfo(40));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * documents()[40].size()));
}
BENCHMARK(BM_GetStageInfo)->Unit(benchmark::kMicrosecond);

}  // namespace
