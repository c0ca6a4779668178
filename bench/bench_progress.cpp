// Progress store: what the star records cost. A clear rewrites every record (80 at the end of
// the game) and the catalogue's start decodes them all; the baseline is storing the same 80
// ready-made texts, so the ratio shows what the codec adds.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/VaskUtil.h"
#include "platform/device/PrefStore.h"
#include "progress/UserData.h"

namespace {

constexpr int kRecords = 80;

std::vector<starMatchStageStruct> records() {
  std::vector<starMatchStageStruct> out;
  for (int i = 0; i < kRecords; ++i) out.push_back({i + 1, 1 + i % 3});
  return out;
}

void BM_StarRecordEncode(benchmark::State& state) {
  starMatchStageStruct r{7, 3};
  for (auto _ : state) benchmark::DoNotOptimize(VaskUtil::SerializeObjToString(r));
}
BENCHMARK(BM_StarRecordEncode);

void BM_StarRecordDecode(benchmark::State& state) {
  std::string text = VaskUtil::SerializeObjToString(starMatchStageStruct{7, 3});
  for (auto _ : state) benchmark::DoNotOptimize(VaskUtil::DeserializeStringSerializedToObj<starMatchStageStruct>(text));
}
BENCHMARK(BM_StarRecordDecode);

// Baseline: the 80 stores of a rewrite with the texts already made.
void BM_StoreEightyReadyTexts(benchmark::State& state) {
  eng::PrefStore store("");  // memory only
  std::vector<std::string> texts;
  for (const auto& r : records()) texts.push_back(VaskUtil::SerializeObjToString(r));
  for (auto _ : state) {
    for (int i = 0; i < kRecords; ++i) store.setString("USERSTARDATA" + std::to_string(i), texts[i]);
  }
}
BENCHMARK(BM_StoreEightyReadyTexts);

// The rewrite a clear does: encode and store every record.
void BM_RewriteEightyRecords(benchmark::State& state) {
  eng::PrefStore store("");
  auto list = records();
  for (auto _ : state) {
    for (int i = 0; i < kRecords; ++i)
      store.setString("USERSTARDATA" + std::to_string(i), VaskUtil::SerializeObjToString(list[i]));
  }
}
BENCHMARK(BM_RewriteEightyRecords);

// The catalogue's start: read and decode every record.
void BM_LoadEightyRecords(benchmark::State& state) {
  eng::PrefStore store("");
  auto list = records();
  for (int i = 0; i < kRecords; ++i)
    store.setString("USERSTARDATA" + std::to_string(i), VaskUtil::SerializeObjToString(list[i]));
  store.setInt("USERSTARDATACOUNT", kRecords);
  UserData user;
  user.prefStore = &store;
  for (auto _ : state) {
    user.LoadStarCountList();
    benchmark::DoNotOptimize(user.userStarDataList.data());
  }
}
BENCHMARK(BM_LoadEightyRecords);

}  // namespace
